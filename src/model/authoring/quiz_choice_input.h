#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The editor's state of one answer choice: its text, a newly picked attachment (a picture
// held in memory with the editor's own temporary copy, or a picked audio or video file read
// from where it lies when the question is sent), and the file it already has on the server
// when a question is edited.
struct QuizChoiceInput
{
    std::optional<QString> text;
    // The temporary copy the editor wrote for a picked picture; never a file of the user's.
    std::optional<QString> file;
    std::optional<QByteArray> bytes;
    // A picked audio or video file of the user's: only ever read, never written or deleted.
    std::optional<QString> source;
    std::optional<QString> mimeType;
    std::optional<QString> existingPath;
    std::optional<QString> fileName;

    [[nodiscard]] bool hasText() const;
    // A newly picked attachment.
    [[nodiscard]] bool hasFile() const { return (bytes.has_value() || source.has_value()) && mimeType.has_value(); }
    [[nodiscard]] bool hasExistingFile() const { return existingPath && !existingPath->isEmpty(); }

    // Keeps the text and the existing path. A temporary copy held before stays on disk.
    void setFile(QByteArray newBytes, QString newMimeType, std::optional<QString> newFileName,
                 std::optional<QString> newFile);
    // The same for a picked file sent from its path.
    void setSource(QString path, QString newMimeType, QString newFileName);
    // Forgets the existing path and the new attachment (deleting its temporary copy).
    void clearFile();
    // Forgets the text as well.
    void clear();

    [[nodiscard]] QString toString() const;

private:
    void clearFileInternal();
};
