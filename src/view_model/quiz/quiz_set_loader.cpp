/*
 * Loads a quiz set in three stages: it fetches the questions page by page, downloads their media
 * into a cache in batches, and numbers the questions for display. load() runs the stages in that
 * order and turns an exception from any of them into the error status. A single media file that
 * fails is logged and skipped, so it does not stop the load. The shared progress status also
 * serves as the lock against a second load. After each wait the code checks that the loader still
 * exists and the session is not disposed.
 */
#include "view_model/quiz/quiz_set_loader.h"

#include "data/app_exception.h"
#include "data/json_fields.h"
#include "data/network/http_transport.h"
#include "data/response_normalizer.h"
#include "data/storage/file_downloads.h"
#include "data/timings.h"
#include "endpoints/endpoints.h"
#include "endpoints/url_builder.h"
#include "view_model/paged_list_model.h"

#include <QPointer>
#include <QSet>

#include <algorithm>
#include <limits>
#include <vector>

// The progress is kept by reference and must outlive the loader.
QuizSetLoader::QuizSetLoader(QuizProgress &progress, QObject *parent)
    : QObject(parent)
    , m_progress(progress)
{
}

bool QuizSetLoader::isLoading() const
{
    // Read from the shared status, not from a flag of its own, so a load that ends as ready or
    // error makes room for the next one.
    return m_progress.status() == QuizLoadStatus::fetchingQuestions
        || m_progress.status() == QuizLoadStatus::downloadingMedia;
}

void QuizSetLoader::clear()
{
    m_questions.clear();
    m_pagesLoaded = 0;
    m_totalPages = 0;
    m_totalMedia = 0;
    m_downloadedMedia = 0;
    // Only the record of the files goes, not the files. removeMediaFiles() works from this record,
    // so it has to run before a clear.
    m_localFiles.clear();
    m_localFileOrder.clear();
    m_readingQuestions.clear();
    m_listeningQuestions.clear();
    m_displayToIndex.clear();
}

// Maps a question's path to the URL that also serves as its key in m_localFiles. "/res/a.mp3"
// loses its slash and goes through apiPath(), "img/a.png" goes through resource(), and a full URL
// stays as it is.
QString QuizSetLoader::mediaUrlFor(const QString &path)
{
    if (path.isEmpty())
        return QString();
    // This prefix covers https as well.
    if (path.startsWith(QLatin1String("http")))
        return path;
    const QString relative = path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
    if (relative.startsWith(QLatin1String("res/")))
        return UrlBuilder::apiPath(relative);
    return UrlBuilder::resource(relative);
}

QString QuizSetLoader::localPath(const QString &path) const
{
    if (path.isEmpty())
        return QString();
    // Files are recorded by URL, so the path has to take the same mapping as in mediaUrls(). A
    // file that was not cached gives an empty string.
    return m_localFiles.value(mediaUrlFor(path));
}

QList<std::pair<QString, QString>> QuizSetLoader::localFiles() const
{
    QList<std::pair<QString, QString>> files;
    for (const QString &url : m_localFileOrder)
        files.append({url, m_localFiles.value(url)});
    return files;
}

QCoro::Task<> QuizSetLoader::load(qint64 quizSetId)
{
    if (stopped())
        co_return;
    if (isLoading()) {
        qCWarning(lcQuiz) << "a load is already running; ignoring another for quiz set" << quizSetId;
        co_return;
    }
    QPointer<QuizSetLoader> self(this);
    // Must come before the first wait: this status is what makes isLoading() turn a second call
    // away.
    m_progress.setStatus(QuizLoadStatus::fetchingQuestions);
    m_progress.setMessage(QStringLiteral("Fetching questions..."));
    m_progress.setError(std::nullopt);
    // fetchQuestions() appends, so questions left from an earlier load would show up next to the
    // new ones.
    m_questions.clear();
    m_localFiles.clear();
    m_localFileOrder.clear();
    m_pagesLoaded = 0;
    m_totalPages = 0;
    m_progress.notify();

    try {
        co_await fetchQuestions(quizSetId);
        // A disposed session makes the stage return normally, not throw, so the check has to be
        // repeated here before the next stage starts.
        if (!self || stopped())
            co_return;
        co_await downloadMedia();
        if (!self || stopped())
            co_return;
        // Needs the complete question list, and must come before the ready status so that whoever
        // is notified finds the numbers in place.
        buildDisplayOrder();
        m_progress.setStatus(QuizLoadStatus::ready);
        m_progress.setMessage(QStringLiteral("Ready! %1 questions loaded.").arg(m_questions.size()));
        m_progress.notify();
    } catch (const std::exception &error) {
        // Nothing of the loader may be touched once it is gone, not even to report the error.
        if (!self)
            co_return;
        const QString text = errorText(error);
        qCWarning(lcQuiz) << "loading quiz set" << quizSetId << "failed:" << text;
        if (stopped())
            co_return;
        m_progress.setStatus(QuizLoadStatus::error);
        m_progress.setError(text);
        m_progress.setMessage(QStringLiteral("Error: ") + text);
        m_progress.notify();
    }
}

QCoro::Task<> QuizSetLoader::fetchQuestions(qint64 quizSetId)
{
    QPointer<QuizSetLoader> self(this);
    const QString listUrl = QuizSetEndpoints::questionsList(quizSetId);
    // The loop has no condition of its own: it ends by returning after the last page or by
    // throwing.
    for (int page = 1;; ++page) {
        const QString url = UrlBuilder::withQuery(
            listUrl, {{QStringLiteral("page"), QString::number(page)}, {QStringLiteral("per_page"), QString::number(kPageSize)}});
        const Json reply = co_await m_api.getApiResponse(url);
        if (!self || stopped())
            co_return;
        if (!isSuccess(reply))
            throw QuizError(quizReplyMessage(reply, QStringLiteral("Failed to fetch questions")));

        const Json data = JsonFields::objectOrEmpty(reply, "data");
        const auto list = data.find("questions");
        // A missing or null "questions" is treated as an empty page, which ends the list; any
        // other value that is not an array is an error.
        Json items = Json::array();
        if (list != data.end() && !list->is_null()) {
            if (!list->is_array())
                throw FormatError(QStringLiteral("Expected a list for \"questions\", got ")
                                  + QString::fromUtf8(list->type_name()));
            items = *list;
        }
        // Without a total, the number of items on this page stands in for it, and kPageSize stands
        // in for a missing page size.
        const qint64 total = JsonFields::optionalNumberAsInteger(data, "total").value_or(qint64(items.size()));
        const qint64 perPage = JsonFields::optionalNumberAsInteger(data, "per_page").value_or(kPageSize);
        // Worked out in 64 bits and capped before the cast, so a huge total cannot overflow the
        // int. It is renewed with each page. With 3 pages in all, page 2 goes on, and page 3 ends
        // the loop because 3 + 1 is more than 3.
        m_totalPages = int(std::min<qint64>(PagedListModel::pageCount(total, perPage), std::numeric_limits<int>::max()));

        for (const Json &item : items)
            m_questions.append(UserQuizQuestion::fromJson(item));

        m_pagesLoaded = page;
        m_progress.setMessage(QStringLiteral("Fetching questions... (%1/%2 pages)").arg(page).arg(m_totalPages));
        m_progress.notify();

        // An empty page ends the list even when the totals promise more.
        if (page + 1 > m_totalPages || items.empty())
            co_return;
    }
}

// Lists each URL once, in the order of first use: a question's own file, then those of its
// choices.
QStringList QuizSetLoader::mediaUrls() const
{
    QStringList urls;
    QSet<QString> seen;
    const auto add = [&](const QString &path) {
        if (path.isEmpty())
            return;
        // Compared after the mapping, so "/a.png" and "a.png" count as one download.
        const QString url = mediaUrlFor(path);
        if (!seen.contains(url)) {
            seen.insert(url);
            urls.append(url);
        }
    };
    for (const UserQuizQuestion &question : m_questions) {
        add(question.questionFile);
        for (const QString &file : question.choiceFilePaths)
            add(file);
    }
    return urls;
}

QCoro::Task<> QuizSetLoader::downloadMedia()
{
    QPointer<QuizSetLoader> self(this);
    m_progress.setStatus(QuizLoadStatus::downloadingMedia);
    const QStringList urls = mediaUrls();
    m_totalMedia = int(urls.size());
    m_downloadedMedia = 0;
    m_progress.notify();
    if (urls.isEmpty()) {
        // Both counters are 0 here, and load() goes straight on to numbering.
        m_downloadedMedia = m_totalMedia;
        m_progress.notify();
        co_return;
    }

    // The cache is kept between loads, so it is prepared only when that has not been done yet.
    if (!m_cache.isPrepared()) {
        if (const std::optional<QString> problem = m_cache.prepare()) {
            // Without a private folder the pages play every file from its URL.
            qCCritical(lcQuiz) << "media are not cached:" << *problem;
            // Counts every file as handled, so that the progress ends at its total, for example
            // 12/12, and the load can still become ready.
            m_downloadedMedia = m_totalMedia;
            m_progress.setMessage(
                QStringLiteral("Downloading media (%1/%2)...").arg(m_downloadedMedia).arg(m_totalMedia));
            m_progress.notify();
            co_return;
        }
    }

    // Limits how many downloads run at once. If the batch size were 5, 12 files would go in groups
    // of 5, 5 and 2; std::min keeps the last group inside the list.
    for (qsizetype first = 0; first < urls.size(); first += kMediaBatchSize) {
        std::vector<QCoro::Task<>> batch;
        for (qsizetype i = first; i < std::min(first + kMediaBatchSize, urls.size()); ++i)
            batch.push_back(downloadFile(urls.at(i)));
        // A QCoro task starts running when it is created, so the downloads of a batch overlap, and
        // awaiting them in turn only waits for the slowest.
        for (QCoro::Task<> &download : batch)
            co_await download;
        // Checked between batches, so a disposed session starts no further downloads.
        if (!self || stopped())
            co_return;
    }
}

void QuizSetLoader::recordLocalFile(const QString &url, const QString &path)
{
    // Keeps the order list free of duplicates, and must come before the insert. The order is that
    // in which files became available, which can differ from that of mediaUrls().
    if (!m_localFiles.contains(url))
        m_localFileOrder.append(url);
    m_localFiles.insert(url, path);
}

// Takes the URL by value, so the coroutine has its own copy across the wait. Exceptions end in the
// handler below and do not reach the batch.
QCoro::Task<> QuizSetLoader::downloadFile(QString url)
{
    QPointer<QuizSetLoader> self(this);
    try {
        const QString path = QuizMediaCache::pathFor(url);
        if (path.isEmpty())
            throw HttpClientError(QStringLiteral("No file name in ") + url);
        // A file that is in the cache already is recorded without a request.
        if (QuizMediaCache::hasFile(path)) {
            recordLocalFile(url, path);
        } else {
            // Streamed into the cache as it arrives, without the session headers.
            const QUrl requestUrl = HttpTransport::requestUrl(url);
            DownloadOptions options;
            options.withSession = false;
            options.stallTimeout = Timings::current().quizMediaDownload;
            // A cache file found short is fetched again: no need to wait for the disk.
            options.durable = false;
            const DownloadResult result = co_await FileDownloads::downloadTo(requestUrl, path, options);
            if (!self || stopped())
                co_return;
            // After a failure nothing is recorded, so localPath() gives an empty string for this
            // file.
            if (result.saved()) {
                m_cache.adopt(path);
                recordLocalFile(url, path);
            } else {
                qCWarning(lcQuiz).noquote() << "media download failed for" << url << ":" << result.error;
            }
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        qCCritical(lcQuiz) << "media download failed for" << url << ":" << errorText(error);
    }
    if (!self || stopped())
        co_return;
    // Counts failed files too: 12 files with 2 failures still end at 12/12.
    ++m_downloadedMedia;
    m_progress.setMessage(QStringLiteral("Downloading media (%1/%2)...").arg(m_downloadedMedia).arg(m_totalMedia));
    m_progress.notify();
}

// Numbers the reading questions first, then the listening ones, from 1 on. For the types
// listening, reading, other, reading, the numbers 1 and 2 go to indexes 1 and 3, number 3 goes to
// index 0, and index 2 gets none.
void QuizSetLoader::buildDisplayOrder()
{
    m_readingQuestions.clear();
    m_listeningQuestions.clear();
    m_displayToIndex.clear();
    for (int i = 0; i < m_questions.size(); ++i) {
        // Lower-cased so that "Reading" and "reading" land in the same group.
        const QString type = m_questions.at(i).questionType.toLower();
        if (type == QLatin1String("reading"))
            m_readingQuestions.append(i);
        else if (type == QLatin1String("listening"))
            m_listeningQuestions.append(i);
    }
    int display = 1;
    for (const int index : std::as_const(m_readingQuestions))
        m_displayToIndex.insert(display++, index);
    for (const int index : std::as_const(m_listeningQuestions))
        m_displayToIndex.insert(display++, index);
}

void QuizSetLoader::removeMediaFiles()
{
    QStringList paths;
    for (const QString &url : std::as_const(m_localFileOrder))
        paths.append(m_localFiles.value(url));
    // The cache hands back the paths it could not remove; they are logged and not tried again
    // here.
    for (const QString &path : m_cache.removeWrittenFiles(paths))
        qCWarning(lcQuiz) << "could not remove the media file" << path;
}
