/*
 * Turns the backend's date text into the strings shown on a card and on the detail page. Both
 * formatters go through parse(), which moves the moment into the caller's zone before a day is
 * read from it, so the day shown can differ from the one written in the text.
 */
#include "screens/notices/notice_dates.h"

#include <QRegularExpression>

#include <array>

namespace {

constexpr std::array<const char *, 12> kMonths{"January", "February", "March",     "April",   "May",      "June",
                                                "July",    "August",   "September", "October", "November", "December"};

// Takes 1 to 12, as a valid QDate gives; at() throws for any other number.
QString monthName(int month)
{
    return QString::fromLatin1(kMonths.at(std::size_t(month - 1)));
}

} // namespace

std::optional<QDateTime> NoticeDates::parse(const QString &text, const QTimeZone &zone)
{
    // Date, then optionally a time after "T" or a blank, then optionally "Z" or an offset.
    static const QRegularExpression iso(QStringLiteral(
        R"(^(\d{4})-?(\d\d)-?(\d\d)(?:[Tt ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?([+-])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch match = iso.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern only checks digits, so "2023-02-30" passes it and is refused here.
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (match.hasCaptured(4)) {
        // The fraction is cut or padded to three digits: "5" becomes 500, "123456" becomes 123.
        const int milliseconds = match.hasCaptured(7) ? match.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt() : 0;
        // Minutes or seconds left out are empty captures, which toInt() reads as 0: "T10" is
        // 10:00:00.
        time = QTime(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(), milliseconds);
        if (!time.isValid())
            return std::nullopt;
    }
    if (!match.hasCaptured(8))
        return QDateTime(date, time, zone);
    int offsetSeconds = 0;
    // Only a signed offset fills this group; "Z" leaves it unset and the offset at 0.
    if (match.hasCaptured(9)) {
        const int hours = match.captured(10).toInt();
        const int minutes = match.captured(11).toInt();
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        // "-05:45" gives (5 * 60 + 45) * 60 * -1 = -20700 seconds.
        offsetSeconds = (hours * 60 + minutes) * 60 * (match.captured(9) == QLatin1String("-") ? -1 : 1);
    }
    return QDateTime(date, time, QTimeZone(offsetSeconds)).toTimeZone(zone);
}

QString NoticeDates::cardDate(const std::optional<QString> &text, const QTimeZone &zone)
{
    if (!text)
        return QString();
    const std::optional<QDateTime> moment = parse(*text, zone);
    if (!moment)
        return *text;
    const QDate date = moment->date();
    return QStringLiteral("%1 %2 %3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(monthName(date.month()).left(3))
        .arg(date.year());
}

QString NoticeDates::detailDate(const std::optional<QString> &text, const QTimeZone &zone)
{
    if (!text)
        return QStringLiteral("Unknown date");
    const std::optional<QDateTime> moment = parse(*text, zone);
    if (!moment)
        return *text;
    const QDate date = moment->date();
    return QStringLiteral("%1 %2, %3").arg(monthName(date.month())).arg(date.day()).arg(date.year());
}
