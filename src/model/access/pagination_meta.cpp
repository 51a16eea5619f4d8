#include "model/access/pagination_meta.h"

#include "data/json_fields.h"

PaginationMeta PaginationMeta::fromJson(const Json &json)
{
    const Json &object = JsonFields::object(json, "a paging block");
    PaginationMeta meta;
    meta.page = JsonFields::requiredNumberAsInteger(object, "page");
    (void)JsonFields::requiredNumber(object, "per_page");
    (void)JsonFields::requiredNumber(object, "total_items");
    (void)JsonFields::requiredNumber(object, "total_pages");
    meta.hasNextPage = JsonFields::requiredBool(object, "has_next_page");
    (void)JsonFields::requiredBool(object, "has_prev_page");
    return meta;
}
