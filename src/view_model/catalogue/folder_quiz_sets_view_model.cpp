/*
 * Builds the URLs, JSON bodies and error texts for a folder's quiz sets and hands them to shared
 * helpers that do the loading and saving. List requests go from the fetch calls through m_list,
 * which calls back into buildUrl() for the address and readQuizSetPaging() for the totals. Changes
 * go through m_changes, which receives a send function and the folder id. Create and edit share
 * saveQuizSet() and take their values from the form, so setFields() has to run before them;
 * publish and delete need only the quiz set's id.
 */
#include "view_model/catalogue/folder_quiz_sets_view_model.h"

#include "data/app_exception.h"
#include "endpoints/url_builder.h"
#include "utils/utils.h"
#include "view_model/list_answer.h"

namespace {

using QuizSetList = CatalogueList<QuizSetModel, QuizSetListModel>;

// pageSize starts at kPageSize and changes only if the per_page setter is called. With a total of
// 25 and no per_page, the page count is worked out from 25 and 12.
void readQuizSetPaging(const Json &answer, QuizSetList::Loader &list, const QLoggingCategory &log)
{
    // The totals sit in data itself; the number of pages follows from them.
    qint64 pageSize = FolderQuizSetsViewModel::kPageSize;
    bool readable = true;
    ListAnswer::readPaging(answer, nullptr,
                           {{"total", [&list](qint64 value) { list.total = value; }},
                            {"per_page", [&pageSize](qint64 value) { pageSize = value; }}},
                           log, &readable);
    // An answer marked unreadable must not change lastPage, so the calculation below is skipped.
    if (!readable)
        return;
    // A total of zero or a page size of zero or less leaves lastPage as it was.
    if (list.total > 0 && pageSize > 0)
        list.lastPage = PagedListModel::pageCount(list.total, pageSize);
}

// Called from inside the send functions of publish and delete, so a missing id throws when the
// send function runs, before its request is made.
qint64 quizSetIdOf(const QuizSetModel &quizSet)
{
    if (!quizSet.id)
        throw FormatError(QStringLiteral("the quiz set has no id"));
    return *quizSet.id;
}

QString quizSetUrl(qint64 quizSetId)
{
    return UrlBuilder::api({QStringLiteral("quiz-sets"), QString::number(quizSetId)});
}

} // namespace

// m_list is given m_log and m_changes is given m_list, so the members must stay declared in that
// order. The list's callback emits changed itself, while the form and the runner go through
// notify(), which passes on to m_list.
FolderQuizSetsViewModel::FolderQuizSetsViewModel(QObject *parent)
    : QObject(parent)
    , m_list({.itemsKey = "quiz_sets",
              .bareListAllowed = false,
              .readPaging = readQuizSetPaging,
              .countsPages = true,
              .pageSize = kPageSize,
              .pageUrl = [this](qint64 folderId, qint64 page) { return buildUrl(folderId, page); },
              .loadError = QStringLiteral("Error fetching quiz sets: "),
              .nextPageError = QStringLiteral("Error loading more quiz sets: ")},
             m_log, [this] { Q_EMIT changed(); })
    , m_form(QStringLiteral("quiz_icon_"), m_log, [this] { notify(); })
    , m_changes(m_list, [this] { notify(); })
{
}

FolderQuizSetsViewModel::~FolderQuizSetsViewModel() = default;

QString FolderQuizSetsViewModel::buildUrl(qint64 folderId, qint64 page) const
{
    UrlBuilder::Query query{
        {QStringLiteral("folder_id"), QString::number(folderId)},
        {QStringLiteral("page"), QString::number(page)},
        {QStringLiteral("per_page"), QString::number(kPageSize)},
        {QStringLiteral("published_only"), QStringLiteral("false")},
    };
    // The search text is read when the URL is built, so a text set between two pages goes out with
    // the later one.
    UrlBuilder::appendSearch(query, m_list.loader().search());
    return UrlBuilder::api({QStringLiteral("quiz-sets")}, query);
}

// Optional fields that are absent get no key at all, not a null. folder_id, name and is_published
// are written every time.
Json FolderQuizSetsViewModel::formBody(qint64 folderId) const
{
    Json body = Json::object();
    body["folder_id"] = folderId;
    body["name"] = JsonText::toStd(m_form.trimmedName());
    // An empty description is left out just like an absent one.
    if (m_description && !m_description->isEmpty())
        body["description"] = JsonText::toStd(*m_description);
    // Tests presence, not value, so a duration of 0 is still sent; the passing score works the
    // same way.
    if (m_durationMinutes)
        body["duration_minutes"] = *m_durationMinutes;
    if (m_passingScore)
        body["passing_score"] = *m_passingScore;
    body["is_published"] = m_isPublished;
    if (m_form.icon() && !m_form.icon()->isEmpty())
        body["icon"] = JsonText::toStd(*m_form.icon());
    return body;
}

// ---- QML entry points ----

QCoro::QmlTask FolderQuizSetsViewModel::fetchQuizSets(QObject *context, qint64 folderId, bool refresh)
{
    return fetchQuizSetsAsync(context, folderId, refresh);
}

QCoro::QmlTask FolderQuizSetsViewModel::fetchNextPage(QObject *context, qint64 folderId)
{
    return fetchNextPageAsync(context, folderId);
}

QCoro::QmlTask FolderQuizSetsViewModel::addQuizSet(QObject *context, qint64 folderId)
{
    return addQuizSetAsync(context, folderId);
}

// The Async form takes the quiz set by value, so the task keeps its own copy and does not depend
// on the caller's reference.
QCoro::QmlTask FolderQuizSetsViewModel::editQuizSet(QObject *context, const QuizSetModel &quizSet, qint64 folderId)
{
    return editQuizSetAsync(context, quizSet, folderId);
}

QCoro::QmlTask FolderQuizSetsViewModel::publishQuizSet(QObject *context, const QuizSetModel &quizSet, qint64 folderId)
{
    return publishQuizSetAsync(context, quizSet, folderId);
}

QCoro::QmlTask FolderQuizSetsViewModel::deleteQuizSet(QObject *context, const QuizSetModel &quizSet, qint64 folderId)
{
    return deleteQuizSetAsync(context, quizSet, folderId);
}

void FolderQuizSetsViewModel::searchQuizSets(const QString &text)
{
    m_list.setSearch(text);
    notify();
}

// ---- changes ----

QCoro::Task<bool> FolderQuizSetsViewModel::addQuizSetAsync(QObject *context, qint64 folderId)
{
    co_return co_await saveQuizSet(context, Change::Create, std::nullopt, folderId);
}

// Only the id is taken from quizSet; the new values come from the form.
QCoro::Task<bool> FolderQuizSetsViewModel::editQuizSetAsync(QObject *context, QuizSetModel quizSet, qint64 folderId)
{
    co_return co_await saveQuizSet(context, Change::Edit, quizSet.id, folderId);
}

QCoro::Task<bool> FolderQuizSetsViewModel::saveQuizSet(QObject *context, Change change,
                                                       std::optional<qint64> quizSetId, qint64 folderId)
{
    // A name of blanks alone is refused here, before m_changes is involved, and the form keeps its
    // contents.
    if (m_form.trimmedName().isEmpty()) {
        Utils::showErrorBanner(QStringLiteral("Quiz set name is required"), context);
        co_return false;
    }
    const QString prefix = change == Change::Create ? QStringLiteral("Error creating quiz set: ")
                                                    : QStringLiteral("Error updating quiz set: ");
    // The body is built when the runner calls this function, so it carries the form as it stands
    // at that moment. Both cases POST the same body: create to quiz-sets, edit of id 42 to
    // quiz-sets/42.
    const ChangeRunner::Send send = [this, change, quizSetId, folderId](NetworkApiService &api) {
        QString url;
        if (change == Change::Create) {
            url = UrlBuilder::api({QStringLiteral("quiz-sets")});
        } else {
            // A negative id is no quiz set's either.
            if (!quizSetId || *quizSetId < 0)
                throw FormatError(QStringLiteral("the quiz set has no id"));
            url = quizSetUrl(*quizSetId);
        }
        return api.getPostApiResponse(url, formBody(folderId));
    };
    const std::function<void()> forgetForm = [this] { clearFields(); };
    // Awaiting here keeps prefix, send and forgetForm alive in this coroutine's frame until the
    // run has finished.
    co_return co_await m_changes.run(context, folderId, prefix, send, forgetForm);
}

// Not a coroutine itself: it returns the runner's task, and its parameters end with the call, so
// the lambda captures its own copy of quizSet. For id 42 it posts a status of published to
// admin/quiz-sets/42/status and leaves the form alone.
QCoro::Task<bool> FolderQuizSetsViewModel::publishQuizSetAsync(QObject *context, QuizSetModel quizSet, qint64 folderId)
{
    return m_changes.run(context, folderId, QStringLiteral("Error publishing quiz set: "),
                         [quizSet](NetworkApiService &api) {
                             Json body = Json::object();
                             body["status"] = "published";
                             const QString url = UrlBuilder::api({QStringLiteral("admin"), QStringLiteral("quiz-sets"),
                                                                  QString::number(quizSetIdOf(quizSet)),
                                                                  QStringLiteral("status")});
                             return api.getPostApiResponse(url, std::move(body));
                         });
}

// Uses the same address as an edit, told apart by the HTTP method. The id is looked up inside the
// lambda, as for publishing.
QCoro::Task<bool> FolderQuizSetsViewModel::deleteQuizSetAsync(QObject *context, QuizSetModel quizSet, qint64 folderId)
{
    return m_changes.run(context, folderId, QStringLiteral("Error deleting quiz set: "),
                         [quizSet](NetworkApiService &api) {
                             return api.getDeleteApiResponse(quizSetUrl(quizSetIdOf(quizSet)));
                         });
}

// ---- form ----

void FolderQuizSetsViewModel::pickIcon(const QUrl &picked)
{
    m_form.pickIcon(picked);
}

// Replaces the whole form: a value left absent overwrites what the field held before, so callers
// must pass every field they want to keep.
void FolderQuizSetsViewModel::setFields(const QVariant &name, const QVariant &description,
                                        const QVariant &durationMinutes, const QVariant &passingScore,
                                        const QVariant &isPublished, const QVariant &icon)
{
    m_form.setName(VariantFields::optionalText(name));
    m_description = VariantFields::optionalText(description);
    m_durationMinutes = VariantFields::optionalInteger(durationMinutes);
    m_passingScore = VariantFields::optionalInteger(passingScore);
    // An absent value counts as not published.
    m_isPublished = !VariantFields::isAbsent(isPublished) && isPublished.toBool();
    m_form.setIcon(VariantFields::optionalText(icon));
    notify();
}

// Also handed to the runner by saveQuizSet() as its forgetForm callback. The closing notify()
// comes after the last reset, so listeners read the emptied fields.
void FolderQuizSetsViewModel::clearFields()
{
    m_form.clear();
    m_description.reset();
    m_durationMinutes.reset();
    m_passingScore.reset();
    m_isPublished = false;
    notify();
}
