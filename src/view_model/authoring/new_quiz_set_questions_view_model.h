#pragma once

#include "data/json.h"
#include "model/authoring/quiz_choice_input.h"
#include "model/authoring/quiz_question_model.h"
#include "model/authoring/word_formatting_ranges.h"
#include "view_model/authoring/question_draft.h"
#include "view_model/authoring/question_media.h"
#include "view_model/authoring/question_upload.h"
#include "view_model/authoring/quiz_question_list.h"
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

// The questions of one quiz set, page by page, and the question editor, as the screens see
// them: the list (QuizQuestionList), the question being written with its choices and
// formatting (QuestionDraft), the picking of its media (QuestionMedia) and the one multipart
// upload that adds or edits a question (QuestionUpload). One instance serves the whole
// application; answers of a load that a newer load has superseded are dropped.
class NewQuizSetQuestionsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isFetchingMore READ isFetchingMore NOTIFY changed)
    Q_PROPERTY(qint64 currentPage READ currentPage NOTIFY changed)
    Q_PROPERTY(qint64 lastPage READ lastPage NOTIFY changed)
    // A JavaScript number to QML (exact to 2^53), which 6.4's QML tools can read; qint64 in C++.
    Q_PROPERTY(double totalQuestions READ totalQuestions NOTIFY changed)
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
    static constexpr int kPageSize = QuizQuestionList::kPageSize;
    static constexpr int kImageQuality = QuestionMedia::kImageQuality;

    explicit NewQuizSetQuestionsViewModel(QObject *parent = nullptr);
    ~NewQuizSetQuestionsViewModel() override;

    // The list. Each completes once its banners and notifications are done and never throws;
    // banners go to the context while it lives.
    QCoro::Task<> fetchQuestions(QObject *context, qint64 quizSetId) { return m_list.fetch(context, quizSetId); }
    QCoro::Task<> fetchNextPage(QObject *context, qint64 quizSetId) { return m_list.fetchNext(context, quizSetId); }
    QCoro::Task<> deleteQuestion(QObject *context, QuizQuestionModel question, qint64 quizSetId)
    {
        return m_list.remove(context, std::move(question), quizSetId);
    }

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
                   const std::array<QuizQuestionModel::Text, 4> &choiceFiles)
    {
        m_draft.setFields(question, questionType, correctAnswer, optionalText, questionWordFormatting,
                          optionalWordFormatting, choiceTexts, choiceFiles);
    }
    Q_INVOKABLE void clearFields() { m_draft.clearFields(); }
    void setExistingQuestionFilePath(const std::optional<QString> &path) { m_draft.setExistingQuestionFilePath(path); }
    void setChoiceExistingPath(int index, const std::optional<QString> &path) { m_draft.setChoiceExistingPath(index, path); }

    // Attachments. kind is "image", "audio" or "video"; file is what the file dialog chose
    // (empty when it was cancelled). A picture is re-encoded as JPEG into a temporary copy
    // of our own; audio and video stay where they are and are read from there when the
    // question is sent, however large. Failures are logged and keep the previous attachment.
    Q_INVOKABLE void pickQuestionFile(const QString &kind, const QUrl &file);
    Q_INVOKABLE void pickChoiceFile(int index, const QString &kind, const QUrl &file);
    void setQuestionFileFromBytes(QByteArray bytes, QString mimeType, std::optional<QString> file, QString name)
    {
        m_draft.setQuestionFileFromBytes(std::move(bytes), std::move(mimeType), std::move(file), std::move(name));
    }
    void setChoiceFileFromBytes(int index, QByteArray bytes, QString mimeType, std::optional<QString> file,
                                QString name)
    {
        m_draft.setChoiceFileFromBytes(index, std::move(bytes), std::move(mimeType), std::move(file), std::move(name));
    }
    void setQuestionFileFromPath(QString path, QString mimeType, QString name)
    {
        m_draft.setQuestionFileFromPath(std::move(path), std::move(mimeType), std::move(name));
    }
    void setChoiceFileFromPath(int index, QString path, QString mimeType, QString name)
    {
        m_draft.setChoiceFileFromPath(index, std::move(path), std::move(mimeType), std::move(name));
    }
    Q_INVOKABLE void clearQuestionFile() { m_draft.clearQuestionFile(); }
    Q_INVOKABLE void clearChoiceFile(int index) { m_draft.clearChoiceFile(index); }
    // Forgets every newly picked attachment of the question and its choices (deleting the
    // temporary copies); texts and stored files stay. A closed editor holds no picked file
    // that the next question could carry away.
    Q_INVOKABLE void clearPickedFiles() { m_draft.clearPickedFiles(); }
    Q_INVOKABLE void clearQuestionFormatting() { m_draft.setQuestionFormatting({}); }
    Q_INVOKABLE void clearOptionalFormatting() { m_draft.setOptionalFormatting({}); }

    // The formatter's toggles: kind is "bold", "underline" or "italic".
    Q_INVOKABLE void toggleQuestionFormatting(const QString &kind, int start, int end)
    {
        m_draft.toggleQuestionFormatting(kind, start, end);
    }
    Q_INVOKABLE void toggleOptionalFormatting(const QString &kind, int start, int end)
    {
        m_draft.toggleOptionalFormatting(kind, start, end);
    }

    // A choice's text as typed; blank text is stored as none. Does not notify: typing in a
    // choice does not rebuild the editor.
    Q_INVOKABLE void setChoiceText(int index, const QString &text) { m_draft.setChoiceText(index, text); }

    // The bytes of the new attachment of the question (-1) or a choice, empty when none or
    // when it is sent from its path.
    [[nodiscard]] QByteArray attachmentBytes(int slot) const { return m_draft.attachmentBytes(slot); }
    // The path of a new attachment sent from where it lies, empty when none.
    [[nodiscard]] QString attachmentSource(int slot) const { return m_draft.attachmentSource(slot); }

    // List state.
    [[nodiscard]] bool isLoading() const { return m_list.isLoading(); }
    [[nodiscard]] bool isFetchingMore() const { return m_list.isFetchingMore(); }
    [[nodiscard]] qint64 currentPage() const { return m_list.currentPage(); }
    [[nodiscard]] qint64 lastPage() const { return m_list.lastPage(); }
    [[nodiscard]] qint64 totalQuestions() const { return m_list.total(); }
    [[nodiscard]] bool hasMorePages() const { return m_list.hasMorePages(); }
    // A next page failed a moment ago: scrolling waits before asking for it again.
    [[nodiscard]] bool isNextPagePaused() const { return m_list.isNextPagePaused(); }
    [[nodiscard]] const QList<QuizQuestionModel> &questions() const { return m_list.questions(); }
    [[nodiscard]] PagedListModel *questionList() const { return m_list.model(); }
    // The quiz set whose questions the list holds (or is loading).
    [[nodiscard]] std::optional<qint64> listedQuizSetId() const { return m_list.listedQuizSetId(); }

    // Editor state.
    [[nodiscard]] const QuestionDraft &draft() const { return m_draft; }
    [[nodiscard]] const std::optional<QString> &questionText() const { return m_draft.questionText(); }
    [[nodiscard]] const std::optional<QString> &correctAnswer() const { return m_draft.correctAnswer(); }
    [[nodiscard]] const std::optional<QString> &questionType() const { return m_draft.questionType(); }
    [[nodiscard]] const std::optional<QString> &optionalText() const { return m_draft.optionalText(); }
    [[nodiscard]] const std::optional<QString> &existingQuestionFilePath() const
    {
        return m_draft.existingQuestionFilePath();
    }
    [[nodiscard]] const std::optional<QString> &questionFile() const { return m_draft.questionFile(); }
    [[nodiscard]] const std::optional<QByteArray> &questionFileBytes() const { return m_draft.questionFileBytes(); }
    [[nodiscard]] const std::optional<QString> &questionFileSource() const { return m_draft.questionFileSource(); }
    // A newly picked attachment of the question, held in memory or sent from its path.
    [[nodiscard]] bool hasQuestionFile() const { return m_draft.hasQuestionFile(); }
    [[nodiscard]] const std::optional<QString> &questionFileMimeType() const { return m_draft.questionFileMimeType(); }
    [[nodiscard]] const std::optional<QString> &questionFileName() const { return m_draft.questionFileName(); }
    [[nodiscard]] WordFormattingRanges questionFormatting() const { return m_draft.questionFormatting(); }
    [[nodiscard]] WordFormattingRanges optionalFormatting() const { return m_draft.optionalFormatting(); }
    [[nodiscard]] const std::array<QuizChoiceInput, 4> &choices() const { return m_draft.choices(); }
    [[nodiscard]] bool isQuestionReady() const { return m_draft.isQuestionReady(); }

    void setQuestionText(const QString &text) { m_draft.setQuestionText(text); }
    void setOptionalText(const QString &text) { m_draft.setOptionalText(text); }
    void setCorrectAnswer(const QString &letter) { m_draft.setCorrectAnswer(letter); }
    void setQuestionType(const QString &type) { m_draft.setQuestionType(type); }
    void setQuestionFormatting(WordFormattingRanges ranges) { m_draft.setQuestionFormatting(std::move(ranges)); }
    void setOptionalFormatting(WordFormattingRanges ranges) { m_draft.setOptionalFormatting(std::move(ranges)); }

    // Content types: of a stored file by its path (for its preview only), of a picked audio
    // or video file by its extension.
    [[nodiscard]] static QString guessMimeFromPath(const QString &path) { return QuestionMedia::guessMimeFromPath(path); }
    [[nodiscard]] static QString mimeTypeFor(const QString &kind, const QString &extension)
    {
        return QuestionMedia::mimeTypeFor(kind, extension);
    }

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] QString questionTextValue() const { return questionText().value_or(QString()); }
    [[nodiscard]] QString optionalTextValue() const { return optionalText().value_or(QString()); }
    [[nodiscard]] QString correctAnswerValue() const { return correctAnswer().value_or(QString()); }
    [[nodiscard]] QString questionTypeValue() const { return questionType().value_or(QString()); }
    [[nodiscard]] QString existingQuestionFilePathValue() const { return existingQuestionFilePath().value_or(QString()); }
    [[nodiscard]] bool hasQuestionFileBytes() const { return hasQuestionFile(); }
    [[nodiscard]] QString questionFileNameValue() const { return questionFileName().value_or(QString()); }
    [[nodiscard]] QString questionFileMimeTypeValue() const { return questionFileMimeType().value_or(QString()); }
    [[nodiscard]] QVariantList choicesForQml() const { return m_draft.choicesForQml(); }

    QCoro::Task<bool> save(QObject *context, qint64 quizSetId, QString url, bool isEdit);

    // Declared first: the draft tells the screens through the list's notification.
    QuizQuestionList m_list;
    QuestionDraft m_draft;
};
