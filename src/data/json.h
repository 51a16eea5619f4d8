#pragma once

#include <QString>
#include <QVariant>

#include <nlohmann/json.hpp>

// Backend JSON keeps its key order: error extraction takes "the first value" of an
// object, and several request bodies are sent in a given key order.
using Json = nlohmann::ordered_json;

namespace JsonText {

// A JSON value "turned into text": a string is itself, everything else its JSON form.
[[nodiscard]] QString toText(const Json &value);

[[nodiscard]] std::string toStd(const QString &text);
[[nodiscard]] QString fromStd(const std::string &text);

// Conversions at the QML boundary only.
[[nodiscard]] QVariant toVariant(const Json &value);
[[nodiscard]] Json fromVariant(const QVariant &value);

} // namespace JsonText
