/*
 * Holds one question's editable state in optionals, so an unset text stays distinct from an empty
 * one, and reports changes through the callback given at construction. setFields loads stored
 * values, the setters and picks overlay them, validate checks the outcome, and clearPickedFiles or
 * clearFields take it back. The question's picked attachment has one of two forms: bytes in
 * memory, possibly with the path of a temporary copy, or a source path with no bytes. Choices are
 * addressed by index 0 to 3, and the attachment getters add slot -1 for the question itself.
 */
#include "view_model/authoring/question_draft.h"

#include "model/authoring/editor_text.h"
#include "utils/utils.h"
#include "view_model/authoring/question_media.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QVariantMap>

// Only declared here: the program must define this category exactly once with Q_LOGGING_CATEGORY,
// or it does not link.
Q_DECLARE_LOGGING_CATEGORY(lcAuthoring)

namespace {

// The position is the choice index, so 0 is "A" and 3 is "D"; the log lines, the QML list and the
// validation message all rely on this order.
const std::array<QString, 4> kLetters{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                      QStringLiteral("D")};

} // namespace

QString QuestionDraft::letter(int index)
{
    return isValidIndex(index) ? kLetters[index] : QString();
}

// Text of spaces alone does not count, but a picked attachment makes up for it, whether it is held
// as bytes or as a source path.
bool QuestionDraft::isQuestionReady() const
{
    return (m_questionText && !EditorText::isBlank(*m_questionText)) || hasQuestionFile();
}

// Stores even an empty string as a set value; isQuestionReady does the blank test, so the text
// stays exactly as typed.
void QuestionDraft::setQuestionText(const QString &text)
{
    m_questionText = text;
    notify();
}

void QuestionDraft::setOptionalText(const QString &text)
{
    m_optionalText = text;
    notify();
}

void QuestionDraft::setCorrectAnswer(const QString &letter)
{
    m_correctAnswer = letter;
    notify();
}

void QuestionDraft::setQuestionType(const QString &type)
{
    m_questionType = type;
    notify();
}

void QuestionDraft::setQuestionFormatting(WordFormattingRanges ranges)
{
    m_questionFormatting = std::move(ranges);
    notify();
}

void QuestionDraft::setOptionalFormatting(WordFormattingRanges ranges)
{
    m_optionalFormatting = std::move(ranges);
    notify();
}

void QuestionDraft::setChoiceText(int index, const QString &text)
{
    if (!isValidIndex(index))
        return;
    // Blank input becomes nullopt rather than an empty string; text that is not blank is kept
    // whole, with its outer spaces.
    m_choices[index].text = EditorText::isBlank(text) ? std::nullopt : std::optional<QString>(text);
}

namespace {

// Works on a const reference and returns a new value, so the caller decides where the result goes.
// A kind other than the three gives back an unchanged copy.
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

void QuestionDraft::toggleQuestionFormatting(const QString &kind, int start, int end)
{
    // Stores through the setter so that the toggle notifies once; an unknown kind notifies too,
    // although the ranges stay the same.
    setQuestionFormatting(toggled(m_questionFormatting, kind, start, end));
}

void QuestionDraft::toggleOptionalFormatting(const QString &kind, int start, int end)
{
    setOptionalFormatting(toggled(m_optionalFormatting, kind, start, end));
}

// Replaces texts, formatting and all four choices, then notifies once at the end, so listeners do
// not see a half-loaded question. The question's stored path and its picked attachment are not
// touched here.
void QuestionDraft::setFields(const QuizQuestionModel::Text &question,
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

// Rebuilds one choice from its stored values. It neither checks the index nor notifies: both
// callers loop over 0 to 3 and notify once after the loop.
void QuestionDraft::setChoiceField(int index, const std::optional<QString> &text,
                                                  const std::optional<QString> &path)
{
    QuizChoiceInput &choice = m_choices[index];
    // Must come first, since only the values present are written below; without it a choice with
    // no stored file would keep the previous one's name and content type.
    choice.clear();
    if (text && !text->isEmpty())
        choice.text = text;
    if (path && !path->isEmpty()) {
        // The name and content type are derived from the path, as only the path is given; a path
        // with the extension "png" yields "image/png".
        choice.existingPath = path;
        choice.fileName = QuestionMedia::fileNameOf(*path);
        choice.mimeType = QuestionMedia::guessMimeFromPath(*path);
    }
}

void QuestionDraft::setExistingQuestionFilePath(const std::optional<QString> &path)
{
    m_existingQuestionFilePath = path;
    notify();
}

void QuestionDraft::setChoiceExistingPath(int index, const std::optional<QString> &path)
{
    if (!isValidIndex(index))
        return;
    // Changes the path alone; the choice's file name and content type stay as they were.
    m_choices[index].existingPath = path;
    notify();
}

void QuestionDraft::clearFields()
{
    m_questionText.reset();
    m_correctAnswer.reset();
    m_questionType.reset();
    m_optionalText.reset();
    m_existingQuestionFilePath.reset();
    m_questionFormatting = {};
    m_optionalFormatting = {};
    // This already notifies, while the choices still hold their old values; the notification at
    // the end is the one after which everything is empty.
    clearQuestionFile();
    for (QuizChoiceInput &choice : m_choices)
        choice.clear();
    notify();
}

void QuestionDraft::setQuestionFileFromBytes(QByteArray bytes, QString mimeType,
                                                            std::optional<QString> file, QString name)
{
    // Logged before the moves below, which may leave the arguments empty.
    qCDebug(lcAuthoring).noquote() << "setQuestionFileFromBytes mime=" << mimeType << "size=" << bytes.size()
                                   << "name=" << name;
    m_questionFileBytes = std::move(bytes);
    // Bytes and source exclude each other: setting one form drops the other, so attachmentBytes
    // and attachmentSource do not both answer for the question.
    m_questionFileSource.reset();
    m_questionFileMimeType = std::move(mimeType);
    m_questionFile = std::move(file);
    m_questionFileName = std::move(name);
    notify();
}

void QuestionDraft::setChoiceFileFromBytes(int index, QByteArray bytes, QString mimeType,
                                                          std::optional<QString> file, QString name)
{
    if (!isValidIndex(index))
        return;
    qCDebug(lcAuthoring).noquote() << "setChoiceFileFromBytes" << kLetters[index] << "mime=" << mimeType
                                   << "size=" << bytes.size();
    m_choices[index].setFile(std::move(bytes), std::move(mimeType), std::move(name), std::move(file));
    notify();
}

void QuestionDraft::setQuestionFileFromPath(QString path, QString mimeType, QString name)
{
    // The size is looked up on disk, while path still holds its value, because the content itself
    // is not loaded.
    qCDebug(lcAuthoring).noquote() << "setQuestionFileFromPath mime=" << mimeType
                                   << "size=" << QFileInfo(path).size() << "name=" << name;
    m_questionFileBytes.reset();
    m_questionFileSource = std::move(path);
    m_questionFileMimeType = std::move(mimeType);
    // No temporary copy belongs to this form. With the path unset, clearQuestionFile has nothing
    // to delete and the file the user picked stays on disk.
    m_questionFile.reset();
    m_questionFileName = std::move(name);
    notify();
}

void QuestionDraft::setChoiceFileFromPath(int index, QString path, QString mimeType, QString name)
{
    if (!isValidIndex(index))
        return;
    qCDebug(lcAuthoring).noquote() << "setChoiceFileFromPath" << kLetters[index] << "mime=" << mimeType
                                   << "size=" << QFileInfo(path).size();
    m_choices[index].setSource(std::move(path), std::move(mimeType), std::move(name));
    notify();
}

void QuestionDraft::clearQuestionFile()
{
    // Only ever the editor's own copy; a failure (already gone) changes nothing here.
    if (m_questionFile)
        QFile::remove(*m_questionFile);
    // Reset only after the removal above, which needs the path.
    m_questionFile.reset();
    m_questionFileBytes.reset();
    m_questionFileSource.reset();
    m_questionFileMimeType.reset();
    m_questionFileName.reset();
    notify();
}

void QuestionDraft::clearChoiceFile(int index)
{
    if (!isValidIndex(index))
        return;
    m_choices[index].clearFile();
    notify();
}

void QuestionDraft::clearPickedFiles()
{
    for (int i = 0; i < 4; ++i) {
        const QuizChoiceInput &choice = m_choices[i];
        // A choice without a new attachment is skipped and keeps its fields untouched.
        if (!choice.bytes && !choice.file && !choice.source)
            continue;
        // Back to the choice as stored: its text and its file on the server.
        const std::optional<QString> text = choice.text;
        const std::optional<QString> existing = choice.existingPath;
        // Both arguments are copies on purpose: setChoiceField takes references and clears the
        // choice before reading them, so passing the choice's own members would lose the values.
        setChoiceField(i, text, existing);
        // setChoiceField ignores an empty path, so this puts back a path that was set but empty,
        // leaving the field just as it was before.
        m_choices[i].existingPath = existing;
    }
    // Comes last because its notification also covers the choices reset above, which do not notify
    // themselves.
    clearQuestionFile();
}

// Builds a snapshot of four maps in the order A to D. Unset optionals become empty strings, so the
// has... flags are what tells the screen whether a value exists.
QVariantList QuestionDraft::choicesForQml() const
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

// Slot -1 is the question and 0 to 3 are the choices; any other slot, such as 4, gives an empty
// array, the same answer as for no bytes.
QByteArray QuestionDraft::attachmentBytes(int slot) const
{
    if (slot == -1)
        return m_questionFileBytes.value_or(QByteArray());
    if (!isValidIndex(slot))
        return {};
    return m_choices[slot].bytes.value_or(QByteArray());
}

QString QuestionDraft::attachmentSource(int slot) const
{
    if (slot == -1)
        return m_questionFileSource.value_or(QString());
    if (!isValidIndex(slot))
        return {};
    return m_choices[slot].source.value_or(QString());
}

// Reports only the first failure, in the order question, correct answer, choices A to D. If B and
// D are both empty, the banner names B alone.
bool QuestionDraft::validate(QObject *context) const
{
    QString failure;
    if (!isQuestionReady()) {
        failure = QStringLiteral("Question must have text or a file (or both)");
    } else if (!m_correctAnswer || EditorText::isBlank(*m_correctAnswer)) {
        failure = QStringLiteral("Correct answer is required");
    } else {
        for (int i = 0; i < 4; ++i) {
            const QuizChoiceInput &c = m_choices[i];
            // A file already stored is enough here, so an edited question need not have its choice
            // files picked again.
            if (!c.hasText() && !c.hasFile() && !c.hasExistingFile()) {
                failure = QStringLiteral("Choice %1 must have text or a file").arg(kLetters[i]);
                break;
            }
        }
    }
    // An empty message means success, so each failing branch must set a text.
    if (failure.isEmpty())
        return true;
    Utils::showErrorBanner(failure, context);
    return false;
}

