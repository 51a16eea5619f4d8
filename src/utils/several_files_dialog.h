#pragma once

#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>



// A file dialog in which several files are chosen at once (Ctrl or Shift with a click, or
// several quoted names typed). Qt Quick's own file dialog picks one file where the desktop
// offers no dialog of its own, so this one is the platform's dialog when there is one and
// Qt's widget dialog otherwise. It needs a QApplication; without one `available` is false.
class SeveralFilesDialog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool available READ isAvailable CONSTANT)
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(QString title MEMBER m_title)
    Q_PROPERTY(QStringList nameFilters MEMBER m_nameFilters)

public:
    using QObject::QObject;
    ~SeveralFilesDialog() override;

    [[nodiscard]] static bool isAvailable();
    [[nodiscard]] bool isVisible() const;
    // The dialog while it is shown (tests choose in it).
    [[nodiscard]] QFileDialog *dialog() const { return m_dialog; }

    // Shows the dialog without blocking; `accepted` follows with what was chosen.
    Q_INVOKABLE void open();
    Q_INVOKABLE void close();

Q_SIGNALS:
    void accepted(const QList<QUrl> &files);
    void rejected();
    void visibleChanged();

private:
    QString m_title;
    QStringList m_nameFilters;
    QPointer<QFileDialog> m_dialog;
};
