/*
 * Decides whether a local file may go to the system's default application, and sends it there.
 * open() checks in turn that the file exists, that isOpenable() allows it and that the launcher
 * took it; the first step to fail fixes the Outcome, which message() turns into text. isOpenable()
 * holds two separate guesses at the type, by name and by content, against the same lists.
 */
#include "utils/file_opener.h"

#include "utils/url_launcher.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

namespace {

bool isDocumentType(const QString &name)
{
    // These must match whole: application/vnd.ms-excel passes,
    // application/vnd.ms-excel.sheet.macroEnabled.12 does not.
    static const QStringList exact{
        QStringLiteral("application/pdf"),
        QStringLiteral("application/msword"),
        QStringLiteral("application/rtf"),
        QStringLiteral("application/vnd.ms-excel"),
        QStringLiteral("application/vnd.ms-powerpoint"),
        QStringLiteral("application/epub+zip"),
        QStringLiteral("text/plain"),
        QStringLiteral("text/csv"),
        QStringLiteral("text/rtf"),
    };
    static const QStringList prefixes{
        QStringLiteral("application/vnd.openxmlformats-officedocument."),
        QStringLiteral("application/vnd.oasis.opendocument."),
    };
    if (exact.contains(name))
        return true;
    return std::any_of(prefixes.cbegin(), prefixes.cend(), [&](const QString &p) { return name.startsWith(p); });
}

bool isMediaType(const QString &name)
{
    // SVG can carry scripts when a browser opens it.
    if (name == QLatin1String("image/svg+xml"))
        return false;
    return name.startsWith(QLatin1String("image/")) || name.startsWith(QLatin1String("audio/"))
        || name.startsWith(QLatin1String("video/"));
}

} // namespace

QString FileOpener::mimeTypeOf(const QString &path)
{
    return QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchDefault).name();
}

bool FileOpener::isOpenable(const QString &path)
{
    const QFileInfo info(path);
    // isFile() follows links, so a link to a regular file would pass without the isSymLink() test.
    if (info.isSymLink() || !info.isFile() || info.isExecutable())
        return false;
    QMimeDatabase db;
    // Both the name and the content must be a document or media type.
    const QString byName = db.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
    // Office documents are zip archives, so their content may be recognised as no more than
    // application/zip. That is accepted under a document name such as report.docx, while zip
    // content named photo.png is refused.
    const QString byContent = db.mimeTypeForFile(path, QMimeDatabase::MatchContent).name();
    const auto allowed = [](const QString &type) { return isDocumentType(type) || isMediaType(type); };
    if (!allowed(byName))
        return false;
    // Text files have no magic: plain text content suits any text document name.
    return allowed(byContent) || byContent == QLatin1String("application/octet-stream")
        || (byContent == QLatin1String("application/zip") && isDocumentType(byName));
}

QCoro::Task<FileOpener::Outcome> FileOpener::open(QString path)
{
    // Tested first because isOpenable() is also false for a missing file, which would then be
    // reported as Refused.
    if (!QFileInfo::exists(path))
        co_return Outcome::Missing;
    if (!isOpenable(path))
        co_return Outcome::Refused;
    const bool opened = co_await UrlLauncher::instance().launch(QUrl::fromLocalFile(path));
    co_return opened ? Outcome::Opened : Outcome::NoApplication;
}

QString FileOpener::message(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Opened:
        return QStringLiteral("File opened");
    case Outcome::Refused:
        return QStringLiteral("This kind of file is not opened here, for safety");
    case Outcome::NoApplication:
        return QStringLiteral("No application found to open this file");
    case Outcome::Missing:
        return QStringLiteral("The file is no longer there");
    }
    return {};
}
