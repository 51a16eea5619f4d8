#pragma once

#include "data/json.h"
#include "data/network/network_api_service.h"
#include "model/authoring/quiz_choice_input.h"
#include "model/authoring/quiz_question_model.h"
#include "model/authoring/word_formatting_ranges.h"
#include "view_model/paged_list_model.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <array>
#include <optional>

// The questions of one quiz set, page by page, and the question editor: its texts,
// formatting, correct answer, type and media for the question and its four choices, the
// checks before a save and the one multipart upload that adds or edits a question.
// One instance serves the whole application; answers of a load that a newer load has
// superseded are dropped.
class NewQuizSetQuestionsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isFetchingMore READ isFetchingMore NOTIFY changed)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY changed)
    Q_PROPERTY(int lastPage READ lastPage NOTIFY changed)
    Q_PROPERTY(int totalQuestions READ totalQuestions NOTIFY changed)
    Q_PROPERTY(bool hasMorePages READ hasMorePages NOTIFY changed)
    Q_PROPERTY(PagedListModel *questions READ questionList CONSTANT)

    Q_PROPERTY(QString questionText READ questionTextValue WRITE setQuestionText NOTIFY changed)
    Q_PROPERTY(QString optionalText READ optionalTextValue WRITE setOptionalText NOTIFY changed)
    Q_PROPERTY(QString correctAnswer READ correctAnswerValue WRITE setCorrectAnswer NOTIFY changed)
    Q_PROPERTY(QString questionType READ questionTypeValue WRITE setQuestionType NOTIFY changed)
    Q_PROPERTY(QString existingQuestionFilePath READ existingQuestionFilePathValue NOTIFY changed)
    Q_PROPERTY(bool hasQuestionFileBytes READ hasQuestionFileBytes NOTIFY changed)
    Q_PROPERTY(QString questionFileName READ questionFileNameValue NOTIFY changed)
    Q_PROPERTY(QString questionFileMimeType READ questionFileMimeTypeValue NOTIFY changed)
    Q_PROPERTY(WordFormattingRanges questionFormatting READ questionFormatting NOTIFY changed)
    Q_PROPERTY(WordFormattingRanges optionalFormatting READ optionalFormatting NOTIFY changed)
    Q_PROPERTY(QVariantList choices READ choicesForQml NOTIFY changed)
    Q_PROPERTY(bool questionReady READ isQuestionReady NOTIFY changed)

public:
    static constexpr int kPageSize = 8;
    static constexpr int kImageQuality = 85;

    explicit NewQuizSetQuestionsViewModel(QObject *parent = nullptr);
    ~NewQuizSetQuestionsViewModel() override;

    // The list. Each completes once its banners and notifications are done and never throws;
    // banners go to the context while it lives.
    QCoro::Task<> fetchQuestions(QObject *context, qint64 quizSetId);
    QCoro::Task<> fetchNextPage(QObject *context, qint64 quizSetId);
    QCoro::Task<> deleteQuestion(QObject *context, QuizQuestionModel question, qint64 quizSetId);

    // The save: true only when the backend's answer says "success": true.
    QCoro::Task<bool> addQuestion(QObject *context, qint64 quizSetId);
    QCoro::Task<bool> editQuestion(QObject *context, QuizQuestionModel question, qint64 quizSetId);

    // QML entry points over the list coroutines.
    Q_INVOKABLE void loadQuestions(QObject *context, qint64 quizSetId);
    Q_INVOKABLE void loadNextPage(QObject *context, qint64 quizSetId);

    // Loads a stored question into the editor: texts as given, formatting parsed from its
    // JSON texts, each choice's text and stored file. The question's own stored file is
    // set apart with setExistingQuestionFilePath.
    void setFields(const QuizQuestionModel::Text &question, const QuizQuestionModel::Text &questionType,
                   const QuizQuestionModel::Text &correctAnswer, const QuizQuestionModel::Text &optionalText,
                   const QuizQuestionModel::Text &questionWordFormatting,
                   const QuizQuestionModel::Text &optionalWordFormatting,
                   const std::array<QuizQuestionModel::Text, 4> &choiceTexts,
                   const std::array<QuizQuestionModel::Text, 4> &choiceFiles);
    Q_INVOKABLE void clearFields();
    void setExistingQuestionFilePath(const std::optional<QString> &path);
    void setChoiceExistingPath(int index, const std::optional<QString> &path);

    // Attachments. kind is "image", "audio" or "video"; file is what the file dialog chose
    // (empty when it was cancelled). A picture is re-encoded as JPEG into a temporary copy
    // of our own; audio and video stay where they are and are read from there when the
    // question is sent, however large. Failures are logged and keep the previous attachment.
    Q_INVOKABLE void pickQuestionFile(const QString &kind, const QUrl &file);
    Q_INVOKABLE void pickChoiceFile(int index, const QString &kind, const QUrl &file);
    void setQuestionFileFromBytes(QByteArray bytes, QString mimeType, std::optional<QString> file, QString name);
    void setChoiceFileFromBytes(int index, QByteArray bytes, QString mimeType, std::optional<QString> file,
                                QString name);
    void setQuestionFileFromPath(QString path, QString mimeType, QString name);
    void setChoiceFileFromPath(int index, QString path, QString mimeType, QString name);
    Q_INVOKABLE void clearQuestionFile();
    Q_INVOKABLE void clearChoiceFile(int index);
    // Forgets every newly picked attachment of the question and its choices (deleting the
    // temporary copies); texts and stored files stay. A closed editor holds no picked file
    // that the next question could carry away.
    Q_INVOKABLE void clearPickedFiles();
    Q_INVOKABLE void clearQuestionFormatting();
    Q_INVOKABLE void clearOptionalFormatting();

    // The formatter's toggles: kind is "bold", "underline" or "italic".
    Q_INVOKABLE void toggleQuestionFormatting(const QString &kind, int start, int end);
    Q_INVOKABLE void toggleOptionalFormatting(const QString &kind, int start, int end);

    // A choice's text as typed; blank text is stored as none. Does not notify: typing in a
    // choice does not rebuild the editor.
    Q_INVOKABLE void setChoiceText(int index, const QString &text);

    // The bytes of the new attachment of the question (-1) or a choice, empty when none or
    // when it is sent from its path.
    [[nodiscard]] QByteArray attachmentBytes(int slot) const;
    // The path of a new attachment sent from where it lies, empty when none.
    [[nodiscard]] QString attachmentSource(int slot) const;

    // List state.
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] bool isFetchingMore() const { return m_isFetchingMore; }
    [[nodiscard]] int currentPage() const { return m_currentPage; }
    [[nodiscard]] int lastPage() const { return m_lastPage; }
    [[nodiscard]] int totalQuestions() const { return m_totalQuestions; }
    [[nodiscard]] bool hasMorePages() const { return m_currentPage < m_lastPage; }
    [[nodiscard]] const QList<QuizQuestionModel> &questions() const { return m_questions->records(); }
    [[nodiscard]] PagedListModel *questionList() const { return m_questions; }
    // The quiz set whose questions the list holds (or is loading).
    [[nodiscard]] std::optional<qint64> listedQuizSetId() const { return m_listedQuizSetId; }

    // Editor state.
    [[nodiscard]] const std::optional<QString> &questionText() const { return m_questionText; }
    [[nodiscard]] const std::optional<QString> &correctAnswer() const { return m_correctAnswer; }
    [[nodiscard]] const std::optional<QString> &questionType() const { return m_questionType; }
    [[nodiscard]] const std::optional<QString> &optionalText() const { return m_optionalText; }
    [[nodiscard]] const std::optional<QString> &existingQuestionFilePath() const { return m_existingQuestionFilePath; }
    [[nodiscard]] const std::optional<QString> &questionFile() const { return m_questionFile; }
    [[nodiscard]] const std::optional<QByteArray> &questionFileBytes() const { return m_questionFileBytes; }
    [[nodiscard]] const std::optional<QString> &questionFileSource() const { return m_questionFileSource; }
    // A newly picked attachment of the question, held in memory or sent from its path.
    [[nodiscard]] bool hasQuestionFile() const { return m_questionFileBytes || m_questionFileSource; }
    [[nodiscard]] const std::optional<QString> &questionFileMimeType() const { return m_questionFileMimeType; }
    [[nodiscard]] const std::optional<QString> &questionFileName() const { return m_questionFileName; }
    [[nodiscard]] WordFormattingRanges questionFormatting() const { return m_questionFormatting; }
    [[nodiscard]] WordFormattingRanges optionalFormatting() const { return m_optionalFormatting; }
    [[nodiscard]] const std::array<QuizChoiceInput, 4> &choices() const { return m_choices; }
    [[nodiscard]] bool isQuestionReady() const;

    void setQuestionText(const QString &text);
    void setOptionalText(const QString &text);
    void setCorrectAnswer(const QString &letter);
    void setQuestionType(const QString &type);
    void setQuestionFormatting(WordFormattingRanges ranges);
    void setOptionalFormatting(WordFormattingRanges ranges);

    // Content types: of a stored file by its path (for its preview only), of a picked audio
    // or video file by its extension.
    [[nodiscard]] static QString guessMimeFromPath(const QString &path);
    [[nodiscard]] static QString mimeTypeFor(const QString &kind, const QString &extension);

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] QString questionTextValue() const { return m_questionText.value_or(QString()); }
    [[nodiscard]] QString optionalTextValue() const { return m_optionalText.value_or(QString()); }
    [[nodiscard]] QString correctAnswerValue() const { return m_correctAnswer.value_or(QString()); }
    [[nodiscard]] QString questionTypeValue() const { return m_questionType.value_or(QString()); }
    [[nodiscard]] QString existingQuestionFilePathValue() const { return m_existingQuestionFilePath.value_or(QString()); }
    [[nodiscard]] bool hasQuestionFileBytes() const { return hasQuestionFile(); }
    [[nodiscard]] QString questionFileNameValue() const { return m_questionFileName.value_or(QString()); }
    [[nodiscard]] QString questionFileMimeTypeValue() const { return m_questionFileMimeType.value_or(QString()); }
    [[nodiscard]] QVariantList choicesForQml() const;

    [[nodiscard]] static QString buildUrl(qint64 quizSetId, int page);
    void parsePagination(const Json &answer);
    [[nodiscard]] QList<QuizQuestionModel> parseQuestions(const Json &answer) const;
    void setChoiceField(int index, const std::optional<QString> &text, const std::optional<QString> &path);
    [[nodiscard]] bool validateQuestion(QObject *context) const;
    QCoro::Task<bool> save(QObject *context, qint64 quizSetId, QString url, bool isEdit);
    QCoro::Task<Json> sendMultipartRequest(qint64 quizSetId, QString url);
    // The temporary copy of a picked picture, or nothing when it could not be made.
    [[nodiscard]] std::optional<std::pair<QString, QByteArray>> compressedCopy(const QString &source,
                                                                               const QString &folderPrefix,
                                                                               const QString &fileName) const;
    // The attachment of a pick, or nothing (logged) when it failed.
    struct Picked
    {
        QByteArray bytes;
        // Set instead of the bytes for audio and video.
        std::optional<QString> source;
        QString mimeType;
        std::optional<QString> file;
        QString name;
    };
    [[nodiscard]] std::optional<Picked> readPick(const QString &kind, const QString &path, const QString &folderPrefix,
                                                 const QString &imageName) const;
    void notify();

    NetworkApiService m_api;
    RecordListModel<QuizQuestionModel> *m_questions = nullptr;
    bool m_isLoading = false;
    bool m_isFetchingMore = false;
    int m_currentPage = 1;
    int m_lastPage = 1;
    int m_totalQuestions = 0;
    // Bumped by every page-1 load: a page whose load began under an older value is stale.
    quint64 m_generation = 0;
    std::optional<qint64> m_listedQuizSetId;

    std::optional<QString> m_questionText;
    std::optional<QString> m_correctAnswer;
    std::optional<QString> m_questionType;
    std::optional<QString> m_optionalText;
    WordFormattingRanges m_questionFormatting;
    WordFormattingRanges m_optionalFormatting;
    std::optional<QString> m_existingQuestionFilePath;
    std::optional<QString> m_questionFile;
    std::optional<QByteArray> m_questionFileBytes;
    std::optional<QString> m_questionFileSource;
    std::optional<QString> m_questionFileMimeType;
    std::optional<QString> m_questionFileName;
    std::array<QuizChoiceInput, 4> m_choices;
};
