#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

// The notice screens' dates: the backend's ISO 8601 text shown as a local calendar date
// with fixed English month names, whatever the system's language.
class NoticeDates
{
public:
    // An ISO 8601 date or date-time ("2024-03-05", "2024-03-05T10:00:00Z",
    // "2024-03-05 10:00:00.5+05:45", basic forms without separators too). A time without a
    // zone is a time in `zone`; one with "Z" or an offset is converted to `zone`. Nothing for
    // any other text, an impossible date included.
    [[nodiscard]] static std::optional<QDateTime> parse(const QString &text, const QTimeZone &zone);

    // "05 Mar 2024"; "" without a text; an unparsable text as it stands.
    [[nodiscard]] static QString cardDate(const std::optional<QString> &text,
                                          const QTimeZone &zone = QTimeZone::systemTimeZone());
    // "March 5, 2024"; "Unknown date" without a text; an unparsable text as it stands.
    [[nodiscard]] static QString detailDate(const std::optional<QString> &text,
                                            const QTimeZone &zone = QTimeZone::systemTimeZone());
};
