#pragma once

#include "model/authoring/quiz_question_model.h"
#include "view_model/authoring/new_quiz_set_questions_view_model.h"
#include "view_model/downloads/download_flow.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

// What the question list page decides: when the list pages on, the header and footer
// texts, the editor's mode and the checks before a save, the processing overlay, the
// delete after its confirmation, opening a stored file, and the page's own short error
// messages (toasts). The list, the editor state and the requests are the view model's.
class QuizSetDetailPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int quizSetId READ quizSetId WRITE setQuizSetId NOTIFY quizSetChanged)
    Q_PROPERTY(QObject *page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(NewQuizSetQuestionsViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(bool processing READ isProcessing NOTIFY processingChanged)
    Q_PROPERTY(QString editorTitle READ editorTitle NOTIFY editorChanged)
    Q_PROPERTY(bool editorIsEdit READ editorIsEdit NOTIFY editorChanged)
    // The stored file being downloaded: its progress and Cancel; leaving the page stops it.
    Q_PROPERTY(DownloadFlow *downloads READ downloads CONSTANT)

public:
    // The list pages on within this distance of its end.
    static constexpr double kLoadMoreDistance = 300.0;

    explicit QuizSetDetailPageState(QObject *parent = nullptr);
    ~QuizSetDetailPageState() override;

    [[nodiscard]] int quizSetId() const { return int(m_quizSetId); }
    void setQuizSetId(int id);
    [[nodiscard]] QObject *page() const { return m_page; }
    void setPage(QObject *page);
    [[nodiscard]] NewQuizSetQuestionsViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(NewQuizSetQuestionsViewModel *viewModel);
    [[nodiscard]] bool isProcessing() const { return m_processing; }
    [[nodiscard]] QString editorTitle() const { return m_editorTitle; }
    [[nodiscard]] bool editorIsEdit() const { return m_editorIsEdit; }
    [[nodiscard]] DownloadFlow *downloads() const { return m_downloads; }
    [[nodiscard]] std::optional<qint64> editedQuestionId() const { return m_editedQuestionId; }

    // "1 question total", "0 questions total".
    [[nodiscard]] Q_INVOKABLE static QString countLine(qint64 total);
    // "All 12 questions loaded".
    [[nodiscard]] Q_INVOKABLE static QString allLoadedLine(qint64 total);

    // The first load, after the page's first frame.
    Q_INVOKABLE void start();
    Q_INVOKABLE void refresh();
    // The list moved (offset and maximum offset of its scroll position) / a scroll gesture ended.
    Q_INVOKABLE void scrolled(double offset, double maxOffset);
    Q_INVOKABLE void scrollEnded(double offset, double maxOffset);
    Q_INVOKABLE void loadMore();

    Q_INVOKABLE void startAdd();
    Q_INVOKABLE void startEdit(int index);
    // The editor dialog closed, by whatever way: the files picked in it go with it, so that
    // the next question opened in the editor cannot be saved with them.
    Q_INVOKABLE void editorClosed();
    // The editor's Save: questionFieldText is the question field as it stands.
    Q_INVOKABLE void save(const QString &questionFieldText);
    QCoro::Task<bool> saveQuestion(QString questionFieldText);

    // Delete asks first: the question at the index is kept until the answer.
    Q_INVOKABLE void askDelete(int index);
    Q_INVOKABLE void confirmDelete();
    QCoro::Task<> deletePending();

    // Downloads a stored file with the session and opens it with the system's application;
    // nothing while one downloads.
    Q_INVOKABLE void openFile(const QString &path);
    QCoro::Task<> openStoredFile(QString path);

    // Within the distance of the end, and a next page may load now (none failed a moment ago).
    [[nodiscard]] bool shouldLoadMore(double offset, double maxOffset) const;

Q_SIGNALS:
    void quizSetChanged();
    void pageChanged();
    void viewModelChanged();
    void processingChanged();
    void editorChanged();
    // The editor dialog opens with the view model's editor state.
    void openEditor();
    // After a saved question the dialog shows the empty editor, ready for the next one.
    void resetEditor();
    void closeEditor();
    void confirmDeleteRequested();
    // A short error message at the top of the window.
    void toast(const QString &message);

private:
    void showQuestionDialog(const QString &title, bool isEdit, std::optional<qint64> questionId);
    void setProcessing(bool processing);
    void showToast(const QString &message);
    [[nodiscard]] bool hasPage() const { return !m_page.isNull(); }

    qint64 m_quizSetId = 0;
    QPointer<QObject> m_page;
    QPointer<NewQuizSetQuestionsViewModel> m_viewModel;
    bool m_processing = false;
    QString m_editorTitle;
    bool m_editorIsEdit = false;
    std::optional<qint64> m_editedQuestionId;
    std::optional<QuizQuestionModel> m_pendingDelete;
    DownloadFlow *m_downloads = nullptr;
};
