// Question authoring, and the two forms in which questions are read back.
#include "support.hpp"

namespace ovik::test {
namespace {

// Builds a form that is accepted as it stands, so a test changes just the part it is about. Extra
// parts are appended and replace nothing: a part with a name already in the list would be sent
// twice. To change a standard part, edit the returned items, as the tests below do.
httplib::MultipartFormDataItems question_form(std::initializer_list<httplib::MultipartFormData> extra = {}) {
  httplib::MultipartFormDataItems items = {{"quiz_set_id", "1", "", ""},
                                           {"question", "다음 단어를 읽으십시오. (Read the word.)", "", ""},
                                           {"correct_answer", "B", "", ""},
                                           {"question_type", "reading", "", ""},
                                           {"choice_A_text", "가", "", ""},
                                           {"choice_B_text", "나", "", ""},
                                           {"choice_C_text", "다", "", ""},
                                           {"choice_D_text", "라", "", ""}};
  items.insert(items.end(), extra);
  return items;
}

// The pointer leads into the reply's own JSON, so the reply must be kept in a variable for as long
// as the result is used. It is null when the id is not on the page that was fetched.
const json* find_question(const Reply& r, int id) {
  for (const auto& q : r.body["data"]["questions"]) {
    if (q["id"] == id) return &q;
  }
  return nullptr;
}

TEST(QuestionsTest, AdministratorsReadRangesEveryoneElseReadsWords) {
  Server srv;
  Session admin = srv.admin();
  Reply authoring = srv.get("/api/quiz-sets/1/questions?page=1&per_page=8", &admin);
  expect_success(authoring);
  // The four words before the bold one have 2, 3, 3 and 2 units and a space follows each, so it
  // starts at 14; its own four characters end it at 18, which is exclusive.
  const json* q4 = find_question(authoring, 4);
  ASSERT_TRUE(q4);
  // Passage word 4 (공장에서) is bold: UTF-16 units 14 to 18 of "저는 한국의 자동차 부품 공장에서 ...".
  EXPECT_EQ((*q4)["optional_word_formatting"]["bold"], json::array({{{"start", 14}, {"end", 18}}}));
  EXPECT_TRUE((*q4)["question_word_formatting"].is_object());
  const json* q5 = find_question(authoring, 5);
  EXPECT_TRUE((*q5)["optional_word_formatting"].is_null());  // no passage, no formatting

  // The administrator gets ranges by default and must ask for the player's form by name; a guest
  // gets that form without asking. An unknown form name is refused, not replaced by a default.
  Reply player = srv.get("/api/quiz-sets/1/questions?page=1&per_page=10&form=player", &admin);
  EXPECT_TRUE((*find_question(player, 4))["optional_word_formatting"].is_array());
  Reply learner = srv.get("/api/quiz-sets/1/questions?page=1&per_page=10");
  for (const auto& q : learner.body["data"]["questions"]) expect_player_question(q);
  expect_error(srv.get("/api/quiz-sets/1/questions?form=pdf", &admin), 422);
}

TEST(QuestionsTest, CreateWithMediaAndRangesThenPlayIt) {
  Server srv;
  Session admin = srv.admin();
  Reply r = srv.post_form("/api/quiz-sets/1/questions",
                          question_form({{"question_word_formatting", R"({"bold":[{"start":0,"end":2}]})", "", ""},
                                         {"question_file", tiny_png(), "qfile_1.jpg", "image/jpeg"},
                                         {"choice_A_file", "ID3 audio", "a.mp3", "audio/mpeg"}}),
                          &admin);
  expect_success(r, 201);
  const json& q = r.body["data"];
  EXPECT_EQ(q["question_type"], "Reading");
  EXPECT_EQ(q["correct_answer"], "B");
  EXPECT_EQ(srv.get("/api/res/" + q["question_file"].get<std::string>()).raw, tiny_png());
  EXPECT_EQ(srv.get("/api/res/" + q["choice_A"]["file"].get<std::string>()).raw, "ID3 audio");
  // The question list opens a stored file at /api/<path>, an uploaded one and a seeded one alike.
  EXPECT_EQ(srv.get("/api/" + q["question_file"].get<std::string>()).raw, tiny_png());
  EXPECT_EQ(srv.get("/api/" + q["choice_A"]["file"].get<std::string>()).raw, "ID3 audio");
  EXPECT_EQ(srv.get("/api/media/sign-no-smoking.png").status, 200);

  // The player sees the range as the first word in bold.
  Reply played = srv.get("/api/quiz-sets/1/questions?page=1&per_page=10");
  // Five seeded questions and the new one; ten a page puts them all where find_question can see
  // them.
  EXPECT_EQ(played.body["data"]["total"], 6);
  const json* mine = find_question(played, q["id"].get<int>());
  ASSERT_TRUE(mine);
  const json& words = (*mine)["question_word_formatting"];
  // The range 0 to 2 covers exactly 다음, the first word. The second starts at 3, after the space,
  // so it must stay plain.
  ASSERT_GE(words.size(), 2u);
  EXPECT_EQ(words[0]["bold"], true);
  EXPECT_EQ(words[1]["bold"], false);
  Reply sets = srv.get("/api/quiz-sets?folder_id=1", &admin);
  for (const auto& s : sets.body["data"]["quiz_sets"]) {
    if (s["id"] == 1) {
      EXPECT_EQ(s["question_count"], 6);
    }
  }
}

// An absent part does not mean the same for every field: a stored file and the type are kept,
// while formatting that is not sent is removed.
TEST(QuestionsTest, EditKeepsStoredFilesAndDeleteRemoves) {
  Server srv;
  Session admin = srv.admin();
  // Question 1 has a picture; the edit sends no file part and no formatting.
  Reply r = srv.post_form("/api/quiz-sets/1/questions/1",
                          {{"question", "무엇입니까?", "", ""}, {"correct_answer", "A", "", ""},
                           {"choice_A_text", "금연", "", ""}, {"choice_B_text", "출구", "", ""},
                           {"choice_C_text", "주차", "", ""}, {"choice_D_text", "식당", "", ""}},
                          &admin);
  expect_success(r);
  EXPECT_EQ(r.body["data"]["question"], "무엇입니까?");
  EXPECT_EQ(r.body["data"]["question_file"], "media/sign-no-smoking.png");
  EXPECT_TRUE(r.body["data"]["question_word_formatting"].is_null());
  EXPECT_EQ(r.body["data"]["question_type"], "Reading");  // no type sent: it stays

  // Five seeded questions less one leave four. The second delete finds nothing, and a question
  // addressed through another quiz set counts as not found, so the total also shows that those
  // refusals removed nothing from set 1.
  expect_success(srv.del("/api/quiz-sets/1/questions/1", &admin));
  expect_error(srv.del("/api/quiz-sets/1/questions/1", &admin), 404);
  expect_error(srv.del("/api/quiz-sets/2/questions/6000", &admin), 404);
  expect_error(srv.del("/api/quiz-sets/2/questions/2", &admin), 404);  // question 2 belongs to quiz set 1
  EXPECT_EQ(srv.get("/api/quiz-sets/1/questions").body["data"]["total"], 4);
}

TEST(QuestionsTest, EditSavesEmptiedTextsEmpty) {
  Server srv;
  Session admin = srv.admin();
  // The editor leaves a text out when it was emptied: question 4's passage and its
  // formatting go, its question formatting too; its stored texts are what the form says.
  Reply r = srv.post_form("/api/quiz-sets/1/questions/4",
                          {{"question", "윗글의 내용과 같은 것을 고르십시오.", "", ""}, {"correct_answer", "B", "", ""},
                           {"question_type", "reading", "", ""}, {"choice_A_text", "가", "", ""},
                           {"choice_B_text", "나", "", ""}, {"choice_C_text", "다", "", ""},
                           {"choice_D_text", "라", "", ""}},
                          &admin);
  expect_success(r);
  EXPECT_TRUE(r.body["data"]["optional_text"].is_null());
  EXPECT_TRUE(r.body["data"]["optional_word_formatting"].is_null());
  EXPECT_TRUE(r.body["data"]["question_word_formatting"].is_null());
  // The reply to the edit could merely echo the form, so the question is fetched again to see what
  // was stored.
  Reply listed = srv.get("/api/quiz-sets/1/questions?page=1&per_page=8", &admin);
  const json* stored = find_question(listed, 4);
  ASSERT_TRUE(stored);
  EXPECT_TRUE((*stored)["optional_text"].is_null());
  EXPECT_EQ((*stored)["choice_A"]["text"], "가");

  // A choice emptied of its text keeps its stored file, and so stays answerable.
  Reply made = srv.post_form("/api/quiz-sets/1/questions",
                             question_form({{"choice_C_file", "ID3 audio", "c.mp3", "audio/mpeg"}}), &admin);
  expect_success(made, 201);
  const std::string id = std::to_string(made.body["data"]["id"].get<int>());
  const std::string file = made.body["data"]["choice_C"]["file"];
  auto items = question_form();
  // The part is taken out altogether and no file is sent either. FormsAreValidated shows that a
  // new question with neither is refused; here the file stored earlier satisfies that rule, the
  // text becomes an empty string and the file path stays the same.
  std::erase_if(items, [](const auto& it) { return it.name == "choice_C_text"; });
  Reply edited = srv.post_form("/api/quiz-sets/1/questions/" + id, items, &admin);
  expect_success(edited);
  EXPECT_EQ(edited.body["data"]["choice_C"]["text"], "");
  EXPECT_EQ(edited.body["data"]["choice_C"]["file"], file);
}

TEST(QuestionsTest, FormsAreValidated) {
  Server srv;
  Session admin = srv.admin();
  // Gives a valid form with one field changed: a standard part has its content replaced, a name
  // not yet in the form is added. As nothing else differs, the refusal can be put down to that
  // field.
  auto with = [](const char* key, const std::string& value) {
    auto items = question_form();
    bool replaced = false;
    for (auto& it : items) {
      if (it.name == key) it.content = value, replaced = true;
    }
    if (!replaced) items.push_back({key, value, "", ""});
    return items;
  };
  // field is the key expected under errors, so a form refused for some other reason fails the
  // test. A question of two spaces counts as empty. The end 18446744073709551619 is 2^64 + 3: it
  // would wrap round to 3 in 64 bits, and the JSON library reads so large an integer as a
  // floating-point number.
  struct Case {
    const char* what;
    httplib::MultipartFormDataItems items;
    const char* field;
  } cases[] = {
      {"letter outside A-D", with("correct_answer", "E"), "correct_answer"},
      {"unknown type", with("question_type", "grammar"), "question_type"},
      {"no question text or file", with("question", "  "), "question"},
      {"choice without text or file", with("choice_C_text", ""), "choice_C_text"},
      {"ranges not JSON", with("question_word_formatting", "bold 0-2"), "question_word_formatting"},
      {"range past the text", with("question_word_formatting", R"({"bold":[{"start":0,"end":500}]})"), "question_word_formatting"},
      {"range with text bounds", with("question_word_formatting", R"({"bold":[{"start":"0","end":2}]})"), "question_word_formatting"},
      // Read at 32 bits these would wrap round to 0..3, inside the text.
      {"range past 32 bits", with("question_word_formatting", R"({"bold":[{"start":4294967296,"end":4294967299}]})"),
       "question_word_formatting"},
      {"range past 64 bits", with("question_word_formatting", R"({"bold":[{"start":0,"end":18446744073709551619}]})"),
       "question_word_formatting"},
      {"other quiz set id", with("quiz_set_id", "2"), "quiz_set_id"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reply r = srv.post_form("/api/quiz-sets/1/questions", c.items, &admin);
    expect_error(r, 422);
    EXPECT_TRUE(r.body["errors"].contains(c.field)) << r.raw;
  }
  auto exe = question_form({{"question_file", "MZ", "setup.exe", "application/octet-stream"}});
  expect_error(srv.post_form("/api/quiz-sets/1/questions", exe, &admin), 422);
  // The form still names quiz set 1, yet the answer is 404: a path to an unknown quiz set is
  // reported ahead of the mismatch that gives 422 above.
  expect_error(srv.post_form("/api/quiz-sets/99/questions", question_form(), &admin), 404);
  expect_error(srv.post("/api/quiz-sets/1/questions", {{"question", "x"}}, &admin), 415);
  EXPECT_EQ(srv.get("/api/quiz-sets/1/questions").body["data"]["total"], 5);
}

// Ranges arrive counted on the text as typed but are stored for the trimmed text. Each one is
// moved back by the units trimmed in front and cut to the new length; one left empty is dropped.
TEST(QuestionsTest, TrimmedTextsKeepTheirRanges) {
  Server srv;
  Session admin = srv.admin();
  auto items = question_form({{"question_word_formatting",
                               R"({"bold":[{"start":2,"end":7}],"underline":[{"start":0,"end":2}],"italic":[{"start":8,"end":15}]})",
                               "", ""},
                              {"optional_text", "\n본문 입니다 ", "", ""},
                              {"optional_word_formatting", R"({"bold":[{"start":1,"end":3}]})", "", ""}});
  for (auto& it : items) {
    if (it.name == "question") it.content = "  Hello world  ";
  }
  Reply r = srv.post_form("/api/quiz-sets/1/questions", items, &admin);
  expect_success(r, 201);
  const json& q = r.body["data"];
  // Two units go in front and 11 remain: bold 2 to 7 becomes 0 to 5, underline 0 to 2 becomes
  // empty, italic 8 to 15 becomes 6 to 13 and is cut to 6 to 11. A style with no range left has no
  // key at all.
  EXPECT_EQ(q["question"], "Hello world");
  // "Hello" stays bold; the range over the leading spaces alone goes; "world" is cut at the end.
  EXPECT_EQ(q["question_word_formatting"],
            json::parse(R"({"bold":[{"start":0,"end":5}],"italic":[{"start":6,"end":11}]})"));
  EXPECT_EQ(q["optional_text"], "본문 입니다");
  EXPECT_EQ(q["optional_word_formatting"], json::parse(R"({"bold":[{"start":0,"end":2}]})"));

  Reply played = srv.get("/api/quiz-sets/1/questions?page=1&per_page=10");
  const json& words = (*find_question(played, q["id"].get<int>()))["question_word_formatting"];
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0], json({{"bold", true}, {"underline", false}, {"italic", false}}));
  EXPECT_EQ(words[1], json({{"bold", false}, {"underline", false}, {"italic", true}}));
}

TEST(QuestionsTest, RangesBecomeOneStyleEntryPerWord) {
  // Words split at single spaces: "Hello," [0,6), "" [7,7), "world" [8,13), "😀x" [14,17).
  const std::string text = "Hello,  world \xF0\x9F\x98\x80x";
  Formatting f;
  f.bold = {{3, 4}};        // part of a word styles the whole word
  f.underline = {{5, 9}};   // across the empty word: both neighbours, not the empty one
  f.italic = {{15, 16}};    // the second half of a surrogate pair
  // A word takes a style when it shares at least one unit with a range, ends being exclusive.
  // Underline 5 to 9 meets "Hello," in unit 5 and "world" in unit 8, while the empty word at 7 has
  // no unit to share. Three spaces make four entries, so entries match words by position.
  json words = per_word_formatting(text, f);
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[0], json({{"bold", true}, {"underline", true}, {"italic", false}}));
  EXPECT_EQ(words[1], json({{"bold", false}, {"underline", false}, {"italic", false}}));
  EXPECT_EQ(words[2], json({{"bold", false}, {"underline", true}, {"italic", false}}));
  EXPECT_EQ(words[3], json({{"bold", false}, {"underline", false}, {"italic", true}}));
  // An empty text has no entries, not one for an empty word.
  EXPECT_TRUE(per_word_formatting("", f).empty());
  // A line break does not split: one word, styled by a range on either side of it.
  json lines = per_word_formatting("one\ntwo", Formatting{{{5, 6}}, {}, {}});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["bold"], true);
}

}  // namespace
}  // namespace ovik::test
