#pragma once

#include "data/json.h"

// The paging block of the learner access lists and the public lists.
struct PaginationMeta
{
    qint64 page = 0;
    bool hasNextPage = false;

    [[nodiscard]] static PaginationMeta fromJson(const Json &json);
};
