/*
 * Loads the questions of a quiz set page by page into a list model and deletes single questions.
 * The loader m_list holds the records and the paging state; its answers come back through
 * readPaging(), which works out the last page. fetch() starts a quiz set from page 1 and records
 * its id, which fetchNext() checks before it appends a page. remove() asks the backend first and
 * then goes through fetch(), so the rows shown come from the backend's answer.
 */
#include "view_model/authoring/quiz_question_list.h"

#include "data/app_exception.h"
#include "data/response_normalizer.h"
#include "endpoints/endpoints.h"
#include "endpoints/url_builder.h"
#include "utils/display_text.h"
#include "utils/utils.h"
#include "view_model/list_answer.h"
#include "view_model/page_numbers.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QStringList>

Q_DECLARE_LOGGING_CATEGORY(lcAuthoring)

namespace {

QString shown(const Json &map)
{
    return JsonText::fromStd(map.dump());
}

// Each role pairs a name with a function that reads it from the record. Optional texts that are
// not set become empty strings, so the view gets a string in either case.
QList<RecordListModel<QuizQuestionModel>::Role> questionRoles()
{
    // Used for the question's file path, which has to stay whole: a shortened path would no longer
    // lead to the file.
    const auto text = [](const QuizQuestionModel::Text &value) { return QVariant(value.value_or(QString())); };
    // The texts a card shows are cut to a card's worth (see DisplayText); the editor reads
    // the records, which keep them whole.
    const auto label = [](const QuizQuestionModel::Text &value) { return QVariant(DisplayText::clipped(value.value_or(QString()))); };
    const auto body = [](const QuizQuestionModel::Text &value) {
        return DisplayText::shortened(value.value_or(QString()), DisplayText::kMaxCardChars);
    };
    // The helpers are captured by value because these functions are kept in the model and run long
    // after questionRoles() has returned.
    return {
        {"questionId", [](const QuizQuestionModel &q) { return QVariant(q.id); }},
        {"question", [body](const QuizQuestionModel &q) { return QVariant(body(q.question)); }},
        {"questionType", [label](const QuizQuestionModel &q) { return label(q.questionType); }},
        {"questionFilePath", [text](const QuizQuestionModel &q) { return text(q.questionFilePath); }},
        {"optionalText", [body](const QuizQuestionModel &q) { return QVariant(body(q.optionalText)); }},
        {"correctAnswer", [label](const QuizQuestionModel &q) { return label(q.correctAnswer); }},
        {"choiceTexts",
         [body](const QuizQuestionModel &q) {
             // The list has four entries even when choices are missing, so index 2 here and index
             // 2 in choiceFiles belong to the same choice. A choice without a file is an empty
             // string there.
             QStringList texts;
             for (int i = 0; i < 4; ++i)
                 texts.append(body(q.choiceText(i)));
             return QVariant(texts);
         }},
        {"choiceFiles",
         [](const QuizQuestionModel &q) {
             QStringList files;
             for (int i = 0; i < 4; ++i)
                 files.append(q.choiceFilePath(i).value_or(QString()));
             return QVariant(files);
         }},
        {"questionFormatting",
         [](const QuizQuestionModel &q) { return QVariant::fromValue(q.parsedQuestionFormatting()); }},
        {"optionalFormatting",
         [](const QuizQuestionModel &q) { return QVariant::fromValue(q.parsedOptionalFormatting()); }},
    };
}

} // namespace

QuestionListModel::QuestionListModel(QObject *parent)
    : RecordListModel<QuizQuestionModel>(questionRoles(), parent)
{
}

// The callback captures this, which holds because m_list is a member and is destroyed together
// with the list object.
QuizQuestionList::QuizQuestionList(std::function<void()> notify, QObject *parent)
    : QObject(parent)
    , m_list(this,
             {PagedLoader<QuizQuestionModel, QuestionListModel>::itemsUnder("questions", false, lcAuthoring()),
              [this](const Json &answer) { readPaging(answer); }, true, {}, kPageSize},
             lcAuthoring(), std::move(notify))
{
}

QString QuizQuestionList::listUrl(qint64 quizSetId, qint64 page)
{
    // The page size is sent along so that the backend cuts pages the way readPaging() assumes when
    // the answer doesn't name a size.
    return UrlBuilder::withQuery(QuizSetEndpoints::questionsList(quizSetId),
                                 {{QStringLiteral("page"), QString::number(page)},
                                  {QStringLiteral("per_page"), QString::number(kPageSize)}});
}

// Sets the total and the last page, on which hasMorePages() depends. With a total of 16 and 8 per
// page the last page is 2, so more can be loaded while page 1 is the current one.
void QuizQuestionList::readPaging(const Json &answer)
{
    // The total and the page size sit in data itself; the number of pages follows from them.
    qint64 perPage = kPageSize;
    bool readable = true;
    ListAnswer::readPaging(answer, nullptr,
                           {{"total", [this](qint64 value) { m_list.total = value; }},
                            {"per_page", [&perPage](qint64 value) { perPage = value; }}},
                           lcAuthoring(), &readable);
    // With unreadable paging numbers the last page stays as it was instead of being worked out
    // from them.
    if (!readable)
        return;
    // The first test keeps a zero or negative page size out of the division. An empty quiz set
    // counts as one page, so page 1 is also its end.
    m_list.lastPage = perPage <= 0 || m_list.total <= 0 ? 1 : PagedListModel::pageCount(m_list.total, perPage);
}

QCoro::Task<> QuizQuestionList::fetch(QObject *context, qint64 quizSetId)
{
    // The id is set before the first suspension, so a fetchNext() that arrives during the load is
    // already compared with the new quiz set.
    m_listedQuizSetId = quizSetId;
    m_list.resetPaging();
    co_await m_list.load(context, listUrl(quizSetId, 1), true, QStringLiteral("Error fetching questions: "));
}

QCoro::Task<> QuizQuestionList::fetchNext(QObject *context, qint64 quizSetId)
{
    // Only the quiz set on the list may be extended: another set's page would mix in.
    if (m_listedQuizSetId != quizSetId) {
        qCDebug(lcAuthoring) << "fetchNextPage skipped: the list holds another quiz set";
        co_return;
    }
    // The page number comes from the loader's own state, not from the caller, so pages follow one
    // another without gaps.
    co_await m_list.loadNext(context, listUrl(quizSetId, PageNumbers::after(m_list.currentPage)),
                             QStringLiteral("Error loading more questions: "));
}

// The question is taken by value because the reload replaces the records, and a reference into the
// list would not survive that.
QCoro::Task<> QuizQuestionList::remove(QObject *context, QuizQuestionModel question, qint64 quizSetId)
{
    // The screen and this list can both be destroyed while the request is pending. The guarded
    // pointers turn null then, and members are used after a co_await only once self has been
    // checked.
    QPointer<QObject> screen(context);
    QPointer<QuizQuestionList> self(this);
    notify();
    const QString url = QuizSetEndpoints::updateQuestions(quizSetId, question.id);
    qCDebug(lcAuthoring).noquote() << "deleteQuestion URL:" << url;
    try {
        const Json answer = co_await m_api.getDeleteApiResponse(url);
        if (!self)
            co_return;
        qCDebug(lcAuthoring).noquote() << "deleteQuestion response:" << shown(answer);
        Utils::showApiResponse(answer, screen);
        // Page 1 is loaded again instead of just dropping the row, because a deletion shifts the
        // later pages: at 8 per page, the ninth question moves up to page 1.
        if (isSuccess(answer))
            co_await fetch(screen, quizSetId);
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        qCWarning(lcAuthoring).noquote() << "deleteQuestion error:" << errorText(error);
        Utils::showFailure(QStringLiteral("Error deleting question: "), error, screen);
    }
    // The check is repeated because the list can also go away during the fetch() above.
    if (self)
        notify();
}
