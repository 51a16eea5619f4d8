#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "view_model/authoring/new_quiz_set_questions_view_model.h"

// A newly picked attachment of the editor (the question's or a choice's, read from the view
// model) written to a private file as soon as it is shown, for a player to play.
class PickedMediaFile : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(NewQuizSetQuestionsViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY sourceChanged)
    // -1 for the question's attachment, 0 to 3 for choices A to D.
    Q_PROPERTY(int slot READ slot WRITE setSlot NOTIFY sourceChanged)
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName NOTIFY sourceChanged)
    Q_PROPERTY(QUrl localUrl READ localUrl NOTIFY stateChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ hasFailed NOTIFY stateChanged)

public:
    explicit PickedMediaFile(QObject *parent = nullptr);

    [[nodiscard]] NewQuizSetQuestionsViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(NewQuizSetQuestionsViewModel *viewModel);
    [[nodiscard]] int slot() const { return m_slot; }
    void setSlot(int slot);
    [[nodiscard]] QString fileName() const { return m_fileName; }
    void setFileName(const QString &name);
    [[nodiscard]] QUrl localUrl() const { return m_localPath.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_localPath); }
    [[nodiscard]] bool isReady() const { return !m_localPath.isEmpty(); }
    [[nodiscard]] bool hasFailed() const { return m_failed; }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void sourceChanged();
    void stateChanged();

private:
    // Writes the attachment again when it is another one than the file holds.
    void refresh();
    void write();

    QPointer<NewQuizSetQuestionsViewModel> m_viewModel;
    int m_slot = -1;
    QString m_fileName;
    QByteArray m_written;
    QString m_localPath;
    bool m_failed = false;
    bool m_complete = false;
    bool m_writePending = false;
};
