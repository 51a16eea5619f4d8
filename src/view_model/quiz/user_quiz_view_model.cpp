#include "view_model/quiz/user_quiz_view_model.h"

#include "data/app_exception.h"
#include "data/json_fields.h"
#include "data/network/http_transport.h"
#include "data/response_normalizer.h"
#include "data/storage/file_downloads.h"
#include "data/timings.h"
#include "endpoints/app_url.h"
#include "endpoints/url_builder.h"
#include "view_model/paged_list_model.h"
#include "endpoints/endpoints.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSet>

#include <QCoro/QCoroSignal>

#include <cmath>
#include <vector>

Q_LOGGING_CATEGORY(lcQuiz, "ovik.quiz", QtInfoMsg)

namespace {

// A failure the view model raises itself; its text carries the "Exception: " prefix
// that the screens show before the reason.
class QuizError : public std::runtime_error
{
public:
    explicit QuizError(const QString &message)
        : std::runtime_error((QStringLiteral("Exception: ") + message).toStdString())
    {
    }
};

QString messageOr(const Json &map, const QString &fallback)
{
    const auto message = map.find("message");
    if (message == map.end() || message->is_null())
        return fallback;
    const QString text = JsonText::toText(*message);
    return text.isEmpty() ? fallback : text;
}

// The map under `key`; absent or null count as an empty object, another type fails.
Json objectOrEmpty(const Json &map, const char *key)
{
    const auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return Json::object();
    return JsonFields::object(*it, key);
}

QString quizSetUrl(qint64 quizSetId, const char *action)
{
    return UrlBuilder::api({QStringLiteral("quiz-sets"), QString::number(quizSetId), QLatin1String(action)});
}

} // namespace

UserQuizViewModel::UserQuizViewModel(QObject *parent)
    : QObject(parent)
{
}

UserQuizViewModel::~UserQuizViewModel()
{
    m_disposed = true;
}

void UserQuizViewModel::safeNotify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

void UserQuizViewModel::dispose()
{
    m_disposed = true;
    disconnect(this, &UserQuizViewModel::changed, nullptr, nullptr);
}

void UserQuizViewModel::clearState()
{
    m_status = QuizLoadStatus::idle;
    m_statusMessage.clear();
    m_errorMessage.reset();
    m_questions.clear();
    m_pagesLoaded = 0;
    m_totalPages = 0;
    m_totalMedia = 0;
    m_downloadedMedia = 0;
    m_localFiles.clear();
    m_localFileOrder.clear();
    m_attemptId.reset();
    m_answers.clear();
    m_answerOrder.clear();
    m_attended.clear();
    m_timeSpent.clear();
    m_readingQuestions.clear();
    m_listeningQuestions.clear();
    m_displayToIndex.clear();
    m_submission = Submission::notStarted;
    m_result.reset();
    m_sentBody = Json();
    m_submissionRecorded = false;
    m_submissionError.clear();
}

void UserQuizViewModel::reset()
{
    if (m_disposed)
        return;
    clearState();
    safeNotify();
}

QString UserQuizViewModel::mediaUrlFor(const QString &path)
{
    if (path.isEmpty())
        return QString();
    if (path.startsWith(QLatin1String("http")))
        return path;
    const QString relative = path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
    if (relative.startsWith(QLatin1String("res/")))
        return UrlBuilder::apiPath(relative);
    return UrlBuilder::resource(relative);
}

QString UserQuizViewModel::localPath(const QString &path) const
{
    if (path.isEmpty())
        return QString();
    return m_localFiles.value(mediaUrlFor(path));
}

QList<std::pair<QString, QString>> UserQuizViewModel::localFiles() const
{
    QList<std::pair<QString, QString>> files;
    for (const QString &url : m_localFileOrder)
        files.append({url, m_localFiles.value(url)});
    return files;
}

QList<std::pair<int, QString>> UserQuizViewModel::answers() const
{
    QList<std::pair<int, QString>> list;
    for (const int index : m_answerOrder)
        list.append({index, m_answers.value(index)});
    return list;
}

std::optional<QString> UserQuizViewModel::answerFor(int questionIndex) const
{
    const auto it = m_answers.constFind(questionIndex);
    return it == m_answers.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

std::optional<int> UserQuizViewModel::timeSpentOn(int questionIndex) const
{
    const auto it = m_timeSpent.constFind(questionIndex);
    return it == m_timeSpent.constEnd() ? std::nullopt : std::optional<int>(*it);
}

void UserQuizViewModel::selectAnswer(int questionIndex, const QString &letter)
{
    if (m_disposed)
        return;
    if (!m_answers.contains(questionIndex))
        m_answerOrder.append(questionIndex);
    m_answers.insert(questionIndex, letter);
    safeNotify();
}

void UserQuizViewModel::markAttended(int displayNumber)
{
    if (m_disposed)
        return;
    m_attended.insert(displayNumber, true);
    safeNotify();
}

void UserQuizViewModel::recordTimeForQuestion(int questionIndex, int seconds)
{
    if (m_disposed)
        return;
    m_timeSpent.insert(questionIndex, seconds);
}

// ---- Loading ----

QCoro::Task<> UserQuizViewModel::loadQuizSet(qint64 quizSetId)
{
    if (m_disposed)
        co_return;
    if (m_status == QuizLoadStatus::fetchingQuestions || m_status == QuizLoadStatus::downloadingMedia) {
        qCWarning(lcQuiz) << "a load is already running; ignoring another for quiz set" << quizSetId;
        co_return;
    }
    QPointer<UserQuizViewModel> self(this);
    m_status = QuizLoadStatus::fetchingQuestions;
    m_statusMessage = QStringLiteral("Fetching questions...");
    m_errorMessage.reset();
    m_questions.clear();
    m_localFiles.clear();
    m_localFileOrder.clear();
    m_answers.clear();
    m_answerOrder.clear();
    m_attended.clear();
    m_pagesLoaded = 0;
    m_totalPages = 0;
    safeNotify();

    try {
        co_await fetchQuestions(quizSetId);
        if (!self || m_disposed)
            co_return;
        co_await downloadMedia();
        if (!self || m_disposed)
            co_return;
        buildDisplayOrder();
        m_status = QuizLoadStatus::ready;
        m_statusMessage = QStringLiteral("Ready! %1 questions loaded.").arg(m_questions.size());
        safeNotify();
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        const QString text = errorText(error);
        qCWarning(lcQuiz) << "loading quiz set" << quizSetId << "failed:" << text;
        if (m_disposed)
            co_return;
        m_status = QuizLoadStatus::error;
        m_errorMessage = text;
        m_statusMessage = QStringLiteral("Error: ") + text;
        safeNotify();
    }
}

QCoro::Task<> UserQuizViewModel::fetchQuestions(qint64 quizSetId)
{
    QPointer<UserQuizViewModel> self(this);
    const QString listUrl = QuizSetEndpoints::questionsList(quizSetId);
    for (int page = 1;; ++page) {
        const QString url = UrlBuilder::withQuery(
            listUrl, {{QStringLiteral("page"), QString::number(page)}, {QStringLiteral("per_page"), QString::number(kPageSize)}});
        const Json reply = co_await m_api.getApiResponse(url);
        if (!self || m_disposed)
            co_return;
        if (!isSuccess(reply))
            throw QuizError(messageOr(reply, QStringLiteral("Failed to fetch questions")));

        const Json data = objectOrEmpty(reply, "data");
        const auto list = data.find("questions");
        Json items = Json::array();
        if (list != data.end() && !list->is_null()) {
            if (!list->is_array())
                throw FormatError(QStringLiteral("Expected a list for \"questions\", got ")
                                  + QString::fromUtf8(list->type_name()));
            items = *list;
        }
        const qint64 total = JsonFields::optionalNumberAsInteger(data, "total").value_or(qint64(items.size()));
        const qint64 perPage = JsonFields::optionalNumberAsInteger(data, "per_page").value_or(kPageSize);
        m_totalPages = PagedListModel::pageCount(total, perPage);

        for (const Json &item : items)
            m_questions.append(UserQuizQuestion::fromJson(item));

        m_pagesLoaded = page;
        m_statusMessage = QStringLiteral("Fetching questions... (%1/%2 pages)").arg(page).arg(m_totalPages);
        safeNotify();

        // An empty page ends the list even when the totals promise more.
        if (page + 1 > m_totalPages || items.empty())
            co_return;
    }
}

QStringList UserQuizViewModel::mediaUrls() const
{
    QStringList urls;
    QSet<QString> seen;
    const auto add = [&](const QString &path) {
        if (path.isEmpty())
            return;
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

QCoro::Task<> UserQuizViewModel::downloadMedia()
{
    QPointer<UserQuizViewModel> self(this);
    m_status = QuizLoadStatus::downloadingMedia;
    const QStringList urls = mediaUrls();
    m_totalMedia = int(urls.size());
    m_downloadedMedia = 0;
    safeNotify();
    if (urls.isEmpty()) {
        m_downloadedMedia = m_totalMedia;
        safeNotify();
        co_return;
    }

    if (!m_cache.isPrepared()) {
        if (const std::optional<QString> problem = m_cache.prepare()) {
            // Without a private folder the pages play every file from its URL.
            qCCritical(lcQuiz) << "media are not cached:" << *problem;
            m_downloadedMedia = m_totalMedia;
            m_statusMessage = QStringLiteral("Downloading media (%1/%2)...").arg(m_downloadedMedia).arg(m_totalMedia);
            safeNotify();
            co_return;
        }
    }

    for (qsizetype first = 0; first < urls.size(); first += kMediaBatchSize) {
        std::vector<QCoro::Task<>> batch;
        for (qsizetype i = first; i < std::min(first + kMediaBatchSize, urls.size()); ++i)
            batch.push_back(downloadFile(urls.at(i)));
        for (QCoro::Task<> &download : batch)
            co_await download;
        if (!self || m_disposed)
            co_return;
    }
}

void UserQuizViewModel::recordLocalFile(const QString &url, const QString &path)
{
    if (!m_localFiles.contains(url))
        m_localFileOrder.append(url);
    m_localFiles.insert(url, path);
}

QCoro::Task<> UserQuizViewModel::downloadFile(QString url)
{
    QPointer<UserQuizViewModel> self(this);
    try {
        const QString path = QuizMediaCache::pathFor(url);
        if (path.isEmpty())
            throw HttpClientError(QStringLiteral("No file name in ") + url);
        if (QuizMediaCache::hasFile(path)) {
            recordLocalFile(url, path);
        } else {
            // Streamed into the cache as it arrives, without the session headers.
            const QUrl requestUrl = HttpTransport::requestUrl(url);
            DownloadOptions options;
            options.withSession = false;
            options.stallTimeout = Timings::current().quizMediaDownload;
            const DownloadResult result = co_await FileDownloads::downloadTo(requestUrl, path, options);
            if (!self || m_disposed)
                co_return;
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
    if (!self || m_disposed)
        co_return;
    ++m_downloadedMedia;
    m_statusMessage = QStringLiteral("Downloading media (%1/%2)...").arg(m_downloadedMedia).arg(m_totalMedia);
    safeNotify();
}

void UserQuizViewModel::buildDisplayOrder()
{
    m_readingQuestions.clear();
    m_listeningQuestions.clear();
    m_displayToIndex.clear();
    for (int i = 0; i < m_questions.size(); ++i) {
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

// ---- The attempt ----

QCoro::Task<bool> UserQuizViewModel::startQuizAttempt(qint64 quizSetId)
{
    if (m_disposed)
        co_return false;
    if (m_questions.isEmpty()) {
        qCWarning(lcQuiz) << "no questions loaded; the attempt is not started";
        co_return false;
    }
    QPointer<UserQuizViewModel> self(this);
    m_status = QuizLoadStatus::inProgress;
    m_statusMessage = QStringLiteral("Starting quiz...");
    safeNotify();
    try {
        // Every loaded question counts here, numbered or not: the backend sizes the
        // attempt by what it sent.
        const Json body{{"question_count", m_questions.size()}};
        const Json reply = co_await m_api.getPostApiResponse(quizSetUrl(quizSetId, "start"), body);
        if (!self || m_disposed)
            co_return false;
        if (!isSuccess(reply))
            throw QuizError(messageOr(reply, QStringLiteral("Failed to start quiz attempt")));
        const auto data = reply.find("data");
        const Json *attempt = nullptr;
        if (data != reply.end() && data->is_object()) {
            const auto found = data->find("attempt");
            if (found != data->end() && found->is_object())
                attempt = &*found;
        }
        const std::optional<qint64> id = attempt ? JsonFields::optionalNumberAsInteger(*attempt, "id") : std::nullopt;
        if (!id)
            throw QuizError(QStringLiteral("Server did not return a valid attempt ID"));
        m_attemptId = id;
        m_statusMessage = QStringLiteral("Quiz in progress");
        safeNotify();
        co_return true;
    } catch (const std::exception &error) {
        if (!self)
            co_return false;
        const QString text = errorText(error);
        qCWarning(lcQuiz) << "starting quiz set" << quizSetId << "failed:" << text;
        if (m_disposed)
            co_return false;
        m_status = QuizLoadStatus::error;
        m_errorMessage = text;
        m_statusMessage = QStringLiteral("Failed to start quiz: ") + text;
        safeNotify();
        co_return false;
    }
}

bool UserQuizViewModel::isCorrectLetter(const QString &chosen, const QString &correct)
{
    return chosen.trimmed().toUpper() == correct.trimmed().toUpper();
}

int UserQuizViewModel::percentage(int correct, int total)
{
    if (total <= 0)
        return 0;
    // This order of operations is part of the rule: 29 of 200 gives 14, not 15.
    return int(std::round(double(correct) / double(total) * 100.0));
}

Json UserQuizViewModel::localResult() const
{
    int correct = 0;
    for (const int index : m_displayToIndex) {
        const auto answer = m_answers.constFind(index);
        if (answer != m_answers.constEnd() && isCorrectLetter(*answer, m_questions.at(index).correctAnswer))
            ++correct;
    }
    const int total = numberedCount();
    return Json{{"result",
                 {{"score", correct},
                  {"total_questions", total},
                  {"correct_answers", correct},
                  {"percentage", percentage(correct, total)}}}};
}

Json UserQuizViewModel::submissionBody() const
{
    Json list = Json::array();
    for (const int index : m_answerOrder) {
        if (index < 0 || index >= m_questions.size())
            continue;
        list.push_back({{"question_id", m_questions.at(index).id},
                        {"answer", JsonText::toStd(m_answers.value(index))},
                        {"time_spent_seconds", m_timeSpent.value(index, 0)}});
    }
    Json body;
    body["attempt_id"] = m_attemptId ? Json(*m_attemptId) : Json(nullptr);
    body["answers"] = std::move(list);
    return body;
}

QCoro::Task<std::optional<Json>> UserQuizViewModel::submitQuiz(qint64 quizSetId)
{
    if (m_disposed)
        co_return std::nullopt;
    QPointer<UserQuizViewModel> self(this);
    if (m_submission == Submission::running) {
        qCWarning(lcQuiz) << "the quiz is being submitted already; waiting for that submission";
        co_await qCoro(this, &UserQuizViewModel::submissionFinished);
        if (!self || m_disposed)
            co_return std::nullopt;
    }
    // A copy: QCoro moves from an lvalue handed to co_return.
    if (m_submission == Submission::done)
        co_return std::optional<Json>(m_result);

    m_submission = Submission::running;
    std::optional<Json> outcome;
    try {
        m_status = QuizLoadStatus::submitting;
        m_statusMessage = QStringLiteral("Submitting quiz...");
        safeNotify();
        m_sentBody = submissionBody();
        const Json result = localResult();

        try {
            const Json reply = co_await m_api.getPostApiResponse(quizSetUrl(quizSetId, "submit"), m_sentBody);
            if (!self)
                co_return std::nullopt;
            m_submissionRecorded = isSuccess(reply);
            if (!m_submissionRecorded)
                m_submissionError = messageOr(reply, QStringLiteral("Failed to submit quiz"));
        } catch (const std::exception &error) {
            if (!self)
                co_return std::nullopt;
            m_submissionRecorded = false;
            m_submissionError = errorText(error);
        }
        if (!m_submissionRecorded)
            qCWarning(lcQuiz) << "the submission was not recorded:" << m_submissionError;

        if (!m_disposed) {
            m_status = QuizLoadStatus::completed;
            m_statusMessage = QStringLiteral("Quiz completed!");
            safeNotify();
            cleanUpMediaFiles();
            outcome = result;
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return std::nullopt;
        const QString text = errorText(error);
        qCWarning(lcQuiz) << "submitting quiz set" << quizSetId << "failed:" << text;
        if (!m_disposed) {
            m_status = QuizLoadStatus::error;
            m_errorMessage = text;
            safeNotify();
        }
    }
    m_result = outcome;
    m_submission = Submission::done;
    Q_EMIT submissionFinished();
    co_return outcome;
}

QCoro::Task<bool> UserQuizViewModel::resendSubmission(qint64 quizSetId)
{
    if (m_disposed || m_submission != Submission::done || m_submissionRecorded || m_resending)
        co_return m_submissionRecorded;
    QPointer<UserQuizViewModel> self(this);
    m_resending = true;
    safeNotify();
    try {
        const Json reply = co_await m_api.getPostApiResponse(quizSetUrl(quizSetId, "submit"), m_sentBody);
        if (!self)
            co_return false;
        m_submissionRecorded = isSuccess(reply);
        m_submissionError =
            m_submissionRecorded ? QString() : messageOr(reply, QStringLiteral("Failed to submit quiz"));
    } catch (const std::exception &error) {
        if (!self)
            co_return false;
        m_submissionError = errorText(error);
    }
    if (!m_submissionRecorded)
        qCWarning(lcQuiz) << "the submission is still not recorded:" << m_submissionError;
    m_resending = false;
    safeNotify();
    co_return m_submissionRecorded;
}

void UserQuizViewModel::cleanUpMediaFiles()
{
    QStringList paths;
    for (const QString &url : std::as_const(m_localFileOrder))
        paths.append(m_localFiles.value(url));
    for (const QString &path : m_cache.removeWrittenFiles(paths))
        qCWarning(lcQuiz) << "could not remove the media file" << path;
}

// ---- QML entry points ----

void UserQuizViewModel::load(qint64 quizSetId)
{
    loadQuizSet(quizSetId);
}

QCoro::QmlTask UserQuizViewModel::startAttempt(qint64 quizSetId)
{
    return startQuizAttempt(quizSetId);
}

QCoro::QmlTask UserQuizViewModel::submit(qint64 quizSetId)
{
    return [](UserQuizViewModel *self, qint64 id) -> QCoro::Task<QVariant> {
        const std::optional<Json> result = co_await self->submitQuiz(id);
        co_return result ? JsonText::toVariant(*result) : QVariant();
    }(this, quizSetId);
}

QCoro::QmlTask UserQuizViewModel::resend(qint64 quizSetId)
{
    return resendSubmission(quizSetId);
}
