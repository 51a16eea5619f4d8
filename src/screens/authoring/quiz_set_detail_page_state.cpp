/*
 * Turns the question list page's scrolling, presses and dialog answers into view model requests,
 * and their results into signals for the page. Adding and editing both pass through
 * showQuestionDialog, which sets the mode and id that saveQuestion reads later; a delete is stored
 * by askDelete and sent by deletePending. Saving and deleting share one processing flag, which
 * also blocks a further save. Requests run in coroutines that this object may not survive, so
 * guarded pointers are checked after a wait before members are touched. Until a view model is set,
 * loading, paging, editing and deleting do nothing.
 */
#include "screens/authoring/quiz_set_detail_page_state.h"

#include "data/app_exception.h"
#include "data/file_names.h"
#include "endpoints/url_builder.h"
#include "model/authoring/editor_text.h"
#include "screens/authoring/question_files.h"

#include <QLoggingCategory>

// The threshold is info, so the debug lines below appear only when logging rules enable this
// category.
Q_LOGGING_CATEGORY(lcQuizSetDetail, "ovik.authoring.page", QtInfoMsg)

QuizSetDetailPageState::QuizSetDetailPageState(QObject *parent)
    : QObject(parent)
    , m_downloads(new DownloadFlow(this))
{
}

QuizSetDetailPageState::~QuizSetDetailPageState()
{
    // The page's editor goes with the page, and so do the files picked in it.
    editorClosed();
}

void QuizSetDetailPageState::setQuizSetId(int id)
{
    if (m_quizSetId == id)
        return;
    m_quizSetId = id;
    Q_EMIT quizSetChanged();
}

void QuizSetDetailPageState::setPage(QObject *page)
{
    if (m_page == page)
        return;
    m_page = page;
    Q_EMIT pageChanged();
}

void QuizSetDetailPageState::setViewModel(NewQuizSetQuestionsViewModel *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    m_viewModel = viewModel;
    Q_EMIT viewModelChanged();
}

QString QuizSetDetailPageState::countLine(qint64 total)
{
    return QStringLiteral("%1 question%2 total").arg(total).arg(total == 1 ? QString() : QStringLiteral("s"));
}

QString QuizSetDetailPageState::allLoadedLine(qint64 total)
{
    return QStringLiteral("All %1 question%2 loaded").arg(total).arg(total == 1 ? QString() : QStringLiteral("s"));
}

void QuizSetDetailPageState::start()
{
    refresh();
}

void QuizSetDetailPageState::refresh()
{
    if (m_viewModel)
        m_viewModel->fetchQuestions(m_page, m_quizSetId);
}

bool QuizSetDetailPageState::shouldLoadMore(double offset, double maxOffset) const
{
    // With a maximum offset of 1000 this holds from 700 on. With 200 the limit is -100, so a short
    // list qualifies without being scrolled. The loading checks matter because scroll events
    // arrive in quick succession and each could otherwise request a page.
    return m_viewModel && offset >= maxOffset - kLoadMoreDistance && !m_viewModel->isFetchingMore()
        && !m_viewModel->isLoading() && m_viewModel->hasMorePages() && !m_viewModel->isNextPagePaused();
}

void QuizSetDetailPageState::scrolled(double offset, double maxOffset)
{
    if (!shouldLoadMore(offset, maxOffset))
        return;
    qCDebug(lcQuizSetDetail).noquote() << QStringLiteral("[_onScroll] Triggered → pixels=%1 max=%2 → fetching next page")
                                             .arg(offset, 0, 'f', 0)
                                             .arg(maxOffset, 0, 'f', 0);
    loadMore();
}

void QuizSetDetailPageState::scrollEnded(double offset, double maxOffset)
{
    if (shouldLoadMore(offset, maxOffset))
        loadMore();
}

void QuizSetDetailPageState::loadMore()
{
    if (m_viewModel)
        m_viewModel->fetchNextPage(m_page, m_quizSetId);
}

void QuizSetDetailPageState::startAdd()
{
    if (!m_viewModel)
        return;
    // Clearing comes first so that nothing from an earlier question shows; showQuestionDialog then
    // fills in the defaults.
    m_viewModel->clearFields();
    showQuestionDialog(QStringLiteral("Add Question"), false, std::nullopt);
}

void QuizSetDetailPageState::startEdit(int index)
{
    // The index comes from the page, and the list may have changed since it was drawn.
    if (!m_viewModel || index < 0 || index >= m_viewModel->questions().size())
        return;
    // A copy, so the setters below cannot change the values while they are being read.
    const QuizQuestionModel question = m_viewModel->questions().at(index);
    m_viewModel->setFields(question.question, question.questionType, question.correctAnswer, question.optionalText,
                           question.questionWordFormatting, question.optionalWordFormatting,
                           {question.choiceAText, question.choiceBText, question.choiceCText, question.choiceDText},
                           {question.choiceAFilePath, question.choiceBFilePath, question.choiceCFilePath,
                            question.choiceDFilePath});
    m_viewModel->setExistingQuestionFilePath(question.questionFilePath);
    for (int i = 0; i < 4; ++i)
        m_viewModel->setChoiceExistingPath(i, question.choiceFilePath(i));
    showQuestionDialog(QStringLiteral("Edit Question"), true, question.id);
}

void QuizSetDetailPageState::showQuestionDialog(const QString &title, bool isEdit, std::optional<qint64> questionId)
{
    // Unset and empty are treated alike. An edited question keeps its own answer and type, and
    // only gaps get the defaults.
    if (m_viewModel->correctAnswer().value_or(QString()).isEmpty())
        m_viewModel->setCorrectAnswer(QStringLiteral("A"));
    if (m_viewModel->questionType().value_or(QString()).isEmpty())
        m_viewModel->setQuestionType(QStringLiteral("Reading"));
    m_editorTitle = title;
    m_editorIsEdit = isEdit;
    m_editedQuestionId = questionId;
    // The title and mode are announced before the dialog is asked to open, so it opens with the
    // right ones.
    Q_EMIT editorChanged();
    Q_EMIT openEditor();
}

void QuizSetDetailPageState::editorClosed()
{
    // The destructor also comes through here, when the view model may already be gone.
    if (m_viewModel)
        m_viewModel->clearPickedFiles();
}

void QuizSetDetailPageState::save(const QString &questionFieldText)
{
    saveQuestion(questionFieldText);
}

// The text is taken by value because the coroutine can still be running after the caller's string
// is gone. save() drops the returned task, and the work carries on without it.
QCoro::Task<bool> QuizSetDetailPageState::saveQuestion(QString questionFieldText)
{
    // One save at a time: a second press while one runs (a double click) sends nothing.
    if (!m_viewModel || m_processing)
        co_return false;
    // All checks come before the processing flag is set, so a refused save leaves no overlay to
    // take down. Blank text is accepted when the question has a file.
    if (EditorText::isBlank(questionFieldText) && !m_viewModel->hasQuestionFile()) {
        showToast(QStringLiteral("Question must have text or a file"));
        co_return false;
    }
    if (m_viewModel->correctAnswer().value_or(QString()).isEmpty()) {
        showToast(QStringLiteral("Please select the correct answer"));
        co_return false;
    }
    if (!hasPage())
        co_return false;

    QPointer<QuizSetDetailPageState> self(this);
    QPointer<NewQuizSetQuestionsViewModel> viewModel(m_viewModel);
    // Read before the wait: the editor's mode may change while the request runs, and the steps
    // after it must follow the save that was started.
    const bool isEdit = m_editorIsEdit && m_editedQuestionId;
    setProcessing(true);
    bool saved = false;
    if (!isEdit) {
        saved = co_await viewModel->addQuestion(m_page, m_quizSetId);
    } else {
        // Only a question of this page's quiz set, still on the list, is edited.
        std::optional<QuizQuestionModel> target;
        if (viewModel->listedQuizSetId() == m_quizSetId) {
            for (const QuizQuestionModel &question : viewModel->questions()) {
                if (question.id == *m_editedQuestionId)
                    target = question;
            }
        }
        // Without a match nothing is sent and saved stays false, so the editor keeps its contents
        // and stays open.
        if (target)
            saved = co_await viewModel->editQuestion(m_page, *target, m_quizSetId);
    }
    // This object may have been destroyed during the wait; from here on members are used, so the
    // check must come first.
    if (!self)
        co_return saved;
    // Runs before the result is examined, so a failed save also takes the overlay down.
    setProcessing(false);
    if (!saved || !viewModel)
        co_return saved;

    // Puts back the defaults that showQuestionDialog would set, since after an add the dialog
    // stays open without passing through it again.
    viewModel->setCorrectAnswer(QStringLiteral("A"));
    viewModel->setQuestionType(QStringLiteral("Reading"));
    if (isEdit) {
        // The edited question is saved: the editor lets go of it, so the next entry
        // cannot overwrite it.
        m_editedQuestionId.reset();
        m_editorIsEdit = false;
        Q_EMIT editorChanged();
        Q_EMIT closeEditor();
    } else {
        Q_EMIT resetEditor();
    }
    co_return saved;
}

void QuizSetDetailPageState::askDelete(int index)
{
    if (!m_viewModel || index < 0 || index >= m_viewModel->questions().size())
        return;
    // Keeps the question itself, not its index, so a list that changes before the answer cannot
    // redirect the delete to another row.
    m_pendingDelete = m_viewModel->questions().at(index);
    Q_EMIT confirmDeleteRequested();
}

void QuizSetDetailPageState::confirmDelete()
{
    deletePending();
}

QCoro::Task<> QuizSetDetailPageState::deletePending()
{
    if (!m_viewModel || !m_pendingDelete || !hasPage())
        co_return;
    // Emptied before the wait, so a second confirmation finds nothing pending and returns above.
    const QuizQuestionModel question = *std::exchange(m_pendingDelete, std::nullopt);
    QPointer<QuizSetDetailPageState> self(this);
    QPointer<NewQuizSetQuestionsViewModel> viewModel(m_viewModel);
    setProcessing(true);
    co_await viewModel->deleteQuestion(m_page, question, m_quizSetId);
    if (self)
        setProcessing(false);
}

void QuizSetDetailPageState::openFile(const QString &path)
{
    openStoredFile(path);
}

QCoro::Task<> QuizSetDetailPageState::openStoredFile(QString path)
{
    // A running download is left alone; the new request is dropped, not queued.
    if (path.isEmpty() || m_downloads->isRunning())
        co_return;
    QPointer<QuizSetDetailPageState> self(this);
    const QString url = UrlBuilder::apiPath(path);
    qCDebug(lcQuizSetDetail).noquote() << "[_openFile] Fetching:" << url;
    const QString name = FileNames::lastSegment(path);
    const QUrl target(url);
    DownloadRequest request{target, name, QuestionFiles::nameFor(target, name), {}, true};
    request.options.subfolder = QuestionFiles::kSubfolder;
    const DownloadOutcome outcome = co_await m_downloads->run(request);
    // The page may have been left during the download, and then no message is shown.
    if (!self || !hasPage())
        co_return;
    DownloadTexts texts;
    texts.notOpened = QStringLiteral("Could not open: ");
    texts.noApplication.clear();
    // Only these two outcomes produce a message; any other ends silently.
    if (outcome.kind == DownloadOutcome::Kind::Failed)
        showToast(DownloadFlow::failureText(outcome.result, texts));
    else if (outcome.kind == DownloadOutcome::Kind::NotOpened)
        showToast(DownloadFlow::notOpenedText(outcome.opener, outcome.path(), texts));
}

void QuizSetDetailPageState::setProcessing(bool processing)
{
    // The overlay shows only while the page is there, and never twice.
    if (processing && (!hasPage() || m_processing))
        return;
    // Unlike setting the flag, clearing it needs no page, so a page that goes away during a
    // request cannot leave it stuck on.
    if (!processing && !m_processing)
        return;
    m_processing = processing;
    Q_EMIT processingChanged();
}

void QuizSetDetailPageState::showToast(const QString &message)
{
    if (hasPage())
        Q_EMIT toast(message);
}
