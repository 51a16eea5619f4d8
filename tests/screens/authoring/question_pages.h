#pragma once

#include "data/json.h"

#include <string>

// The question list's answers as the backend sends them, for the question screens' tests.
namespace QuestionPages {

// A reading question with four text choices, B correct.
inline Json question(qint64 id)
{
    return Json{{"id", id},
                {"question", "Question " + std::to_string(id)},
                {"question_type", "Reading"},
                {"choice_A", {{"text", "가"}, {"file", nullptr}}},
                {"choice_B", {{"text", "나"}, {"file", nullptr}}},
                {"choice_C", {{"text", "다"}, {"file", nullptr}}},
                {"choice_D", {{"text", "라"}, {"file", nullptr}}},
                {"correct_answer", "B"}};
}

// A page of `count` questions from id `first`, of `total` in all, 8 a page.
inline std::string page(qint64 first, int count, int total)
{
    Json list = Json::array();
    for (qint64 id = first; id < first + count; ++id)
        list.push_back(question(id));
    return Json{{"success", true}, {"data", {{"questions", list}, {"total", total}, {"per_page", 8}}}}.dump();
}

} // namespace QuestionPages
