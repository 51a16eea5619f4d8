// Quiz sets of a folder, their questions in the player's form, and quiz attempts.
#include "routes_common.hpp"

#include <cmath>

namespace ovik {
namespace {

// The status route accepts just these two words, and apply_quiz_body writes the same two from its
// is_published flag, so a new status has to be handled in both places.
const std::set<std::string> kQuizStatuses = {"published", "draft"};

// Gives a reference into the store's own map, not a copy, so callers must hold the store lock for
// as long as they use it. Reading it->second is valid only because fail does not return for an
// unknown id.
QuizSet& find_quiz_set(Store& s, std::int64_t id) {
  auto it = s.quiz_sets.find(id);
  if (it == s.quiz_sets.end()) fail(404, "Quiz set not found");
  return it->second;
}

// Applies a create or edit body onto `q`.
void apply_quiz_body(App& app, QuizSet& q, const json& body) {
  auto& s = app.store();
  // Every value is first read and checked into a local, and q is written only further down. The
  // caller must hold the store lock, so that the folder found here still exists when the quiz set
  // is saved.
  std::int64_t folder_id = require_int(body, "folder_id");
  if (!s.folders.count(folder_id)) fail_field("folder_id", "The selected folder does not exist.");
  std::string name = trim(require_text(body, "name"));
  // The limit counts bytes after trimming, not letters: 255 plain ASCII letters pass, while 128
  // letters of two bytes each make 256 bytes and are refused.
  if (!valid_utf8(name) || name.size() > 255) fail_field("name", "The name must be UTF-8 text of at most 255 bytes.");
  auto description = optional_text(body, "description");
  if (description && (!valid_utf8(*description) || description->size() > 5000)) {
    fail_field("description", "The description must be UTF-8 text of at most 5000 bytes.");
  }
  auto duration = optional_int(body, "duration_minutes");
  // Both ends are allowed, so 1 and 600 pass and 0 does not. Without a value the check is skipped
  // and the stored duration is cleared below.
  if (duration && (*duration < 1 || *duration > 600)) fail_field("duration_minutes", "The duration must be between 1 and 600 minutes.");
  auto passing = optional_int(body, "passing_score");
  // A missing score is kept as no value rather than as 0, but the submit route reads it as 0, so
  // any submitted attempt then counts as passed.
  if (passing && (*passing < 0 || *passing > 100)) fail_field("passing_score", "The passing score must be between 0 and 100.");
  auto published = optional_bool(body, "is_published");
  auto access = optional_text(body, "access_type");
  if (access && !kAccessTypes.count(*access)) fail_field("access_type", "The access_type must be all, logged_in or private.");
  auto icon = optional_text(body, "icon");

  // Validation done: nothing below fails half-way except a bad icon, which comes first.
  if (icon && !icon->empty() && *icon != q.icon_path) q.icon_path = app.resolve_icon_value(*icon, "icon");
  q.folder_id = folder_id;
  q.name = name;
  // The form sends every value it holds, so a missing one was emptied (the icon, sent back
  // as its stored path, is kept when missing).
  q.description = description.value_or("");
  q.duration_minutes = duration;
  q.passing_score = passing;
  // Unlike the description, duration and passing score, the status and the access type keep their
  // present values when the body leaves them out. On a create those are the defaults of a new
  // QuizSet.
  if (published) q.status = *published ? "published" : "draft";
  if (access) q.access_type = *access;
}

// Guests and learners reach a quiz only through the access rules; the status code says why not.
void require_quiz_access(const Store& s, const Caller& c, const QuizSet& q) {
  if (s.can_open_quiz_set(c.get(), q)) return;
  // Reached only once access has been refused. A guest gets 401 because logging in may help, and a
  // logged-in user gets 403 because it would not.
  if (!c.user) fail(401, "Log in to take this quiz");
  fail(403, "Access to this quiz set has not been granted");
}

// Reads an optional query flag without regard to letter case: "TRUE" and "1" give true, "False"
// and "0" give false. The fallback applies only when the parameter is absent; one that is present
// with other text, even empty text, is refused.
bool parse_flag(const httplib::Request& req, const char* key, bool fallback) {
  if (!req.has_param(key)) return fallback;
  std::string v = lower_ascii(req.get_param_value(key));
  if (v == "true" || v == "1") return true;
  if (v == "false" || v == "0") return false;
  fail_field(key, std::string("The ") + key + " value must be true or false.");
}

}  // namespace

// The handlers keep a reference to app, so it must outlive the routes. Each one takes the store
// lock before it authenticates and holds it until the reply is built, because the caller, the quiz
// sets and the questions are used through pointers and references into the store.
void register_quiz_routes(App& app) {
  app.get(R"(/api/quiz-sets)", [&app](const httplib::Request& req, httplib::Response& res) {
    auto page = parse_paging(req, 12);
    std::string search = search_term(req);
    // The query is read before the lock is taken, so a bad flag or folder id is refused without
    // making other requests wait. It also means such an error is reported ahead of a missing
    // login.
    bool published_only = parse_flag(req, "published_only", false);
    std::optional<std::int64_t> folder_id;
    if (req.has_param("folder_id")) {
      folder_id = parse_int64(req.get_param_value("folder_id"));
      if (!folder_id) fail_field("folder_id", "The folder_id must be an integer.");
    }
    std::lock_guard lock(app.store().mu);
    Caller c = app.authenticate(req, Need::User);
    auto& s = app.store();
    // An unknown folder is an error, while a known folder with no matching sets gives an empty
    // list.
    if (folder_id && !s.folders.count(*folder_id)) fail(404, "Folder not found");
    std::vector<const QuizSet*> items;
    for (const auto& [id, q] : s.quiz_sets) {
      if (folder_id && q.folder_id != *folder_id) continue;
      // Sets this caller may not see are dropped before anything is counted, so the total and the
      // last page below cover only the visible matches.
      if (!listed_for(s, c.get(), q)) continue;
      if (published_only && !q.is_published()) continue;
      if (!search.empty() && !contains_ci(q.name, search)) continue;
      items.push_back(&q);
    }
    // Sorting has to come before slicing, or the order would hold only within a page and not
    // across pages.
    sort_items(items, req);
    json list = json::array();
    for (const QuizSet* q : page_slice(items, page)) list.push_back(s.quiz_set_json(*q));
    send_ok(res, "Quiz sets retrieved successfully",
            {{"quiz_sets", list},
             {"total", static_cast<std::int64_t>(items.size())},
             {"per_page", page.per_page},
             {"current_page", page.page},
             {"last_page", page_count(items.size(), page.per_page)}});
  });

  app.post(R"(/api/quiz-sets)", {Need::Admin, Body::Json}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(app.store().mu);
    // The role is checked under the same lock that guards the change. The revoke route needs that
    // lock too, so the role cannot be taken away between the check and the write.
    app.authenticate(req, Need::Admin);
    json body = parse_json_object(req);
    QuizSet q;
    apply_quiz_body(app, q, body);
    // The id is taken only after the body has passed, so a refused create uses up no id and stores
    // nothing.
    q.id = app.store().next_quiz_set_id++;
    q.created_at = now_timestamp();
    app.store().quiz_sets[q.id] = q;
    send_ok(res, "Quiz set created successfully", app.store().quiz_set_json(q), 201);
  });

  app.post(R"(/api/quiz-sets/(\d+))", {Need::Admin, Body::Json}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::int64_t id = path_id(req);
    std::lock_guard lock(app.store().mu);
    app.authenticate(req, Need::Admin);
    QuizSet& existing = find_quiz_set(app.store(), id);
    json body = parse_json_object(req);
    // The edit works on a copy because apply_quiz_body can still fail, and the copy is put back
    // only when it has finished. A refused edit therefore leaves the stored set as it was, and the
    // id and creation time travel along with the copy.
    QuizSet q = existing;
    apply_quiz_body(app, q, body);
    existing = q;
    send_ok(res, "Quiz set updated successfully", app.store().quiz_set_json(existing));
  });

  app.post(R"(/api/admin/quiz-sets/(\d+)/status)", {Need::Admin, Body::Json}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::int64_t id = path_id(req);
    std::lock_guard lock(app.store().mu);
    app.authenticate(req, Need::Admin);
    QuizSet& q = find_quiz_set(app.store(), id);
    json body = parse_json_object(req);
    // Changes the status alone, without the name and folder that a full edit demands. A refused
    // value ends the request before the assignment.
    q.status = require_choice(body, "status", kQuizStatuses, "The status must be published or draft.");
    send_ok(res, q.is_published() ? "Quiz set published successfully" : "Quiz set moved to draft",
            app.store().quiz_set_json(q));
  });

  app.post(R"(/api/admin/quiz-sets/(\d+)/access-type)", {Need::Admin, Body::Json}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::int64_t id = path_id(req);
    std::lock_guard lock(app.store().mu);
    app.authenticate(req, Need::Admin);
    QuizSet& q = find_quiz_set(app.store(), id);
    json body = parse_json_object(req);
    // Uses the same kAccessTypes set as apply_quiz_body, so both routes accept the same values.
    q.access_type = require_choice(body, "access_type", kAccessTypes, "The access_type must be all, logged_in or private.");
    send_ok(res, "Quiz set access type updated", app.store().quiz_set_json(q));
  });

  app.del(R"(/api/quiz-sets/(\d+))", {Need::Admin, Body::None}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::int64_t id = path_id(req);
    std::lock_guard lock(app.store().mu);
    app.authenticate(req, Need::Admin);
    // Called only for its 404. The reference is dropped at once, as the next line removes the
    // entry it points to.
    find_quiz_set(app.store(), id);
    app.store().delete_quiz_set(id);
    send_ok(res, "Quiz set deleted successfully", {{"id", id}});
  });

  app.get(R"(/api/quiz-sets/(\d+)/questions)", [&app](const httplib::Request& req, httplib::Response& res) {
    std::int64_t id = path_id(req);
    auto page = parse_paging(req, 10);
    std::lock_guard lock(app.store().mu);
    Caller c = app.authenticate(req, Need::Anyone);
    auto& s = app.store();
    const QuizSet& q = find_quiz_set(s, id);
    require_quiz_access(s, c, q);
    // Administrators get the editor's form (formatting as character ranges), everyone else the
    // player's (one style object per word); "form" picks one explicitly.
    std::string form = req.has_param("form") ? req.get_param_value("form") : (c.is_admin() ? "authoring" : "player");
    if (form != "authoring" && form != "player") fail_field("form", "The form must be player or authoring.");
    auto all = s.questions_of(id);
    json list = json::array();
    for (const Question* question : page_slice(all, page)) {
      list.push_back(form == "authoring" ? s.authoring_question_json(*question) : s.player_question_json(*question));
    }
    send_ok(res, "Questions retrieved successfully",
            {{"quiz_set", {{"id", q.id}, {"name", q.name}, {"duration_minutes", q.duration_minutes ? json(*q.duration_minutes) : json(nullptr)}}},
             {"questions", list},
             {"total", static_cast<std::int64_t>(all.size())},
             {"per_page", page.per_page},
             {"current_page", page.page},
             {"last_page", page_count(all.size(), page.per_page)}});
  });

  app.post(R"(/api/quiz-sets/(\d+)/start)", {Need::Anyone, Body::Json}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::int64_t id = path_id(req);
    std::lock_guard lock(app.store().mu);
    Caller c = app.authenticate(req, Need::Anyone);
    auto& s = app.store();
    const QuizSet& q = find_quiz_set(s, id);
    require_quiz_access(s, c, q);
    // An empty body is read as {}, so a client may start a quiz without sending JSON. A body that
    // is not empty must still parse as an object.
    json body = req.body.empty() ? json::object() : parse_json_object(req);
    auto count = optional_int(body, "question_count");
    // The upper bound also keeps the later cast to int within range.
    if (count && (*count < 0 || *count > 10000)) fail_field("question_count", "The question_count must be between 0 and 10000.");
    Attempt a;
    a.id = s.new_attempt_id();
    a.quiz_set_id = id;
    // 0 stands for a guest. The submit route works out the owner in the same way, so the two must
    // stay alike or guests could not hand in their attempts.
    a.user_id = c.user ? c.user->id : 0;
    // The test is for presence, not for the value: a count of 0 stays 0, and only a missing count
    // is replaced by the number of questions in the set.
    a.question_count = count ? static_cast<int>(*count) : s.question_count(id);
    a.started_at = now_timestamp();
    s.attempts[a.id] = a;
    send_ok(res, "Quiz attempt started",
            {{"attempt", {{"id", a.id},
                          {"quiz_set_id", a.quiz_set_id},
                          {"question_count", a.question_count},
                          {"duration_minutes", q.duration_minutes ? json(*q.duration_minutes) : json(nullptr)},
                          {"started_at", a.started_at},
                          {"status", "in_progress"}}}},
            201);
  });

  app.post(R"(/api/quiz-sets/(\d+)/submit)", {Need::Anyone, Body::Json}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::int64_t id = path_id(req);
    std::lock_guard lock(app.store().mu);
    Caller c = app.authenticate(req, Need::Anyone);
    auto& s = app.store();
    const QuizSet& q = find_quiz_set(s, id);
    require_quiz_access(s, c, q);
    json body = parse_json_object(req);
    std::int64_t attempt_id = require_int(body, "attempt_id");
    auto at = s.attempts.find(attempt_id);
    std::int64_t owner = c.user ? c.user->id : 0;
    // An unknown attempt, one of another quiz set and one of another user give the same reply. The
    // end() test must come first, since the others read through the iterator.
    if (at == s.attempts.end() || at->second.quiz_set_id != id || at->second.user_id != owner) {
      fail(404, "Quiz attempt not found");
    }
    // The flag is set only after every answer has been checked, so a refused submission can be
    // corrected and sent again. The lock held throughout keeps two requests from both passing this
    // test.
    if (at->second.submitted) fail(409, "This attempt has already been submitted");
    auto answers_it = body.find("answers");
    if (answers_it == body.end() || !answers_it->is_array()) fail_field("answers", "The answers field must be a list.");

    std::map<std::int64_t, const Question*> by_id;
    for (const Question* question : s.questions_of(id)) by_id[question->id] = question;
    // Keyed by question, so when a question is answered twice in the list the last answer counts
    // and the question is scored once.
    std::map<std::int64_t, std::string> chosen;
    for (const auto& a : *answers_it) {
      if (!a.is_object()) fail_field("answers", "Each answer must be an object.");
      std::int64_t qid = require_int(a, "question_id");
      std::string letter = require_text(a, "answer");
      auto spent = optional_int(a, "time_spent_seconds");
      if (!by_id.count(qid)) fail_field("answers", "Question " + std::to_string(qid) + " is not part of this quiz set.");
      if (letter != "A" && letter != "B" && letter != "C" && letter != "D") fail_field("answers", "Each answer must be A, B, C or D.");
      if (spent && *spent < 0) fail_field("answers", "The time spent may not be negative.");
      chosen[qid] = letter;
    }
    int correct = 0;
    // Every key of chosen was checked against by_id above, so this lookup never inserts a null
    // pointer. The comparison adds 1 or 0.
    for (const auto& [qid, letter] : chosen) correct += by_id[qid]->correct_answer == letter;
    int total = static_cast<int>(by_id.size());
    // Unanswered questions count as wrong, because total covers the whole set. With 2 of 3
    // correct, 100.0 * 2 / 3 is about 66.67 and rounds to 67, and the rounded number is what the
    // passing score is compared with. An empty set gives 0 instead of a division by zero.
    int percentage = total == 0 ? 0 : static_cast<int>(std::lround(100.0 * correct / total));
    at->second.submitted = true;
    json result = {{"score", correct},
                   {"total_questions", total},
                   {"correct_answers", correct},
                   {"answered", static_cast<std::int64_t>(chosen.size())},
                   {"percentage", percentage},
                   {"passed", percentage >= q.passing_score.value_or(0)}};
    send_ok(res, "Quiz submitted successfully", {{"attempt_id", attempt_id}, {"result", result}});
  });
}

}  // namespace ovik
