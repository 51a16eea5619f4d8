/*
 * Turns a file chosen in the dialog into an attachment value and works out content types. pick
 * checks the URL and slot and names the picture, readPick branches on the kind, and compressedCopy
 * writes and reads back the JPEG for pictures. Pictures come back as bytes with the path of their
 * copy, audio and video as a path only. The helpers throw to report failure, and pick turns that
 * into a log line and an empty result. No state is kept between calls, and storing the result is
 * left to the caller.
 */
#include "view_model/authoring/question_media.h"

#include "data/app_exception.h"
#include "data/file_names.h"
#include "utils/image_compressor.h"
#include "view_model/authoring/question_draft.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QStringList>
#include <QTemporaryDir>

Q_DECLARE_LOGGING_CATEGORY(lcAuthoring)

using FileNames::extensionOf;
using FileNames::lastSegment;

QString QuestionMedia::fileNameOf(const QString &path)
{
    return lastSegment(path);
}

// An empty result covers a cancelled dialog, a URL that is not a local file, a bad slot and a
// failed read alike; only the failed read is logged.
std::optional<QuestionMedia::Picked> QuestionMedia::pick(int slot, const QString &kind, const QUrl &file)
{
    const QString path = file.isLocalFile() ? file.toLocalFile() : QString();
    if (path.isEmpty())
        return std::nullopt;
    const qint64 stamp = QDateTime::currentMSecsSinceEpoch();
    if (slot == -1) {
        try {
            // Used for pictures only; audio and video keep their own names. With a stamp of 5000
            // the question's picture is "qfile_5000.jpg", and choice B's is "choice_B_5000.jpg".
            const QString name = QStringLiteral("qfile_%1.jpg").arg(stamp);
            return readPick(kind, path, QStringLiteral("quiz_qfile_"), name);
        } catch (const std::exception &error) {
            qCWarning(lcAuthoring).noquote() << "pickQuestionFile error:" << errorText(error);
            return std::nullopt;
        }
    }
    // Checked before asking for the letter, which is an empty string for an index outside 0 to 3.
    if (!QuestionDraft::isValidIndex(slot))
        return std::nullopt;
    const QString letter = QuestionDraft::letter(slot);
    try {
        const QString name = QStringLiteral("choice_%1_%2.jpg").arg(letter).arg(stamp);
        return readPick(kind, path, QStringLiteral("quiz_choice_"), name);
    } catch (const std::exception &error) {
        qCWarning(lcAuthoring).noquote() << "pickChoiceFile" << letter << "error:" << errorText(error);
        return std::nullopt;
    }
}

// Puts the extension itself after the family, so "mp3" gives "audio/mp3" here while mimeTypeFor
// gives "audio/mpeg". The two are not interchangeable.
QString QuestionMedia::guessMimeFromPath(const QString &path)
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
    // An extension in none of the lists, or none at all, ends here.
    return QStringLiteral("application/octet-stream");
}

// A kind other than "audio" is looked up as video, which holds because readPick rejects other
// kinds first. Lower-casing lets "MP3" match the table.
QString QuestionMedia::mimeTypeFor(const QString &kind, const QString &extension)
{
    const QString ext = extension.toLower();
    if (kind == QLatin1String("audio")) {
        static const QHash<QString, QString> audio{{QStringLiteral("mp3"), QStringLiteral("audio/mpeg")},
                                                   {QStringLiteral("wav"), QStringLiteral("audio/wav")},
                                                   {QStringLiteral("ogg"), QStringLiteral("audio/ogg")},
                                                   {QStringLiteral("m4a"), QStringLiteral("audio/mp4")},
                                                   {QStringLiteral("aac"), QStringLiteral("audio/aac")}};
        // An unlisted extension still gets a type of its family: "flac" becomes "audio/mpeg", as
        // "webm" becomes "video/mp4" below.
        return audio.value(ext, QStringLiteral("audio/mpeg"));
    }
    static const QHash<QString, QString> video{{QStringLiteral("mp4"), QStringLiteral("video/mp4")},
                                               {QStringLiteral("mov"), QStringLiteral("video/quicktime")},
                                               {QStringLiteral("avi"), QStringLiteral("video/x-msvideo")},
                                               {QStringLiteral("mkv"), QStringLiteral("video/x-matroska")}};
    return video.value(ext, QStringLiteral("video/mp4"));
}

std::optional<std::pair<QString, QByteArray>> QuestionMedia::compressedCopy(const QString &source,
                                                                            const QString &folderPrefix,
                                                                            const QString &fileName)
{
    // A fresh folder of our own (mode 0700) for each copy: nothing else writes there.
    QTemporaryDir folder(QDir::tempPath() + QLatin1Char('/') + folderPrefix + QStringLiteral("XXXXXX"));
    if (!folder.isValid())
        throw HttpClientError(QStringLiteral("Cannot create a temporary folder: ") + folder.errorString());
    // Without this the folder and the copy would be deleted on return, while the caller still
    // receives the copy's path.
    folder.setAutoRemove(false);
    const QString target = folder.filePath(fileName);
    const std::optional<QString> written = ImageCompressor::compressToJpeg(source, target, kImageQuality);
    // No written file is an empty result rather than an exception; readPick turns it into one that
    // names the picture.
    if (!written)
        return std::nullopt;
    QFile file(*written);
    if (!file.open(QIODevice::ReadOnly))
        throw HttpClientError(QStringLiteral("Cannot read %1: %2").arg(*written, file.errorString()));
    // Reads the whole copy into memory, so the picture can be sent without opening the file again.
    return std::pair{*written, file.readAll()};
}

std::optional<QuestionMedia::Picked> QuestionMedia::readPick(const QString &kind, const QString &path,
                                                             const QString &folderPrefix, const QString &imageName)
{
    if (kind == QLatin1String("image")) {
        auto copy = compressedCopy(path, folderPrefix, imageName);
        if (!copy)
            throw HttpClientError(QStringLiteral("The picture could not be compressed: ") + path);
        // The bytes are moved out of the pair and the path is copied; the type is fixed because
        // the copy is a JPEG whatever the source format was.
        return Picked{std::move(copy->second), std::nullopt, QStringLiteral("image/jpeg"), copy->first, imageName};
    }
    // Tested before the file is opened, so an unknown kind is reported as such even when the path
    // cannot be read.
    if (kind != QLatin1String("audio") && kind != QLatin1String("video"))
        throw HttpClientError(QStringLiteral("Unknown attachment kind: ") + kind);
    // Only opened, to fail now rather than at the save; its content is read while it is sent.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw HttpClientError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    // On Windows this turns backslashes into forward slashes before the last segment is taken; on
    // other systems the path is unchanged.
    const QString name = lastSegment(QDir::fromNativeSeparators(path));
    // Carries the path and no bytes or temporary copy. A name ending in "m4a" gets "audio/mp4"
    // when the kind is "audio".
    return Picked{{}, path, mimeTypeFor(kind, extensionOf(name)), std::nullopt, name};
}
