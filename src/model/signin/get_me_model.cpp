#include "model/signin/get_me_model.h"

#include "data/json_fields.h"

GetMeModel GetMeModel::fromJson(const Json &json)
{
    const Json &object = JsonFields::object(json, "the current user");
    GetMeModel user;
    user.id = JsonFields::optionalInteger(object, "id");
    user.fullName = JsonFields::optionalText(object, "full_name");
    user.image = JsonFields::optionalText(object, "image");
    user.email = JsonFields::optionalText(object, "email");
    (void)JsonFields::optionalText(object, "phone");
    user.role = JsonFields::optionalText(object, "role");
    return user;
}
