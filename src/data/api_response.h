/*
 * Carries the outcome of a request as plain values. The factories of ApiResponse keep state and
 * content in step: loading fills neither data nor message, completed only the data, error only the
 * message. Both structs turn their payload into text through ResponseText::of. The fields are
 * public, so code that sets them directly must keep these pairings itself.
 */
#pragma once

#include "data/json.h"

#include <QString>

#include <optional>

// State of one request as a view model records it.
enum class Status { LOADING, COMPLETED, ERROR };

[[nodiscard]] QString statusText(Status status);

namespace ResponseText {
// Picks the text at compile time: the payload's own toString() if it has one, then JSON, then a
// plain string. Other types, such as int, give "Instance", so a payload needs no text form to be
// used here.
template<typename T>
QString of(const std::optional<T> &value)
{
    if (!value)
        return QStringLiteral("null");
    if constexpr (requires { value->toString(); })
        return value->toString();
    else if constexpr (std::is_same_v<T, Json>)
        return JsonText::toText(*value);
    else if constexpr (std::is_same_v<T, QString>)
        return *value;
    else
        return QStringLiteral("Instance");
}
} // namespace ResponseText

// The state of a request, with its payload or message.
template<typename T>
struct ApiResponse
{
    Status status = Status::LOADING;
    std::optional<T> data;
    std::optional<QString> message;

    static ApiResponse loading() { return {Status::LOADING, std::nullopt, std::nullopt}; }
    static ApiResponse completed(T value) { return {Status::COMPLETED, std::move(value), std::nullopt}; }
    static ApiResponse error(QString text) { return {Status::ERROR, std::nullopt, std::move(text)}; }

    // An error with the text "x" reads "Status :Status.ERROR", then "Message :x" and "Data: null"
    // on lines of their own.
    [[nodiscard]] QString toString() const
    {
        return QStringLiteral("Status :") + statusText(status) + QStringLiteral(" \n Message :")
            + message.value_or(QStringLiteral("null")) + QStringLiteral(" \n Data: ") + ResponseText::of(data);
    }
};

// The record form of a failure map.
template<typename T = Json>
struct StandardResponse
{
    bool success = false;
    QString message;
    std::optional<T> data;

    static StandardResponse error(QString text) { return {false, std::move(text), std::nullopt}; }

    // Only the two keys: a failure map carries no data.
    [[nodiscard]] Json toJson() const { return Json{{"success", success}, {"message", JsonText::toStd(message)}}; }

    [[nodiscard]] QString toString() const
    {
        return QStringLiteral("StandardResponse(success: ") + (success ? QStringLiteral("true") : QStringLiteral("false"))
            + QStringLiteral(", message: ") + message + QStringLiteral(", data: ") + ResponseText::of(data) + QLatin1Char(')');
    }
};
