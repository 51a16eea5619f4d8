/*
 * Edits and saves one quiz question at a time beside the list of a quiz set's questions. Picked
 * files go into a draft, and adding and editing share one save routine that validates the draft,
 * uploads it as a form and, once accepted, clears the fields and reloads the list. Changes of the
 * draft are announced through the list's notify, so both reach the screen as the same changed
 * signal.
 */
#include "view_model/authoring/new_quiz_set_questions_view_model.h"

#include "data/app_exception.h"
#include "data/response_normalizer.h"
#include "endpoints/endpoints.h"
#include "utils/utils.h"

#include <QHttpMultiPart>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcAuthoring, "ovik.authoring", QtInfoMsg)

NewQuizSetQuestionsViewModel::NewQuizSetQuestionsViewModel(QObject *parent)
    : QObject(parent)
    , m_list([this] { Q_EMIT changed(); })
    , m_draft([this] { m_list.notify(); })
{
}

NewQuizSetQuestionsViewModel::~NewQuizSetQuestionsViewModel() = default;

void NewQuizSetQuestionsViewModel::loadQuestions(QObject *context, qint64 quizSetId)
{
    fetchQuestions(context, quizSetId);
}

void NewQuizSetQuestionsViewModel::loadNextPage(QObject *context, qint64 quizSetId)
{
    fetchNextPage(context, quizSetId);
}

void NewQuizSetQuestionsViewModel::pickQuestionFile(const QString &kind, const QUrl &file)
{
    // Index -1 stands for the question itself, where pickChoiceFile passes a choice's index. An
    // empty result leaves the draft as it was.
    std::optional<QuestionMedia::Picked> picked = QuestionMedia::pick(-1, kind, file);
    if (!picked)
        return;
    if (picked->source)
        m_draft.setQuestionFileFromPath(*picked->source, picked->mimeType, picked->name);
    else
        m_draft.setQuestionFileFromBytes(std::move(picked->bytes), picked->mimeType, picked->file, picked->name);
}

void NewQuizSetQuestionsViewModel::pickChoiceFile(int index, const QString &kind, const QUrl &file)
{
    std::optional<QuestionMedia::Picked> picked = QuestionMedia::pick(index, kind, file);
    if (!picked)
        return;
    // A pick with a source is stored by its path; otherwise its bytes are moved into the draft, so
    // picked->bytes must not be read afterwards.
    if (picked->source)
        m_draft.setChoiceFileFromPath(index, *picked->source, picked->mimeType, picked->name);
    else
        m_draft.setChoiceFileFromBytes(index, std::move(picked->bytes), picked->mimeType, picked->file, picked->name);
}

// ---- The save -------------------------------------------------------------------------

QCoro::Task<bool> NewQuizSetQuestionsViewModel::addQuestion(QObject *context, qint64 quizSetId)
{
    const QString url = QuizSetEndpoints::questionsList(quizSetId);
    co_return co_await save(context, quizSetId, url, false);
}

QCoro::Task<bool> NewQuizSetQuestionsViewModel::editQuestion(QObject *context, QuizQuestionModel question,
                                                             qint64 quizSetId)
{
    // Only the id is taken from question. The content sent comes from the draft, which must
    // already hold the edited values.
    const QString url = QuizSetEndpoints::updateQuestions(quizSetId, question.id);
    co_return co_await save(context, quizSetId, url, true);
}

QCoro::Task<bool> NewQuizSetQuestionsViewModel::save(QObject *context, qint64 quizSetId, QString url, bool isEdit)
{
    if (!m_draft.validate(context))
        co_return false;
    // The screen and this object can both be destroyed while the coroutine is suspended; a
    // QPointer then turns null, so self is tested after each co_await before any member is used.
    QPointer<QObject> screen(context);
    QPointer<NewQuizSetQuestionsViewModel> self(this);
    m_list.notify();
    bool saved = false;
    try {
        const Json answer = co_await QuestionUpload::send(url, QuestionUpload::form(m_draft, quizSetId, url));
        if (!self)
            co_return false;
        Utils::showApiResponse(answer, screen);
        // A refused answer is shown but leaves the fields filled, so the user can correct them and
        // try again.
        if (isSuccess(answer)) {
            clearFields();
            saved = true;
            co_await m_list.fetch(screen, quizSetId);
            // The question is already stored by now, so the result is true even if this object
            // went away during the reload.
            if (!self)
                co_return true;
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return false;
        qCWarning(lcAuthoring).noquote() << (isEdit ? "editQuestion error:" : "addQuestion error:")
                                         << errorText(error);
        const QString prefix = isEdit ? QStringLiteral("Error updating question: ")
                                      : QStringLiteral("Error creating question: ");
        Utils::showFailure(prefix, error, screen);
    }
    // Reached after success, refusal and failure alike, so the screen is notified at the end of
    // each save that this object outlives.
    m_list.notify();
    co_return saved;
}
