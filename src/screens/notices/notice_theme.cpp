/*
 * Chooses the icon and colour that stand for a priority or a kind of file. The four tile and form
 * functions all ask kindOf() and take one half of its answer, so an attachment's icon and colour
 * come from the same row and cannot drift apart.
 */
#include "screens/notices/notice_theme.h"

namespace {

// The material palette's standard shades.
const QColor kRed = QColor::fromRgba(0xFFF44336);
// fromRgba() reads the top byte as alpha, so the leading FF is what makes these shades opaque.
const QColor kGreen = QColor::fromRgba(0xFF4CAF50);
const QColor kOrange = QColor::fromRgba(0xFFFF9800);
const QColor kPurple = QColor::fromRgba(0xFF9C27B0);
const QColor kBlue = QColor::fromRgba(0xFF2196F3);
const QColor kBlueGrey = QColor::fromRgba(0xFF607D8B);
const QColor kTeal = QColor::fromRgba(0xFF009688);

} // namespace

QColor NoticeTheme::priorityColor(const QString &priority)
{
    // Lower-cased once for both comparisons; an empty or unknown word falls through to orange.
    const QString word = priority.toLower();
    if (word == QLatin1String("high"))
        return kRed;
    if (word == QLatin1String("low"))
        return kGreen;
    return kOrange;
}

// PDF, video and audio are tested first and look the same in both tables; the table matters only
// for what is left.
NoticeTheme::Kind NoticeTheme::kindOf(const NoticeAttachment &attachment, KindTable table)
{
    if (attachment.isPdf())
        return {QStringLiteral("pdf"), kRed};
    if (attachment.isVideo())
        return {QStringLiteral("video"), kPurple};
    if (attachment.isAudio())
        return {QStringLiteral("audio"), kOrange};
    // This branch returns in either case, so a form tile never reaches the type words below: a
    // "docx" gets the plain file icon here and the document icon on a detail tile.
    if (table == KindTable::FormTile) {
        if (attachment.isImage())
            return {QStringLiteral("gallery"), kTeal};
        return {QStringLiteral("file"), primary()};
    }
    // The detail page's document rows read the backend's type word itself, not the name.
    const QString type = attachment.fileType.value_or(QString()).toLower();
    // An absent type has become "" by now, matches none of the words and ends at the plain file
    // icon.
    if (type == QLatin1String("doc") || type == QLatin1String("docx"))
        return {QStringLiteral("document"), kBlue};
    if (type == QLatin1String("xls") || type == QLatin1String("xlsx"))
        return {QStringLiteral("table"), kGreen};
    if (type == QLatin1String("txt"))
        return {QStringLiteral("article"), kBlueGrey};
    return {QStringLiteral("file"), primary()};
}

QString NoticeTheme::tileIcon(const NoticeAttachment &attachment)
{
    return kindOf(attachment, KindTable::DetailTile).icon;
}

QColor NoticeTheme::tileColor(const NoticeAttachment &attachment)
{
    return kindOf(attachment, KindTable::DetailTile).color;
}

QString NoticeTheme::formIcon(const NoticeAttachment &attachment)
{
    return kindOf(attachment, KindTable::FormTile).icon;
}

QColor NoticeTheme::formColor(const NoticeAttachment &attachment)
{
    return kindOf(attachment, KindTable::FormTile).color;
}

QColor NoticeTheme::faded(const QColor &color, qreal opacity)
{
    QColor result = color;
    // Scales the alpha the colour already has instead of replacing it: 0.5 faded by 0.2 gives 0.1.
    result.setAlphaF(float(color.alphaF() * opacity));
    return result;
}
