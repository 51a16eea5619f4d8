#include "view_model/catalogue/folder_quiz_sets_view_model.h"

#include "data/app_exception.h"
#include "endpoints/url_builder.h"
#include "utils/utils.h"
#include "view_model/catalogue/picked_icon.h"
#include "view_model/catalogue/variant_fields.h"
#include "view_model/list_answer.h"
#include "view_model/page_numbers.h"

FolderQuizSetsViewModel::FolderQuizSetsViewModel(QObject *parent)
    : QObject(parent)
    , m_list(this,
             {PagedLoader<QuizSetModel, QuizSetListModel>::itemsUnder("quiz_sets", false, m_log),
              [this](const Json &answer) { readPagination(answer); }, true, nameMatches<QuizSetModel>, kPageSize},
             m_log, [this] { Q_EMIT changed(); })
{
    for (PagedListModel *model : {quizSetsModel(), filteredQuizSetsModel()}) {
        connect(model, &PagedListModel::nextPageRequested, this, [this] {
            if (m_lastFolderId)
                fetchNextPageAsync(m_list.screen(), *m_lastFolderId);
        });
    }
}

FolderQuizSetsViewModel::~FolderQuizSetsViewModel()
{
    if (m_iconFile)
        PickedIcon::removeCopy(*m_iconFile, m_log);
}

QString FolderQuizSetsViewModel::buildUrl(qint64 folderId, qint64 page) const
{
    UrlBuilder::Query query{
        {QStringLiteral("folder_id"), QString::number(folderId)},
        {QStringLiteral("page"), QString::number(page)},
        {QStringLiteral("per_page"), QString::number(kPageSize)},
        {QStringLiteral("published_only"), QStringLiteral("false")},
    };
    UrlBuilder::appendSearch(query, m_list.search());
    return UrlBuilder::api({QStringLiteral("quiz-sets")}, query);
}

Json FolderQuizSetsViewModel::formBody(qint64 folderId) const
{
    Json body = Json::object();
    body["folder_id"] = folderId;
    body["name"] = JsonText::toStd(m_name.value_or(QString()).trimmed());
    if (m_description && !m_description->isEmpty())
        body["description"] = JsonText::toStd(*m_description);
    if (m_durationMinutes)
        body["duration_minutes"] = *m_durationMinutes;
    if (m_passingScore)
        body["passing_score"] = *m_passingScore;
    body["is_published"] = m_isPublished;
    if (m_icon && !m_icon->isEmpty())
        body["icon"] = JsonText::toStd(*m_icon);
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

// ---- list ----

QCoro::Task<> FolderQuizSetsViewModel::fetchQuizSetsAsync(QObject *context, qint64 folderId, bool refresh)
{
    m_list.setScreen(context);
    m_lastFolderId = folderId;
    co_await loadList(context, folderId, refresh);
}

QCoro::Task<> FolderQuizSetsViewModel::reloadAfterChange(QObject *context, qint64 folderId)
{
    // The list now holds this folder's items, so its next pages are this folder's too.
    m_lastFolderId = folderId;
    co_await loadList(m_list.screenAfterChange(context), folderId, true);
}

QCoro::Task<> FolderQuizSetsViewModel::loadList(QObject *context, qint64 folderId, bool refresh)
{
    if (refresh)
        m_list.resetPaging();
    co_await m_list.load(context, buildUrl(folderId, m_list.currentPage), refresh,
                         QStringLiteral("Error fetching quiz sets: "));
}

QCoro::Task<> FolderQuizSetsViewModel::fetchNextPageAsync(QObject *context, qint64 folderId)
{
    co_await m_list.loadNext(context, buildUrl(folderId, PageNumbers::after(m_list.currentPage)),
                             QStringLiteral("Error loading more quiz sets: "));
}

void FolderQuizSetsViewModel::readPagination(const Json &answer)
{
    // The totals sit in data itself; the number of pages follows from them.
    qint64 pageSize = kPageSize;
    bool readable = true;
    ListAnswer::readPaging(answer, nullptr,
                           {{"total", [this](qint64 value) { m_list.total = value; }},
                            {"per_page", [&pageSize](qint64 value) { pageSize = value; }}},
                           m_log, &readable);
    if (!readable)
        return;
    if (m_list.total > 0 && pageSize > 0)
        m_list.lastPage = PagedListModel::pageCount(m_list.total, pageSize);
}

void FolderQuizSetsViewModel::searchQuizSets(const QString &text)
{
    m_list.setSearch(text);
    notify();
}

void FolderQuizSetsViewModel::reset()
{
    m_list.dropLoaded();
    m_list.isLoading = false;
    notify();
}

// ---- changes ----

QCoro::Task<bool> FolderQuizSetsViewModel::addQuizSetAsync(QObject *context, qint64 folderId)
{
    co_return co_await saveQuizSet(context, std::nullopt, folderId);
}

QCoro::Task<bool> FolderQuizSetsViewModel::editQuizSetAsync(QObject *context, QuizSetModel quizSet, qint64 folderId)
{
    const std::optional<qint64> id = quizSet.id ? quizSet.id : std::optional<qint64>(-1);
    co_return co_await saveQuizSet(context, id, folderId);
}

QCoro::Task<bool> FolderQuizSetsViewModel::saveQuizSet(QObject *contextObject, std::optional<qint64> quizSetId,
                                                       qint64 folderId)
{
    QPointer<QObject> context(contextObject);
    if (m_name.value_or(QString()).trimmed().isEmpty()) {
        Utils::showErrorBanner(QStringLiteral("Quiz set name is required"), context);
        co_return false;
    }
    QPointer<FolderQuizSetsViewModel> self(this);
    const bool creating = !quizSetId;
    notify();
    bool accepted = false;
    try {
        QString url;
        if (creating) {
            url = UrlBuilder::api({QStringLiteral("quiz-sets")});
        } else {
            if (*quizSetId < 0)
                throw FormatError(QStringLiteral("the quiz set has no id"));
            url = UrlBuilder::api({QStringLiteral("quiz-sets"), QString::number(*quizSetId)});
        }
        const Json answer = co_await m_api.getPostApiResponse(url, formBody(folderId));
        if (!self)
            co_return false;
        Utils::showApiResponse(answer, context);
        accepted = ListAnswer::succeeded(answer);
        if (accepted) {
            clearFields();
            co_await reloadAfterChange(context, folderId);
            if (!self)
                co_return true;
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return false;
        const QString prefix = creating ? QStringLiteral("Error creating quiz set: ")
                                        : QStringLiteral("Error updating quiz set: ");
        Utils::showFailure(prefix, error, context);
    }
    notify();
    co_return accepted;
}

QCoro::Task<bool> FolderQuizSetsViewModel::publishQuizSetAsync(QObject *context, QuizSetModel quizSet, qint64 folderId)
{
    Json body = Json::object();
    body["status"] = "published";
    co_return co_await sendChange(context, QStringLiteral("Error publishing quiz set: "), folderId, quizSet.id,
                                  std::move(body));
}

QCoro::Task<bool> FolderQuizSetsViewModel::deleteQuizSetAsync(QObject *context, QuizSetModel quizSet, qint64 folderId)
{
    co_return co_await sendChange(context, QStringLiteral("Error deleting quiz set: "), folderId, quizSet.id,
                                  std::nullopt);
}

QCoro::Task<bool> FolderQuizSetsViewModel::sendChange(QObject *contextObject, QString errorPrefix, qint64 folderId,
                                                      std::optional<qint64> quizSetId, std::optional<Json> body)
{
    QPointer<FolderQuizSetsViewModel> self(this);
    QPointer<QObject> context(contextObject);
    notify();
    bool accepted = false;
    try {
        if (!quizSetId)
            throw FormatError(QStringLiteral("the quiz set has no id"));
        // Built before the await: GCC cannot keep an initializer list across a suspension.
        const QString id = QString::number(*quizSetId);
        const QString url = body ? UrlBuilder::api({QStringLiteral("admin"), QStringLiteral("quiz-sets"), id,
                                                    QStringLiteral("status")})
                                 : UrlBuilder::api({QStringLiteral("quiz-sets"), id});
        Json answer;
        if (body)
            answer = co_await m_api.getPostApiResponse(url, std::move(*body));
        else
            answer = co_await m_api.getDeleteApiResponse(url);
        if (!self)
            co_return false;
        Utils::showApiResponse(answer, context);
        accepted = ListAnswer::succeeded(answer);
        if (accepted) {
            co_await reloadAfterChange(context, folderId);
            if (!self)
                co_return true;
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return false;
        Utils::showFailure(errorPrefix, error, context);
    }
    notify();
    co_return accepted;
}

// ---- form ----

void FolderQuizSetsViewModel::pickIcon(const QUrl &picked)
{
    const QString source = PickedIcon::localPath(picked);
    if (source.isEmpty())
        return;
    const std::optional<PickedIcon::Copy> copy = PickedIcon::compress(source, QStringLiteral("quiz_icon_"), m_log);
    if (!copy)
        return;
    if (m_iconFile)
        PickedIcon::removeCopy(*m_iconFile, m_log);
    m_iconFile = copy->path;
    m_iconBytes = copy->bytes;
    m_icon = PickedIcon::dataUri(copy->bytes);
    notify();
}

void FolderQuizSetsViewModel::setFields(const QVariant &name, const QVariant &description,
                                        const QVariant &durationMinutes, const QVariant &passingScore,
                                        const QVariant &isPublished, const QVariant &icon)
{
    m_name = VariantFields::optionalText(name);
    m_description = VariantFields::optionalText(description);
    m_durationMinutes = VariantFields::optionalInteger(durationMinutes);
    m_passingScore = VariantFields::optionalInteger(passingScore);
    m_isPublished = !VariantFields::isAbsent(isPublished) && isPublished.toBool();
    m_icon = VariantFields::optionalText(icon);
    notify();
}

void FolderQuizSetsViewModel::clearFields()
{
    m_name.reset();
    m_description.reset();
    m_durationMinutes.reset();
    m_passingScore.reset();
    m_icon.reset();
    m_iconBytes.reset();
    m_isPublished = false;
    if (m_iconFile)
        PickedIcon::removeCopy(*m_iconFile, m_log);
    m_iconFile.reset();
    notify();
}

void FolderQuizSetsViewModel::dropIconBytes()
{
    m_iconBytes.reset();
    notify();
}

QVariant FolderQuizSetsViewModel::nameValue() const
{
    return m_name ? QVariant(*m_name) : QVariant();
}

QVariant FolderQuizSetsViewModel::descriptionValue() const
{
    return m_description ? QVariant(*m_description) : QVariant();
}

QVariant FolderQuizSetsViewModel::durationMinutesValue() const
{
    return m_durationMinutes ? QVariant::fromValue(*m_durationMinutes) : QVariant();
}

QVariant FolderQuizSetsViewModel::passingScoreValue() const
{
    return m_passingScore ? QVariant::fromValue(*m_passingScore) : QVariant();
}

QVariant FolderQuizSetsViewModel::iconValue() const
{
    return m_icon ? QVariant(*m_icon) : QVariant();
}

QUrl FolderQuizSetsViewModel::iconPreview() const
{
    return m_iconBytes && m_iconFile ? QUrl::fromLocalFile(*m_iconFile) : QUrl();
}
