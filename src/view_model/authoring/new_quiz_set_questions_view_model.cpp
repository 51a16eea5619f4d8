#include "view_model/authoring/new_quiz_set_questions_view_model.h"

#include "data/app_exception.h"
#include "data/file_names.h"
#include "data/network/api_reply.h"
#include "data/network/http_transport.h"
#include "data/network/multipart_form.h"
#include "data/timings.h"
#include "endpoints/endpoints.h"
#include "endpoints/url_builder.h"
#include "model/authoring/editor_text.h"
#include "utils/display_text.h"
#include "utils/image_compressor.h"
#include "utils/utils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cmath>

Q_LOGGING_CATEGORY(lcAuthoring, "ovik.authoring", QtInfoMsg)

namespace {

const std::array<QString, 4> kLetters{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                      QStringLiteral("D")};

bool isTrue(const Json &map, const char *key)
{
    if (!map.is_object())
        return false;
    const auto it = map.find(key);
    return it != map.end() && it->is_boolean() && it->get<bool>();
}

QString shown(const Json &map)
{
    return JsonText::fromStd(map.dump());
}

using FileNames::extensionOf;
using FileNames::lastSegment;

bool isValidIndex(int index)
{
    return index >= 0 && index < 4;
}

} // namespace

NewQuizSetQuestionsViewModel::NewQuizSetQuestionsViewModel(QObject *parent)
    : QObject(parent)
{
    using Model = RecordListModel<QuizQuestionModel>;
    const auto text = [](const QuizQuestionModel::Text &value) { return QVariant(value.value_or(QString())); };
    // The texts a card shows are cut to a card's worth (see DisplayText); the editor reads
    // the records, which keep them whole.
    const auto label = [](const QuizQuestionModel::Text &value) { return QVariant(DisplayText::clipped(value.value_or(QString()))); };
    const auto body = [](const QuizQuestionModel::Text &value) {
        return DisplayText::shortened(value.value_or(QString()), DisplayText::kMaxCardChars);
    };
    m_questions = new Model(
        {
            {"questionId", [](const QuizQuestionModel &q) { return QVariant(q.id); }},
            {"question", [body](const QuizQuestionModel &q) { return QVariant(body(q.question)); }},
            {"questionType", [label](const QuizQuestionModel &q) { return label(q.questionType); }},
            {"questionFilePath", [text](const QuizQuestionModel &q) { return text(q.questionFilePath); }},
            {"optionalText", [body](const QuizQuestionModel &q) { return QVariant(body(q.optionalText)); }},
            {"correctAnswer", [label](const QuizQuestionModel &q) { return label(q.correctAnswer); }},
            {"choiceTexts",
             [body](const QuizQuestionModel &q) {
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
        },
        this);
}

NewQuizSetQuestionsViewModel::~NewQuizSetQuestionsViewModel() = default;

void NewQuizSetQuestionsViewModel::notify()
{
    m_questions->setLoading(m_isLoading);
    m_questions->setLoadingMore(m_isFetchingMore);
    m_questions->setPages(m_currentPage, m_lastPage);
    Q_EMIT changed();
}

// ---- The list -------------------------------------------------------------------------

QString NewQuizSetQuestionsViewModel::buildUrl(qint64 quizSetId, int page)
{
    return UrlBuilder::withQuery(QuizSetEndpoints::questionsList(quizSetId),
                                 {{QStringLiteral("page"), QString::number(page)},
                                  {QStringLiteral("per_page"), QString::number(kPageSize)}});
}

void NewQuizSetQuestionsViewModel::parsePagination(const Json &answer)
{
    try {
        const auto it = answer.find("data");
        const Json data = it == answer.end() || it->is_null() ? Json::object() : *it;
        if (!data.is_object())
            throw FormatError(QStringLiteral("\"data\" is not an object"));
        if (const auto total = data.find("total"); total != data.end() && !total->is_null()) {
            if (!total->is_number())
                throw FormatError(QStringLiteral("\"total\" is not a number"));
            m_totalQuestions = int(std::trunc(total->get<double>()));
        }
        int perPage = kPageSize;
        if (const auto per = data.find("per_page"); per != data.end() && !per->is_null()) {
            if (!per->is_number())
                throw FormatError(QStringLiteral("\"per_page\" is not a number"));
            perPage = int(std::trunc(per->get<double>()));
        }
        m_lastPage = perPage <= 0 || m_totalQuestions <= 0
            ? 1
            : int(std::ceil(double(m_totalQuestions) / double(perPage)));
        qCDebug(lcAuthoring).noquote() << "Pagination → page" << m_currentPage << "/" << m_lastPage
                                       << "total=" << m_totalQuestions << "perPage=" << perPage
                                       << "hasMore=" << hasMorePages();
    } catch (const std::exception &error) {
        qCWarning(lcAuthoring).noquote() << "Error parsing pagination:" << errorText(error);
    }
}

QList<QuizQuestionModel> NewQuizSetQuestionsViewModel::parseQuestions(const Json &answer) const
{
    const auto data = answer.find("data");
    if (data == answer.end() || !data->is_object())
        return {};
    const auto list = data->find("questions");
    if (list == data->end() || !list->is_array())
        return {};
    QList<QuizQuestionModel> questions;
    try {
        for (const Json &element : *list)
            questions.append(QuizQuestionModel::fromJson(element));
    } catch (const std::exception &error) {
        // One bad question discards its whole page.
        qCWarning(lcAuthoring).noquote() << "Error parsing questions:" << errorText(error);
        return {};
    }
    return questions;
}

QCoro::Task<> NewQuizSetQuestionsViewModel::fetchQuestions(QObject *context, qint64 quizSetId)
{
    QPointer<QObject> screen(context);
    QPointer<NewQuizSetQuestionsViewModel> self(this);
    const quint64 generation = ++m_generation;
    m_listedQuizSetId = quizSetId;
    m_currentPage = 1;
    m_lastPage = 1;
    m_totalQuestions = 0;
    m_questions->clear();
    m_isLoading = true;
    // A next page still on its way belongs to the list just emptied; it will be dropped.
    m_isFetchingMore = false;
    notify();

    const QString url = buildUrl(quizSetId, 1);
    qCDebug(lcAuthoring).noquote() << "fetchQuestions →" << url;
    try {
        const Json answer = co_await m_api.getApiResponse(url);
        if (!self || generation != self->m_generation)
            co_return;
        qCDebug(lcAuthoring).noquote() << "fetchQuestions response:" << shown(answer);
        if (isTrue(answer, "success")) {
            parsePagination(answer);
            m_questions->setRecords(parseQuestions(answer));
        } else {
            m_questions->clear();
            Utils::showApiResponse(answer, screen);
        }
    } catch (const std::exception &error) {
        if (!self || generation != self->m_generation)
            co_return;
        qCWarning(lcAuthoring).noquote() << "fetchQuestions error:" << errorText(error);
        m_questions->clear();
        Utils::showFailure(QStringLiteral("Error fetching questions: "), error, screen);
    }
    m_isLoading = false;
    notify();
}

QCoro::Task<> NewQuizSetQuestionsViewModel::fetchNextPage(QObject *context, qint64 quizSetId)
{
    if (m_isFetchingMore || m_isLoading || !hasMorePages()) {
        qCDebug(lcAuthoring) << "fetchNextPage skipped: isFetchingMore=" << m_isFetchingMore
                             << "isLoading=" << m_isLoading << "hasMorePages=" << hasMorePages();
        co_return;
    }
    // Only the quiz set on the list may be extended: another set's page would mix in.
    if (m_listedQuizSetId != quizSetId) {
        qCDebug(lcAuthoring) << "fetchNextPage skipped: the list holds another quiz set";
        co_return;
    }
    QPointer<QObject> screen(context);
    QPointer<NewQuizSetQuestionsViewModel> self(this);
    const quint64 generation = m_generation;
    m_isFetchingMore = true;
    notify();

    const int next = m_currentPage + 1;
    const QString url = buildUrl(quizSetId, next);
    qCDebug(lcAuthoring).noquote() << "fetchNextPage → page" << next << "→" << url;
    try {
        const Json answer = co_await m_api.getApiResponse(url);
        if (!self || generation != self->m_generation)
            co_return;
        if (isTrue(answer, "success")) {
            m_currentPage = next;
            parsePagination(answer);
            const QList<QuizQuestionModel> page = parseQuestions(answer);
            m_questions->appendRecords(page);
            qCDebug(lcAuthoring) << "fetchNextPage success: loaded" << page.size()
                                 << "items, total=" << m_questions->count();
        } else {
            Utils::showApiResponse(answer, screen);
        }
    } catch (const std::exception &error) {
        if (!self || generation != self->m_generation)
            co_return;
        Utils::showFailure(QStringLiteral("Error loading more questions: "), error, screen);
        qCWarning(lcAuthoring).noquote() << "fetchNextPage error:" << errorText(error);
    }
    m_isFetchingMore = false;
    notify();
}

QCoro::Task<> NewQuizSetQuestionsViewModel::deleteQuestion(QObject *context, QuizQuestionModel question,
                                                           qint64 quizSetId)
{
    QPointer<QObject> screen(context);
    QPointer<NewQuizSetQuestionsViewModel> self(this);
    notify();
    const QString url = QuizSetEndpoints::updateQuestions(quizSetId, question.id);
    qCDebug(lcAuthoring).noquote() << "deleteQuestion URL:" << url;
    try {
        const Json answer = co_await m_api.getDeleteApiResponse(url);
        if (!self)
            co_return;
        qCDebug(lcAuthoring).noquote() << "deleteQuestion response:" << shown(answer);
        Utils::showApiResponse(answer, screen);
        if (isTrue(answer, "success"))
            co_await fetchQuestions(screen, quizSetId);
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        qCWarning(lcAuthoring).noquote() << "deleteQuestion error:" << errorText(error);
        Utils::showFailure(QStringLiteral("Error deleting question: "), error, screen);
    }
    if (self)
        notify();
}

void NewQuizSetQuestionsViewModel::loadQuestions(QObject *context, qint64 quizSetId)
{
    fetchQuestions(context, quizSetId);
}

void NewQuizSetQuestionsViewModel::loadNextPage(QObject *context, qint64 quizSetId)
{
    fetchNextPage(context, quizSetId);
}

// ---- The editor -----------------------------------------------------------------------

bool NewQuizSetQuestionsViewModel::isQuestionReady() const
{
    return (m_questionText && !EditorText::isBlank(*m_questionText)) || hasQuestionFile();
}

void NewQuizSetQuestionsViewModel::setQuestionText(const QString &text)
{
    m_questionText = text;
    notify();
}

void NewQuizSetQuestionsViewModel::setOptionalText(const QString &text)
{
    m_optionalText = text;
    notify();
}

void NewQuizSetQuestionsViewModel::setCorrectAnswer(const QString &letter)
{
    m_correctAnswer = letter;
    notify();
}

void NewQuizSetQuestionsViewModel::setQuestionType(const QString &type)
{
    m_questionType = type;
    notify();
}

void NewQuizSetQuestionsViewModel::setQuestionFormatting(WordFormattingRanges ranges)
{
    m_questionFormatting = std::move(ranges);
    notify();
}

void NewQuizSetQuestionsViewModel::setOptionalFormatting(WordFormattingRanges ranges)
{
    m_optionalFormatting = std::move(ranges);
    notify();
}

void NewQuizSetQuestionsViewModel::setChoiceText(int index, const QString &text)
{
    if (!isValidIndex(index))
        return;
    m_choices[index].text = EditorText::isBlank(text) ? std::nullopt : std::optional<QString>(text);
}

namespace {

WordFormattingRanges toggled(const WordFormattingRanges &ranges, const QString &kind, int start, int end)
{
    const TextRange range{start, end};
    if (kind == QLatin1String("bold"))
        return ranges.toggleBold(range);
    if (kind == QLatin1String("underline"))
        return ranges.toggleUnderline(range);
    if (kind == QLatin1String("italic"))
        return ranges.toggleItalic(range);
    return ranges;
}

} // namespace

void NewQuizSetQuestionsViewModel::toggleQuestionFormatting(const QString &kind, int start, int end)
{
    setQuestionFormatting(toggled(m_questionFormatting, kind, start, end));
}

void NewQuizSetQuestionsViewModel::toggleOptionalFormatting(const QString &kind, int start, int end)
{
    setOptionalFormatting(toggled(m_optionalFormatting, kind, start, end));
}

void NewQuizSetQuestionsViewModel::setFields(const QuizQuestionModel::Text &question,
                                             const QuizQuestionModel::Text &questionType,
                                             const QuizQuestionModel::Text &correctAnswer,
                                             const QuizQuestionModel::Text &optionalText,
                                             const QuizQuestionModel::Text &questionWordFormatting,
                                             const QuizQuestionModel::Text &optionalWordFormatting,
                                             const std::array<QuizQuestionModel::Text, 4> &choiceTexts,
                                             const std::array<QuizQuestionModel::Text, 4> &choiceFiles)
{
    m_questionText = question;
    m_correctAnswer = correctAnswer;
    m_questionType = questionType;
    m_optionalText = optionalText;
    m_questionFormatting = WordFormattingRanges::fromJsonString(questionWordFormatting);
    m_optionalFormatting = WordFormattingRanges::fromJsonString(optionalWordFormatting);
    for (int i = 0; i < 4; ++i)
        setChoiceField(i, choiceTexts[i], choiceFiles[i]);
    notify();
}

void NewQuizSetQuestionsViewModel::setChoiceField(int index, const std::optional<QString> &text,
                                                  const std::optional<QString> &path)
{
    QuizChoiceInput &choice = m_choices[index];
    choice.clear();
    if (text && !text->isEmpty())
        choice.text = text;
    if (path && !path->isEmpty()) {
        choice.existingPath = path;
        choice.fileName = lastSegment(*path);
        choice.mimeType = guessMimeFromPath(*path);
    }
}

void NewQuizSetQuestionsViewModel::setExistingQuestionFilePath(const std::optional<QString> &path)
{
    m_existingQuestionFilePath = path;
    notify();
}

void NewQuizSetQuestionsViewModel::setChoiceExistingPath(int index, const std::optional<QString> &path)
{
    if (!isValidIndex(index))
        return;
    m_choices[index].existingPath = path;
    notify();
}

void NewQuizSetQuestionsViewModel::clearFields()
{
    m_questionText.reset();
    m_correctAnswer.reset();
    m_questionType.reset();
    m_optionalText.reset();
    m_existingQuestionFilePath.reset();
    m_questionFormatting = {};
    m_optionalFormatting = {};
    clearQuestionFile();
    for (QuizChoiceInput &choice : m_choices)
        choice.clear();
    notify();
}

QString NewQuizSetQuestionsViewModel::guessMimeFromPath(const QString &path)
{
    static const QStringList images{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                    QStringLiteral("gif"), QStringLiteral("webp")};
    static const QStringList audio{QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("ogg"),
                                   QStringLiteral("aac")};
    static const QStringList video{QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("avi"),
                                   QStringLiteral("mkv")};
    const QString extension = extensionOf(path);
    if (images.contains(extension))
        return QStringLiteral("image/") + extension;
    if (audio.contains(extension))
        return QStringLiteral("audio/") + extension;
    if (video.contains(extension))
        return QStringLiteral("video/") + extension;
    return QStringLiteral("application/octet-stream");
}

QString NewQuizSetQuestionsViewModel::mimeTypeFor(const QString &kind, const QString &extension)
{
    const QString ext = extension.toLower();
    if (kind == QLatin1String("audio")) {
        static const QHash<QString, QString> audio{{QStringLiteral("mp3"), QStringLiteral("audio/mpeg")},
                                                   {QStringLiteral("wav"), QStringLiteral("audio/wav")},
                                                   {QStringLiteral("ogg"), QStringLiteral("audio/ogg")},
                                                   {QStringLiteral("m4a"), QStringLiteral("audio/mp4")},
                                                   {QStringLiteral("aac"), QStringLiteral("audio/aac")}};
        return audio.value(ext, QStringLiteral("audio/mpeg"));
    }
    static const QHash<QString, QString> video{{QStringLiteral("mp4"), QStringLiteral("video/mp4")},
                                               {QStringLiteral("mov"), QStringLiteral("video/quicktime")},
                                               {QStringLiteral("avi"), QStringLiteral("video/x-msvideo")},
                                               {QStringLiteral("mkv"), QStringLiteral("video/x-matroska")}};
    return video.value(ext, QStringLiteral("video/mp4"));
}

std::optional<std::pair<QString, QByteArray>> NewQuizSetQuestionsViewModel::compressedCopy(
    const QString &source, const QString &folderPrefix, const QString &fileName) const
{
    // A fresh folder of our own (mode 0700) for each copy: nothing else writes there.
    QTemporaryDir folder(QDir::tempPath() + QLatin1Char('/') + folderPrefix + QStringLiteral("XXXXXX"));
    if (!folder.isValid())
        throw HttpClientError(QStringLiteral("Cannot create a temporary folder: ") + folder.errorString());
    folder.setAutoRemove(false);
    const QString target = folder.filePath(fileName);
    const std::optional<QString> written = ImageCompressor::compressToJpeg(source, target, kImageQuality);
    if (!written)
        return std::nullopt;
    QFile file(*written);
    if (!file.open(QIODevice::ReadOnly))
        throw HttpClientError(QStringLiteral("Cannot read %1: %2").arg(*written, file.errorString()));
    return std::pair{*written, file.readAll()};
}

std::optional<NewQuizSetQuestionsViewModel::Picked> NewQuizSetQuestionsViewModel::readPick(
    const QString &kind, const QString &path, const QString &folderPrefix, const QString &imageName) const
{
    if (kind == QLatin1String("image")) {
        auto copy = compressedCopy(path, folderPrefix, imageName);
        if (!copy)
            throw HttpClientError(QStringLiteral("The picture could not be compressed: ") + path);
        return Picked{std::move(copy->second), std::nullopt, QStringLiteral("image/jpeg"), copy->first, imageName};
    }
    if (kind != QLatin1String("audio") && kind != QLatin1String("video"))
        throw HttpClientError(QStringLiteral("Unknown attachment kind: ") + kind);
    // Only opened, to fail now rather than at the save; its content is read while it is sent.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw HttpClientError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    const QString name = lastSegment(QDir::fromNativeSeparators(path));
    return Picked{{}, path, mimeTypeFor(kind, extensionOf(name)), std::nullopt, name};
}

void NewQuizSetQuestionsViewModel::pickQuestionFile(const QString &kind, const QUrl &file)
{
    const QString path = file.isLocalFile() ? file.toLocalFile() : QString();
    if (path.isEmpty())
        return;
    try {
        const QString name = QStringLiteral("qfile_%1.jpg").arg(QDateTime::currentMSecsSinceEpoch());
        std::optional<Picked> picked = readPick(kind, path, QStringLiteral("quiz_qfile_"), name);
        if (picked->source)
            setQuestionFileFromPath(*picked->source, picked->mimeType, picked->name);
        else
            setQuestionFileFromBytes(std::move(picked->bytes), picked->mimeType, picked->file, picked->name);
    } catch (const std::exception &error) {
        qCWarning(lcAuthoring).noquote() << "pickQuestionFile error:" << errorText(error);
    }
}

void NewQuizSetQuestionsViewModel::pickChoiceFile(int index, const QString &kind, const QUrl &file)
{
    const QString path = file.isLocalFile() ? file.toLocalFile() : QString();
    if (!isValidIndex(index) || path.isEmpty())
        return;
    const QString letter = kLetters[index];
    try {
        const QString name = QStringLiteral("choice_%1_%2.jpg").arg(letter).arg(QDateTime::currentMSecsSinceEpoch());
        std::optional<Picked> picked = readPick(kind, path, QStringLiteral("quiz_choice_"), name);
        if (picked->source)
            setChoiceFileFromPath(index, *picked->source, picked->mimeType, picked->name);
        else
            setChoiceFileFromBytes(index, std::move(picked->bytes), picked->mimeType, picked->file, picked->name);
    } catch (const std::exception &error) {
        qCWarning(lcAuthoring).noquote() << "pickChoiceFile" << letter << "error:" << errorText(error);
    }
}

void NewQuizSetQuestionsViewModel::setQuestionFileFromBytes(QByteArray bytes, QString mimeType,
                                                            std::optional<QString> file, QString name)
{
    qCDebug(lcAuthoring).noquote() << "setQuestionFileFromBytes mime=" << mimeType << "size=" << bytes.size()
                                   << "name=" << name;
    m_questionFileBytes = std::move(bytes);
    m_questionFileSource.reset();
    m_questionFileMimeType = std::move(mimeType);
    m_questionFile = std::move(file);
    m_questionFileName = std::move(name);
    notify();
}

void NewQuizSetQuestionsViewModel::setChoiceFileFromBytes(int index, QByteArray bytes, QString mimeType,
                                                          std::optional<QString> file, QString name)
{
    if (!isValidIndex(index))
        return;
    qCDebug(lcAuthoring).noquote() << "setChoiceFileFromBytes" << kLetters[index] << "mime=" << mimeType
                                   << "size=" << bytes.size();
    m_choices[index].setFile(std::move(bytes), std::move(mimeType), std::move(name), std::move(file));
    notify();
}

void NewQuizSetQuestionsViewModel::setQuestionFileFromPath(QString path, QString mimeType, QString name)
{
    qCDebug(lcAuthoring).noquote() << "setQuestionFileFromPath mime=" << mimeType
                                   << "size=" << QFileInfo(path).size() << "name=" << name;
    m_questionFileBytes.reset();
    m_questionFileSource = std::move(path);
    m_questionFileMimeType = std::move(mimeType);
    m_questionFile.reset();
    m_questionFileName = std::move(name);
    notify();
}

void NewQuizSetQuestionsViewModel::setChoiceFileFromPath(int index, QString path, QString mimeType, QString name)
{
    if (!isValidIndex(index))
        return;
    qCDebug(lcAuthoring).noquote() << "setChoiceFileFromPath" << kLetters[index] << "mime=" << mimeType
                                   << "size=" << QFileInfo(path).size();
    m_choices[index].setSource(std::move(path), std::move(mimeType), std::move(name));
    notify();
}

void NewQuizSetQuestionsViewModel::clearQuestionFile()
{
    // Only ever the editor's own copy; a failure (already gone) changes nothing here.
    if (m_questionFile)
        QFile::remove(*m_questionFile);
    m_questionFile.reset();
    m_questionFileBytes.reset();
    m_questionFileSource.reset();
    m_questionFileMimeType.reset();
    m_questionFileName.reset();
    notify();
}

void NewQuizSetQuestionsViewModel::clearChoiceFile(int index)
{
    if (!isValidIndex(index))
        return;
    m_choices[index].clearFile();
    notify();
}

void NewQuizSetQuestionsViewModel::clearPickedFiles()
{
    for (int i = 0; i < 4; ++i) {
        const QuizChoiceInput &choice = m_choices[i];
        if (!choice.bytes && !choice.file && !choice.source)
            continue;
        // Back to the choice as stored: its text and its file on the server.
        const std::optional<QString> text = choice.text;
        const std::optional<QString> existing = choice.existingPath;
        setChoiceField(i, text, existing);
        m_choices[i].existingPath = existing;
    }
    clearQuestionFile();
}

void NewQuizSetQuestionsViewModel::clearQuestionFormatting()
{
    setQuestionFormatting({});
}

void NewQuizSetQuestionsViewModel::clearOptionalFormatting()
{
    setOptionalFormatting({});
}

QVariantList NewQuizSetQuestionsViewModel::choicesForQml() const
{
    QVariantList list;
    for (int i = 0; i < 4; ++i) {
        const QuizChoiceInput &c = m_choices[i];
        list.append(QVariantMap{
            {QStringLiteral("letter"), kLetters[i]},
            {QStringLiteral("text"), c.text.value_or(QString())},
            {QStringLiteral("hasText"), c.hasText()},
            {QStringLiteral("hasFile"), c.hasFile()},
            {QStringLiteral("hasExistingFile"), c.hasExistingFile()},
            {QStringLiteral("mimeType"), c.mimeType.value_or(QString())},
            {QStringLiteral("fileName"), c.fileName.value_or(QString())},
            {QStringLiteral("existingPath"), c.existingPath.value_or(QString())},
        });
    }
    return list;
}

QByteArray NewQuizSetQuestionsViewModel::attachmentBytes(int slot) const
{
    if (slot == -1)
        return m_questionFileBytes.value_or(QByteArray());
    if (!isValidIndex(slot))
        return {};
    return m_choices[slot].bytes.value_or(QByteArray());
}

QString NewQuizSetQuestionsViewModel::attachmentSource(int slot) const
{
    if (slot == -1)
        return m_questionFileSource.value_or(QString());
    if (!isValidIndex(slot))
        return {};
    return m_choices[slot].source.value_or(QString());
}

// ---- The save -------------------------------------------------------------------------

bool NewQuizSetQuestionsViewModel::validateQuestion(QObject *context) const
{
    QString failure;
    if (!isQuestionReady()) {
        failure = QStringLiteral("Question must have text or a file (or both)");
    } else if (!m_correctAnswer || EditorText::isBlank(*m_correctAnswer)) {
        failure = QStringLiteral("Correct answer is required");
    } else {
        for (int i = 0; i < 4; ++i) {
            const QuizChoiceInput &c = m_choices[i];
            if (!c.hasText() && !c.hasFile() && !c.hasExistingFile()) {
                failure = QStringLiteral("Choice %1 must have text or a file").arg(kLetters[i]);
                break;
            }
        }
    }
    if (failure.isEmpty())
        return true;
    Utils::showErrorBanner(failure, context);
    return false;
}

QCoro::Task<bool> NewQuizSetQuestionsViewModel::addQuestion(QObject *context, qint64 quizSetId)
{
    const QString url = QuizSetEndpoints::questionsList(quizSetId);
    co_return co_await save(context, quizSetId, url, false);
}

QCoro::Task<bool> NewQuizSetQuestionsViewModel::editQuestion(QObject *context, QuizQuestionModel question,
                                                             qint64 quizSetId)
{
    const QString url = QuizSetEndpoints::updateQuestions(quizSetId, question.id);
    co_return co_await save(context, quizSetId, url, true);
}

QCoro::Task<bool> NewQuizSetQuestionsViewModel::save(QObject *context, qint64 quizSetId, QString url, bool isEdit)
{
    if (!validateQuestion(context))
        co_return false;
    QPointer<QObject> screen(context);
    QPointer<NewQuizSetQuestionsViewModel> self(this);
    notify();
    bool saved = false;
    try {
        const Json answer = co_await sendMultipartRequest(quizSetId, url);
        if (!self)
            co_return false;
        Utils::showApiResponse(answer, screen);
        if (isTrue(answer, "success")) {
            clearFields();
            saved = true;
            co_await fetchQuestions(screen, quizSetId);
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
    notify();
    co_return saved;
}

QCoro::Task<Json> NewQuizSetQuestionsViewModel::sendMultipartRequest(qint64 quizSetId, QString url)
{
    // The form is built from the state as it is now; nothing below reads the state again.
    MultipartForm form;
    QStringList logged;
    const auto field = [&](const QString &name, const QString &value) {
        form.addText(name, value);
        logged.append(name + QLatin1Char('=') + value);
    };

    field(QStringLiteral("quiz_set_id"), QString::number(quizSetId));
    // The formatting counts offsets in the text as typed; the text goes trimmed, so the
    // ranges move with it and still cover the characters the author chose.
    const EditorText::Trimmed question = EditorText::trim(m_questionText.value_or(QString()));
    const EditorText::Trimmed passage = EditorText::trim(m_optionalText.value_or(QString()));
    if (!question.text.isEmpty())
        field(QStringLiteral("question"), question.text);
    field(QStringLiteral("correct_answer"), EditorText::trim(m_correctAnswer.value_or(QString())).text.toUpper());
    if (m_questionType && !m_questionType->isEmpty())
        field(QStringLiteral("question_type"), m_questionType->toLower());
    if (!passage.text.isEmpty())
        field(QStringLiteral("optional_text"), passage.text);
    const WordFormattingRanges questionRanges =
        m_questionFormatting.shiftedInto(question.leading, int(question.text.size()));
    const WordFormattingRanges passageRanges =
        m_optionalFormatting.shiftedInto(passage.leading, int(passage.text.size()));
    if (const auto json = questionRanges.toJsonString())
        field(QStringLiteral("question_word_formatting"), *json);
    if (const auto json = passageRanges.toJsonString())
        field(QStringLiteral("optional_word_formatting"), *json);
    for (int i = 0; i < 4; ++i) {
        if (m_choices[i].hasText())
            field(QStringLiteral("choice_%1_text").arg(kLetters[i]), EditorText::trim(*m_choices[i].text).text);
    }

    QStringList parts;
    // A picture goes from memory; audio and video stream from their files.
    const auto filePart = [&](const QString &name, const QString &fileName, const QString &type,
                              const std::optional<QByteArray> &bytes, const std::optional<QString> &source) {
        qint64 length = 0;
        if (source) {
            form.addFile(name, fileName, type.toUtf8(), *source);
            length = QFileInfo(*source).size();
        } else {
            form.addBytes(name, fileName, type.toUtf8(), bytes.value_or(QByteArray()));
            length = bytes ? bytes->size() : 0;
        }
        parts.append(QStringLiteral("%1 => filename=%2, contentType=%3, length=%4")
                         .arg(name, fileName, type)
                         .arg(length));
    };
    // A part without a file name would read as a text field: an empty name counts as none.
    const auto nameOr = [](const std::optional<QString> &name, const QString &fallback) {
        return name && !name->isEmpty() ? *name : fallback;
    };
    if (hasQuestionFile() && m_questionFileMimeType)
        filePart(QStringLiteral("question_file"), nameOr(m_questionFileName, QStringLiteral("question_file")),
                 *m_questionFileMimeType, m_questionFileBytes, m_questionFileSource);
    for (int i = 0; i < 4; ++i) {
        const QuizChoiceInput &c = m_choices[i];
        if (c.hasFile())
            filePart(QStringLiteral("choice_%1_file").arg(kLetters[i]),
                     nameOr(c.fileName, QStringLiteral("choice_") + kLetters[i]), *c.mimeType, c.bytes, c.source);
    }

    qCDebug(lcAuthoring).noquote() << "[POST]" << url;
    qCDebug(lcAuthoring).noquote() << "Fields:" << logged.join(QStringLiteral(", "));
    for (const QString &part : std::as_const(parts))
        qCDebug(lcAuthoring).noquote() << part;

    const std::chrono::milliseconds deadline = Timings::current().questionUpload;
    std::unique_ptr<QHttpMultiPart> body = form.take();
    try {
        const QUrl target = HttpTransport::requestUrl(url);
        HeaderList headers = co_await getAuthHeaders(target);
        const HttpReply reply = co_await HttpTransport::sendMultipart(target, std::move(headers), std::move(body), deadline,
                                                                      ApiReply::kMaxJsonBytes);
        qCDebug(lcAuthoring).noquote() << "Response" << reply.status << ":" << QString::fromUtf8(reply.body);
        co_return ApiReply::uploadAnswer(reply);
    } catch (const std::exception &error) {
        qCWarning(lcAuthoring).noquote() << "Multipart request error:" << errorText(error);
        co_return Json{{"success", false}, {"message", JsonText::toStd(QStringLiteral("Network error: ") + errorText(error))}};
    }
}
