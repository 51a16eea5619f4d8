// Feeds the strict record readers arbitrary JSON: each must either give a record or throw
// FormatError, never crash or run into undefined behaviour.
#include "data/app_exception.h"
#include "data/json.h"
#include "model/access/pagination_meta.h"
#include "model/access/user_granted_file.h"
#include "model/access/user_granted_quiz_set.h"
#include "model/quiz/user_quiz_question.h"
#include "model/signin/get_me_model.h"
#include "model/signin/user_model.h"

#include <cstddef>
#include <cstdint>

namespace {
template<typename Record>
void read(const Json &json)
{
    try {
        (void)Record::fromJson(json);
    } catch (const FormatError &) {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Json json;
    try {
        json = JsonText::parse(std::string_view(reinterpret_cast<const char *>(data), size));
    } catch (const FormatError &) {
        return 0;
    }
    read<UserModel>(json);
    read<GetMeModel>(json);
    read<PaginationMeta>(json);
    read<UserGrantedFile>(json);
    read<UserGrantedQuizSet>(json);
    read<UserQuizQuestion>(json);
    (void)JsonText::toVariant(json);
    return 0;
}
