// Questions in the player's form, and quiz attempts.
#include "support.hpp"

namespace ovik::test {
namespace {

TEST(QuizTest, QuestionsComeInThePlayersFormWithTotalAndPerPage) {
  Server srv;
  Reply r = srv.get("/api/quiz-sets/1/questions?page=1&per_page=10");
  expect_success(r);
  const json& data = r.body["data"];
  EXPECT_EQ(data["total"], 5);
  EXPECT_EQ(data["per_page"], 10);
  ASSERT_EQ(data["questions"].size(), 5u);
  for (const auto& q : data["questions"]) expect_player_question(q);
  const json& first = data["questions"][0];
  EXPECT_EQ(first["question_type"], "Reading");
  EXPECT_EQ(first["question_file"], "media/sign-no-smoking.png");
  EXPECT_EQ(first["choice_A"]["text"], "금연");
  EXPECT_EQ(first["correct_answer"], "A");
  // The media path is served where the player looks for it: {base}/api/res/<path>.
  Reply media = srv.get("/api/res/media/sign-no-smoking.png");
  EXPECT_EQ(media.status, 200);
  EXPECT_EQ(media.header("Content-Type"), "image/png");
}

TEST(QuizTest, QuestionPagesFollowTotalAndPerPage) {
  Server srv;
  std::vector<int> ids;
  int pages = 0;
  for (int page = 1; page <= 3; ++page) {
    Reply r = srv.get("/api/quiz-sets/1/questions?page=" + std::to_string(page) + "&per_page=2");
    expect_success(r);
    // Rounds up for two a page: (5 + 1) / 2 is 3. The formula holds for per_page=2 alone and must
    // change with it.
    pages = (r.body["data"]["total"].get<int>() + 1) / 2;
    for (const auto& q : r.body["data"]["questions"]) ids.push_back(q["id"]);
  }
  EXPECT_EQ(pages, 3);
  // Compared as a list, so a question missing, repeated or out of order across the pages fails.
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5}));
  Reply past = srv.get("/api/quiz-sets/1/questions?page=4&per_page=2");
  EXPECT_TRUE(past.body["data"]["questions"].empty());  // the player stops on an empty page
}

// Picks one style out of the word entries, as one flag per word in word order. get<bool> throws if
// a flag is not a JSON boolean, so the type is checked as well.
std::vector<bool> style(const json& words, const char* key) {
  std::vector<bool> out;
  for (const auto& w : words) out.push_back(w[key].get<bool>());
  return out;
}

TEST(QuizTest, FormattingComesOnePerSpaceSeparatedWord) {
  Server srv;
  Reply r = srv.get("/api/quiz-sets/1/questions?page=1&per_page=10");
  const json& q4 = r.body["data"]["questions"][3];
  // Passage words: 저는 한국의 자동차 부품 공장에서 ... bold word 4, italic word 1, underline 13 and 14.
  const json& passage = q4["optional_word_formatting"];
  std::string text = q4["optional_text"];
  // Words are counted as spaces plus one, which is the splitting rule itself: two spaces in a row
  // would count an empty word. Counting bytes is enough, as no other UTF-8 character contains the
  // byte of a space.
  std::size_t words = 1 + std::count(text.begin(), text.end(), ' ');
  ASSERT_EQ(passage.size(), words);
  auto bold = style(passage, "bold");
  auto italic = style(passage, "italic");
  auto underline = style(passage, "underline");
  for (std::size_t i = 0; i < words; ++i) {
    EXPECT_EQ(bold[i], i == 4) << i;
    EXPECT_EQ(italic[i], i == 1) << i;
    EXPECT_EQ(underline[i], i == 13 || i == 14) << i;
  }
  // A question without a passage has no passage formatting; a choice carries its own.
  const json& q5 = r.body["data"]["questions"][4];
  EXPECT_TRUE(q5["optional_word_formatting"].empty());
  EXPECT_EQ(style(q5["choice_A"]["word_formatting"], "italic"), std::vector<bool>{true});
}

TEST(QuizTest, WordSpansCountUtf16UnitsAndEmptyWords) {
  // "a  b" has an empty word between the two spaces; U+1F600 takes two UTF-16 units.
  auto spans = utf16_word_spans("a  b");
  // "a" is [0,1), the space at 1 ends it, the empty word sits at 2 with no length, and "b" is
  // [3,4). In the next text the emoji takes [0,2) and the space unit 2, which puts 한국 at [3,5).
  EXPECT_EQ(spans, (std::vector<std::pair<int, int>>{{0, 1}, {2, 2}, {3, 4}}));
  auto emoji = utf16_word_spans("\xF0\x9F\x98\x80 한국");
  EXPECT_EQ(emoji, (std::vector<std::pair<int, int>>{{0, 2}, {3, 5}}));
  Formatting f;
  f.bold = {{3, 4}};  // the second character of 한국 only
  // The range 3 to 4 lies in the span [3,5) and outside [0,2), so the second word alone is bold.
  json words = per_word_formatting("\xF0\x9F\x98\x80 한국", f);
  EXPECT_EQ(style(words, "bold"), (std::vector<bool>{false, true}));
}

// An attempt is started, its id goes into the submission, and the submission closes it: sending
// the same body again is a 409, not a second score.
TEST(QuizTest, AttemptStartsSubmitsAndScoresOnce) {
  Server srv;
  Session s = srv.minjun();
  Reply start = srv.post("/api/quiz-sets/2/start", {{"question_count", 4}}, &s);
  expect_success(start, 201);
  ASSERT_TRUE(start.body["data"]["attempt"]["id"].is_number_integer());
  std::int64_t attempt = start.body["data"]["attempt"]["id"];
  // Questions 6-9; the right letters are A, D, A, C.
  json answers = json::array({{{"question_id", 6}, {"answer", "A"}, {"time_spent_seconds", 12}},
                              {{"question_id", 7}, {"answer", "B"}, {"time_spent_seconds", 30}},
                              {{"question_id", 9}, {"answer", "C"}, {"time_spent_seconds", 0}}});
  // 6 and 9 are right, 7 is wrong and 8 is left out. An unanswered question still counts in the
  // total, so 2 of 4 give 50. A time of 0 seconds is accepted.
  Reply done = srv.post("/api/quiz-sets/2/submit", {{"attempt_id", attempt}, {"answers", answers}}, &s);
  expect_success(done);
  const json& result = done.body["data"]["result"];
  // The JSON library compares 50.0 and 50 as equal, so the comparisons below would not notice a
  // floating-point result; the kind of number is checked here.
  for (const char* k : {"score", "total_questions", "correct_answers", "percentage"}) {
    EXPECT_TRUE(result[k].is_number_integer()) << k;
  }
  EXPECT_EQ(result["correct_answers"], 2);
  EXPECT_EQ(result["total_questions"], 4);
  EXPECT_EQ(result["percentage"], 50);
  expect_error(srv.post("/api/quiz-sets/2/submit", {{"attempt_id", attempt}, {"answers", answers}}, &s), 409);
}

TEST(QuizTest, SubmissionsAreCheckedAgainstTheAttemptAndTheQuizSet) {
  Server srv;
  Session minjun = srv.minjun(), sita = srv.sita();
  std::int64_t attempt = srv.post("/api/quiz-sets/1/start", {{"question_count", 5}}, &minjun).body["data"]["attempt"]["id"];
  std::int64_t guest_attempt = srv.post("/api/quiz-sets/1/start", json::object()).body["data"]["attempt"]["id"];
  json ok = json::array({{{"question_id", 1}, {"answer", "A"}, {"time_spent_seconds", 3}}});
  // who is null for a guest. Another owner's attempt, one of another quiz set and one that does
  // not exist all answer 404, so the reply does not tell whether the id is in use. Values of the
  // wrong type or outside their range answer 422.
  struct Case {
    const char* what;
    std::string path;
    json body;
    const Session* who;
    int status;
  } cases[] = {
      {"someone else's attempt", "/api/quiz-sets/1/submit", {{"attempt_id", attempt}, {"answers", ok}}, &sita, 404},
      {"guest submits a learner's attempt", "/api/quiz-sets/1/submit", {{"attempt_id", attempt}, {"answers", ok}}, nullptr, 404},
      {"learner submits a guest attempt", "/api/quiz-sets/1/submit", {{"attempt_id", guest_attempt}, {"answers", ok}}, &minjun, 404},
      {"attempt of another quiz set", "/api/quiz-sets/2/submit", {{"attempt_id", attempt}, {"answers", ok}}, &minjun, 404},
      {"unknown attempt", "/api/quiz-sets/1/submit", {{"attempt_id", 9999}, {"answers", ok}}, &minjun, 404},
      {"attempt id as text", "/api/quiz-sets/1/submit", {{"attempt_id", std::to_string(attempt)}, {"answers", ok}}, &minjun, 422},
      {"answers not a list", "/api/quiz-sets/1/submit", {{"attempt_id", attempt}, {"answers", "A"}}, &minjun, 422},
      {"question of another quiz set", "/api/quiz-sets/1/submit",
       {{"attempt_id", attempt}, {"answers", json::array({{{"question_id", 6}, {"answer", "A"}}})}}, &minjun, 422},
      {"letter outside A-D", "/api/quiz-sets/1/submit",
       {{"attempt_id", attempt}, {"answers", json::array({{{"question_id", 1}, {"answer", "E"}}})}}, &minjun, 422},
      {"negative time", "/api/quiz-sets/1/submit",
       {{"attempt_id", attempt}, {"answers", json::array({{{"question_id", 1}, {"answer", "A"}, {"time_spent_seconds", -1}}})}},
       &minjun, 422},
      {"question count negative", "/api/quiz-sets/1/start", {{"question_count", -3}}, &minjun, 422},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expect_error(srv.post(c.path, c.body, c.who), c.status);
  }
  // The refusals did not use the attempts up.
  expect_success(srv.post("/api/quiz-sets/1/submit", {{"attempt_id", attempt}, {"answers", ok}}, &minjun));
  // A guest attempt is closed by a request without a session. Had a refusal above closed either
  // attempt, its submission here would be refused as a repeat.
  expect_success(srv.post("/api/quiz-sets/1/submit", {{"attempt_id", guest_attempt}, {"answers", ok}}));
}

TEST(QuizTest, GuestPlaysAPublicQuizEndToEnd) {
  Server srv;
  Reply questions = srv.get("/api/quiz-sets/2/questions?page=1&per_page=10");
  expect_success(questions);
  json answers = json::array();
  // The right letters come with the questions, so answering with them must score 100. A question
  // without a file would throw here, as the path is read as a string.
  for (const auto& q : questions.body["data"]["questions"]) {
    Reply media = srv.get("/api/res/" + q["question_file"].get<std::string>());
    EXPECT_EQ(media.status, 200) << q["question_file"];
    answers.push_back({{"question_id", q["id"]}, {"answer", q["correct_answer"]}, {"time_spent_seconds", 5}});
  }
  Reply start = srv.post("/api/quiz-sets/2/start", {{"question_count", answers.size()}});
  expect_success(start, 201);
  Reply done = srv.post("/api/quiz-sets/2/submit", {{"attempt_id", start.body["data"]["attempt"]["id"]}, {"answers", answers}});
  expect_success(done);
  EXPECT_EQ(done.body["data"]["result"]["percentage"], 100);
}

// Guests share one owner, so only an id nobody can guess keeps one guest's attempt from another.
TEST(QuizTest, AttemptIdsAreLargeRandomNumbersAJsonNumberHoldsExactly) {
  Server srv;
  std::set<std::int64_t> ids;
  for (int i = 0; i < 20; ++i) {
    Reply r = srv.post("/api/quiz-sets/1/start", json::object());
    expect_success(r, 201);
    const json& id = r.body["data"]["attempt"]["id"];
    ASSERT_TRUE(id.is_number_integer());
    std::int64_t v = id.get<std::int64_t>();
    // A double holds whole numbers exactly up to 2^53, so an id below it survives a client that
    // reads JSON numbers as doubles. The lower bound keeps short, countable ids out.
    EXPECT_GE(v, std::int64_t{1} << 52);
    EXPECT_LT(v, std::int64_t{1} << 53);
    EXPECT_EQ(static_cast<std::int64_t>(static_cast<double>(v)), v);
    ids.insert(v);
  }
  ASSERT_EQ(ids.size(), 20u);
  // Sorted neighbours more than 1000 apart rule out ids handed out by counting. With 20 uniform
  // draws from 2^52 values the chance of a closer pair is below one in a billion, so bad luck is
  // no likely cause of a failure.
  for (auto it = std::next(ids.begin()); it != ids.end(); ++it) EXPECT_GT(*it - *std::prev(it), 1000);
}

}  // namespace
}  // namespace ovik::test
