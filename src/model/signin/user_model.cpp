#include "model/signin/user_model.h"

#include "data/json_fields.h"

namespace {

Json userTextOrNull(const std::optional<QString> &value)
{
    return value ? Json(JsonText::toStd(*value)) : Json(nullptr);
}

std::optional<qint64> lenientId(const Json &object)
{
    const auto it = object.find("id");
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (it->is_number_integer())
        return JsonFields::optionalInteger(object, "id");
    bool ok = false;
    const qint64 parsed = JsonText::toText(*it).toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(parsed) : std::nullopt;
}

} // namespace

UserModel UserModel::fromJson(const Json &json)
{
    const auto data = json.is_object() ? json.find("data") : json.end();
    const Json &source = (data != json.end() && data->is_object()) ? *data : JsonFields::object(json, "a user");

    UserModel user;
    user.id = lenientId(source);
    const auto fullName = source.find("full_name");
    const bool hasFullName = fullName != source.end() && !fullName->is_null();
    user.fullName = JsonFields::optionalText(source, hasFullName ? "full_name" : "name");
    user.email = JsonFields::optionalText(source, "email");
    user.csrfToken = JsonFields::optionalText(source, "csrf_token");
    user.phone = JsonFields::optionalText(source, "phone");
    user.image = JsonFields::optionalText(source, "image");
    user.role = JsonFields::optionalText(source, "role");
    return user;
}

Json UserModel::toJson() const
{
    return Json{{"id", id ? Json(*id) : Json(nullptr)},
                {"full_name", userTextOrNull(fullName)},
                {"email", userTextOrNull(email)},
                {"phone", userTextOrNull(phone)},
                {"image", userTextOrNull(image)},
                {"role", userTextOrNull(role)},
                {"csrf_token", userTextOrNull(csrfToken)}};
}

QString UserModel::toString() const
{
    return QStringLiteral("UserModel(id: %1, role: %2)")
        .arg(id ? QString::number(*id) : QStringLiteral("null"), role.value_or(QStringLiteral("null")));
}
