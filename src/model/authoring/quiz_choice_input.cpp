#include "model/authoring/quiz_choice_input.h"

#include "model/authoring/editor_text.h"

#include <QFile>

bool QuizChoiceInput::hasText() const
{
    return text && !EditorText::isBlank(*text);
}

void QuizChoiceInput::setFile(QByteArray newBytes, QString newMimeType, std::optional<QString> newFileName,
                              std::optional<QString> newFile)
{
    bytes = std::move(newBytes);
    source.reset();
    mimeType = std::move(newMimeType);
    fileName = std::move(newFileName);
    file = std::move(newFile);
}

void QuizChoiceInput::setSource(QString path, QString newMimeType, QString newFileName)
{
    bytes.reset();
    file.reset();
    source = std::move(path);
    mimeType = std::move(newMimeType);
    fileName = std::move(newFileName);
}

void QuizChoiceInput::clearFile()
{
    existingPath.reset();
    clearFileInternal();
}

void QuizChoiceInput::clear()
{
    text.reset();
    existingPath.reset();
    clearFileInternal();
}

void QuizChoiceInput::clearFileInternal()
{
    // Only ever the editor's own copy; a failure (already gone) changes nothing here.
    if (file)
        QFile::remove(*file);
    file.reset();
    bytes.reset();
    source.reset();
    mimeType.reset();
    fileName.reset();
}

QString QuizChoiceInput::toString() const
{
    const auto shown = [](const std::optional<QString> &value) { return value ? *value : QStringLiteral("null"); };
    return QStringLiteral("QuizChoiceInput(text: %1, hasFile: %2, mimeType: %3, fileName: %4)")
        .arg(shown(text), hasFile() ? QStringLiteral("true") : QStringLiteral("false"), shown(mimeType),
             shown(fileName));
}
