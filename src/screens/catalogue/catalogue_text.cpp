/*
 * Turns record fields into the strings, colours, option maps and image URLs that the screens show.
 * A QVariant field is first read as an optional through VariantFields, and the method then picks
 * its own fallback for an empty one, such as a dash, a word, zero or an empty URL. The methods
 * hold no record state, so they can be called in any order. The file status methods build on each
 * other: fileStatusBadge() searches the list from fileStatusOptions() for the value that
 * initialFileStatus() gives. Icon URLs either wrap the real URL for the "session" provider or
 * point straight at their source.
 */
#include "screens/catalogue/catalogue_text.h"

#include "data/file_names.h"
#include "endpoints/url_builder.h"
#include "screens/catalogue/folder_theme.h"
#include "utils/display_text.h"
#include "view_model/catalogue/variant_fields.h"

#include <QRegularExpression>

namespace {

std::optional<qint64> integer(const QVariant &value)
{
    return VariantFields::optionalInteger(value);
}

// The texts must be Latin-1, as fromLatin1() reads them byte by byte. The colour is written as
// 0xRRGGBB; QColor::fromRgb() ignores the alpha byte, so the result is opaque.
QVariantMap statusOption(const char *label, const char *value, const char *icon, QRgb color)
{
    return {{QStringLiteral("label"), QString::fromLatin1(label)},
            {QStringLiteral("value"), QString::fromLatin1(value)},
            {QStringLiteral("icon"), QString::fromLatin1(icon)},
            {QStringLiteral("color"), QColor::fromRgb(color)}};
}

QVariantMap kind(const char *icon, QRgb color)
{
    return {{QStringLiteral("icon"), QString::fromLatin1(icon)}, {QStringLiteral("color"), QColor::fromRgb(color)}};
}

QUrl imageUrl(const QString &text)
{
    // Strict mode leaves the URL invalid when the text is malformed, where the default tolerant
    // mode would try to repair it.
    return QUrl(text, QUrl::StrictMode);
}

} // namespace

QString CatalogueText::displayName(const QVariant &name)
{
    const auto text = VariantFields::optionalText(name);
    return text ? DisplayText::clipped(*text) : QStringLiteral("—");
}

QString CatalogueText::deleteQuestion(const QVariant &name, const QString &fallback)
{
    const auto text = VariantFields::optionalText(name);
    return QStringLiteral("Remove \"%1\" permanently? This cannot be undone.").arg(text ? DisplayText::clipped(*text) : fallback);
}

QString CatalogueText::folderCardCount(const QVariant &fileCount)
{
    const auto count = integer(fileCount);
    if (!count)
        return QStringLiteral("No files");
    // A count of zero is present, so it reads "0 files" and not "No files".
    return *count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(*count);
}

QString CatalogueText::folderHeaderCount(const QVariant &fileCount)
{
    const auto count = integer(fileCount);
    if (!count)
        return {};
    return *count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(*count);
}

QString CatalogueText::foldersTotal(qint64 total)
{
    // Passes the digits on so that both forms share one wording.
    return foldersTotalText(QString::number(total));
}

QString CatalogueText::foldersTotalText(const QString &total)
{
    return QStringLiteral("%1 folders total").arg(total);
}

QString CatalogueText::quizSetsTotal(qint64 total)
{
    return QStringLiteral("%1 quiz set%2 total").arg(total).arg(total == 1 ? QString() : QStringLiteral("s"));
}

QString CatalogueText::questionCount(const QVariant &count)
{
    // An absent count becomes 0 and takes the plural: "0 Qs".
    const qint64 n = integer(count).value_or(0);
    return QStringLiteral("%1 Q%2").arg(n).arg(n == 1 ? QString() : QStringLiteral("s"));
}

QString CatalogueText::durationChip(const QVariant &minutes)
{
    const auto n = integer(minutes);
    return n ? QStringLiteral("%1m").arg(*n) : QString();
}

QString CatalogueText::passingChip(const QVariant &score)
{
    const auto n = integer(score);
    return n ? QStringLiteral("Pass: %1%").arg(*n) : QString();
}

QString CatalogueText::statusLabel(const QVariant &status)
{
    return VariantFields::optionalText(status).value_or(QStringLiteral("Draft"));
}

QColor CatalogueText::statusColor(const QVariant &status)
{
    // An empty optional compares unequal to any string, so an absent status gets the warning
    // colour without a test of its own.
    return VariantFields::optionalText(status) == QStringLiteral("published") ? FolderTheme::success()
                                                                             : FolderTheme::warning();
}

QVariantList CatalogueText::fileStatusOptions()
{
    return {statusOption("Active", "active", "checkCircle", 0x10B981),
            statusOption("Inactive", "inactive", "crossCircle", 0x6B7280)};
}

QVariantMap CatalogueText::fileStatusBadge(const QVariant &status)
{
    const QString value = initialFileStatus(status);
    const QVariantList options = fileStatusOptions();
    // The comparison is exact, case included. A status outside the list, say "archived", matches
    // nothing and gets the "Active" option, although initialFileStatus() still returns "archived".
    for (const QVariant &option : options) {
        if (option.toMap().value(QStringLiteral("value")).toString() == value)
            return option.toMap();
    }
    // Needs a list that is never empty, since first() on an empty list is undefined.
    return options.first().toMap();
}

QString CatalogueText::initialFileStatus(const QVariant &status)
{
    return VariantFields::optionalText(status).value_or(QStringLiteral("active"));
}

// The first test that holds decides, so the order matters: the pdf test stands before isDocument()
// and gives a pdf its own symbol even if isDocument() accepts it too. A file that passes no test
// gets the plain "file" symbol.
QVariantMap CatalogueText::fileKind(const FileModel &file)
{
    if (file.isImage())
        return kind("image", 0x10B981);
    if (file.extension() == QLatin1String("pdf"))
        return kind("pdf", 0xEF4444);
    if (file.isAudio())
        return kind("audio", 0x8B5CF6);
    if (file.isVideo())
        return kind("video", 0xF59E0B);
    if (file.isDocument())
        return kind("document", 0x3B82F6);
    return kind("file", 0x4F8EF7);
}

QString CatalogueText::createdDate(const QVariant &createdAt)
{
    const QString text = VariantFields::optionalText(createdAt).value_or(QString());
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    // A value without a blank, such as one with "T" between date and time, comes back whole.
    return blank < 0 ? text : text.left(blank);
}

// Steps are powers of 1024 and MB is the largest unit: 1023 gives "1023 B", 1536 gives "1.5 KB"
// and 5368709120 gives "5120.0 MB".
QString CatalogueText::formatSize(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(double(bytes) / 1024, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
}

QString CatalogueText::currentFileName(const FileModel &file)
{
    // A file_path that is present wins even when the record also has a name.
    if (file.file_path)
        return FileNames::lastSegment(*file.file_path);
    if (file.name)
        return *file.name;
    return QStringLiteral("Current file");
}

QVariant CatalogueText::wholeNumber(const QString &text)
{
    // Built once and reused by later calls. The pattern allows one optional sign and then digits
    // alone, so "+5" passes while "1,000" and "5 0" do not.
    static const QRegularExpression integerText(QStringLiteral("^[+-]?\\d+$"));
    const QString trimmed = text.trimmed();
    if (!integerText.match(trimmed).hasMatch())
        return {};
    // The pattern sets no limit on length, so the conversion can still overflow:
    // "9223372036854775808" is one above the largest qint64, clears ok and yields undefined.
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    return ok ? QVariant::fromValue(value) : QVariant();
}

QString CatalogueText::numberText(const QVariant &value)
{
    const auto n = integer(value);
    return n ? QString::number(*n) : QString();
}

QUrl CatalogueText::sessionIcon(const QVariant &iconPath)
{
    const QString path = VariantFields::optionalText(iconPath).value_or(QString());
    if (path.isEmpty())
        return {};
    // The whole resource URL is percent-encoded to travel as a single provider id. Unencoded, a
    // "?" or "#" in it would be parsed as the query or fragment of the outer URL; encoded, "a/b?c"
    // becomes "a%2Fb%3Fc".
    return QUrl(QStringLiteral("image://session/")
                + QString::fromLatin1(QUrl::toPercentEncoding(UrlBuilder::resource(path))));
}

QUrl CatalogueText::sessionFileIcon(const FileModel &file)
{
    const auto url = file.iconUrl();
    if (!url)
        return {};
    return QUrl(QStringLiteral("image://session/") + QString::fromLatin1(QUrl::toPercentEncoding(*url)));
}

QUrl CatalogueText::plainIcon(const QVariant &iconPath)
{
    const QString path = VariantFields::optionalText(iconPath).value_or(QString());
    if (path.isEmpty())
        return {};
    // A "data:" value is passed on only if the part after its first comma decodes as strict
    // Base64. Otherwise it falls through the tests below and is treated as a resource path.
    if (path.startsWith(QLatin1String("data:"))) {
        const qsizetype comma = path.indexOf(QLatin1Char(','));
        if (comma >= 0) {
            const auto decoded = QByteArray::fromBase64Encoding(path.mid(comma + 1).toLatin1(),
                                                                QByteArray::AbortOnBase64DecodingErrors);
            if (decoded)
                return QUrl(path);
        }
    }
    if (path.startsWith(QLatin1String("http")))
        return imageUrl(path);
    return QUrl(UrlBuilder::resource(path));
}

QUrl CatalogueText::folderSheetBackground(const QVariant &iconPath)
{
    const QString path = VariantFields::optionalText(iconPath).value_or(QString());
    if (path.isEmpty())
        return {};
    const auto decoded = QByteArray::fromBase64Encoding(path.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The bytes are encoded again, which gives the data URL standard Base64 text, and are labelled
    // as JPEG whatever they hold.
    if (decoded && !decoded.decoded.isEmpty())
        return QUrl(QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(decoded.decoded.toBase64()));
    if (path.startsWith(QLatin1String("http")))
        return imageUrl(path);
    return {};
}
