#pragma once

#include "model/authoring/quiz_choice_input.h"
#include "model/authoring/quiz_question_model.h"
#include "model/authoring/word_formatting_ranges.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <array>
#include <functional>
#include <optional>

// The question being written in the editor: its texts and their formatting, the correct
// answer and type, the four choices, the newly picked attachment of the question and the
// file it already has on the server, and the checks before it is sent. Every change but a
// choice's typed text tells the owner through notify.
class QuestionDraft
{
public:
    static constexpr int kChoiceCount = 4;

    explicit QuestionDraft(std::function<void()> notify)
        : m_notify(std::move(notify))
    {
    }

    [[nodiscard]] static bool isValidIndex(int index) { return index >= 0 && index < kChoiceCount; }
    // "A" to "D" for a valid index.
    [[nodiscard]] static QString letter(int index);

    // Loads a stored question: texts as given, formatting parsed from its JSON texts, each
    // choice's text and stored file.
    void setFields(const QuizQuestionModel::Text &question, const QuizQuestionModel::Text &questionType,
                   const QuizQuestionModel::Text &correctAnswer, const QuizQuestionModel::Text &optionalText,
                   const QuizQuestionModel::Text &questionWordFormatting,
                   const QuizQuestionModel::Text &optionalWordFormatting,
                   const std::array<QuizQuestionModel::Text, 4> &choiceTexts,
                   const std::array<QuizQuestionModel::Text, 4> &choiceFiles);
    void clearFields();
    void setExistingQuestionFilePath(const std::optional<QString> &path);
    void setChoiceExistingPath(int index, const std::optional<QString> &path);

    void setQuestionText(const QString &text);
    void setOptionalText(const QString &text);
    void setCorrectAnswer(const QString &letter);
    void setQuestionType(const QString &type);
    void setQuestionFormatting(WordFormattingRanges ranges);
    void setOptionalFormatting(WordFormattingRanges ranges);
    // kind is "bold", "underline" or "italic".
    void toggleQuestionFormatting(const QString &kind, int start, int end);
    void toggleOptionalFormatting(const QString &kind, int start, int end);
    // Blank text is stored as none. Does not notify.
    void setChoiceText(int index, const QString &text);

    void setQuestionFileFromBytes(QByteArray bytes, QString mimeType, std::optional<QString> file, QString name);
    void setChoiceFileFromBytes(int index, QByteArray bytes, QString mimeType, std::optional<QString> file,
                                QString name);
    void setQuestionFileFromPath(QString path, QString mimeType, QString name);
    void setChoiceFileFromPath(int index, QString path, QString mimeType, QString name);
    void clearQuestionFile();
    void clearChoiceFile(int index);
    // Forgets every newly picked attachment (deleting the temporary copies); texts and
    // stored files stay.
    void clearPickedFiles();

    // Shows why the question cannot be sent on the context; true when it can.
    [[nodiscard]] bool validate(QObject *context) const;

    [[nodiscard]] QByteArray attachmentBytes(int slot) const;
    [[nodiscard]] QString attachmentSource(int slot) const;
    [[nodiscard]] QVariantList choicesForQml() const;

    [[nodiscard]] const std::optional<QString> &questionText() const { return m_questionText; }
    [[nodiscard]] const std::optional<QString> &correctAnswer() const { return m_correctAnswer; }
    [[nodiscard]] const std::optional<QString> &questionType() const { return m_questionType; }
    [[nodiscard]] const std::optional<QString> &optionalText() const { return m_optionalText; }
    [[nodiscard]] const std::optional<QString> &existingQuestionFilePath() const { return m_existingQuestionFilePath; }
    [[nodiscard]] const std::optional<QString> &questionFile() const { return m_questionFile; }
    [[nodiscard]] const std::optional<QByteArray> &questionFileBytes() const { return m_questionFileBytes; }
    [[nodiscard]] const std::optional<QString> &questionFileSource() const { return m_questionFileSource; }
    [[nodiscard]] bool hasQuestionFile() const { return m_questionFileBytes || m_questionFileSource; }
    [[nodiscard]] const std::optional<QString> &questionFileMimeType() const { return m_questionFileMimeType; }
    [[nodiscard]] const std::optional<QString> &questionFileName() const { return m_questionFileName; }
    [[nodiscard]] const WordFormattingRanges &questionFormatting() const { return m_questionFormatting; }
    [[nodiscard]] const WordFormattingRanges &optionalFormatting() const { return m_optionalFormatting; }
    [[nodiscard]] const std::array<QuizChoiceInput, 4> &choices() const { return m_choices; }
    [[nodiscard]] bool isQuestionReady() const;

private:
    void setChoiceField(int index, const std::optional<QString> &text, const std::optional<QString> &path);
    void notify() const { m_notify(); }

    std::function<void()> m_notify;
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
