#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

// Picking the attachments of a question and its choices, and their content types. A picture
// is re-encoded as JPEG into a temporary copy of our own; audio and video stay where they
// are and are read from there when the question is sent, however large.
class QuestionMedia
{
public:
    static constexpr int kImageQuality = 85;

    // What a pick gives to the editor.
    struct Picked
    {
        QByteArray bytes;
        // Set instead of the bytes for audio and video.
        std::optional<QString> source;
        QString mimeType;
        // Our temporary copy of a picture.
        std::optional<QString> file;
        QString name;
    };

    // kind is "image", "audio" or "video"; file is what the file dialog chose. Nothing for a
    // cancelled dialog (an empty or non-local URL); a pick that fails is logged and gives
    // nothing as well. slot is -1 for the question, else the choice's index.
    [[nodiscard]] static std::optional<Picked> pick(int slot, const QString &kind, const QUrl &file);

    // Content types: of a stored file by its path (for its preview only), of a picked audio
    // or video file by its extension.
    [[nodiscard]] static QString guessMimeFromPath(const QString &path);
    [[nodiscard]] static QString mimeTypeFor(const QString &kind, const QString &extension);
    // The last segment of a stored path.
    [[nodiscard]] static QString fileNameOf(const QString &path);

private:
    // The temporary copy of a picked picture, or nothing when it could not be made.
    [[nodiscard]] static std::optional<std::pair<QString, QByteArray>> compressedCopy(const QString &source,
                                                                                      const QString &folderPrefix,
                                                                                      const QString &fileName);
    [[nodiscard]] static std::optional<Picked> readPick(const QString &kind, const QString &path,
                                                        const QString &folderPrefix, const QString &imageName);
};
