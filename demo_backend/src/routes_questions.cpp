// The administrator's question authoring for a quiz set.
#include "routes_common.hpp"

namespace ovik {
namespace {

const char* kLetters[] = {"A", "B", "C", "D"};
const std::set<std::string> kMediaExtensions = {"jpg", "jpeg", "png", "gif", "webp", "mp3", "wav", "aac",
                                                "m4a", "ogg", "mp4", "mov", "avi", "mkv", "pdf"};
constexpr std::size_t kMaxMediaBytes = 50u * 1024u * 1024u;

int utf16_length(const std::string& s) {
  auto spans = utf16_word_spans(s);
  return spans.back().second;
}

// Reads {"bold":[{"start":0,"end":5}], "underline":[...], "italic":[...]}: UTF-16 offsets into
// `text` as it was sent, each range inside it.
Formatting parse_ranges(const std::string& field, const std::string& value, const std::string& text) {
  json j = json::parse(value, nullptr, false);
  if (j.is_discarded() || !j.is_object()) fail_field(field, "The " + field + " must be a JSON object of ranges.");
  Formatting f;
  int limit = utf16_length(text);
  for (auto [key, dst] : {std::pair{"bold", &f.bold}, std::pair{"underline", &f.underline}, std::pair{"italic", &f.italic}}) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) continue;
    if (!it->is_array()) fail_field(field, "The " + field + " " + key + " ranges must be a list.");
    for (const auto& r : *it) {
      if (!r.is_object() || !r.contains("start") || !r.contains("end") || !r["start"].is_number_integer() ||
          !r["end"].is_number_integer()) {
        fail_field(field, "Each range needs whole-number start and end.");
      }
      // Read at full width: 4294967296 must not wrap round to 0.
      auto s = exact_int64(r["start"]), e = exact_int64(r["end"]);
      if (!s || !e || *s < 0 || *e <= *s || *e > limit) fail_field(field, "A range lies outside its text.");
      dst->emplace_back(static_cast<int>(*s), static_cast<int>(*e));
    }
  }
  return f;
}

// Texts are stored trimmed, but their ranges count from the text as sent: each range moves
// back by what the trim cut at the front and ends where the trimmed text ends, so it keeps
// styling the characters it was given for. A range left over spaces alone is dropped.
Formatting moved_into_trimmed(const Formatting& f, const std::string& sent, const std::string& trimmed) {
  if (trimmed.empty()) return {};
  // The trim cuts ASCII white space only: its bytes are UTF-16 units one for one.
  int lead = static_cast<int>(sent.find(trimmed));
  int length = utf16_length(trimmed);
  Formatting out;
  auto move = [&](const std::vector<std::pair<int, int>>& in, std::vector<std::pair<int, int>>& dst) {
    for (auto [s, e] : in) {
      int ns = std::max(s - lead, 0), ne = std::min(e - lead, length);
      if (ns < ne) dst.emplace_back(ns, ne);
    }
  };
  move(f.bold, out.bold);
  move(f.underline, out.underline);
  move(f.italic, out.italic);
  return out;
}

// Stores one media part as a public resource; gives its path.
std::string save_media(App& app, const FormFile& part, const std::string& field) {
  if (part.filename.empty() || part.size == 0) fail_field(field, "The " + field + " must be a non-empty file.");
  if (part.size > kMaxMediaBytes) fail_field(field, "The " + field + " must be at most 50 MB.");
  std::string ext = safe_extension(part.filename);
  if (!kMediaExtensions.count(ext)) fail_field(field, "The " + field + " must be an image, audio, video or PDF file.");
  std::string rel = app.uploads().save("res/questions", ext, part);
  std::string name = "uploads/" + rel.substr(4);
  app.store().resources.add(name, app.uploads().absolute(rel));
  return name;
}

// Applies the editor's form onto `q`. The editor sends every text that is not blank, so an
// absent text or formatting means blank; a stored file stays unless a new part replaces it.
void apply_form(App& app, const httplib::Request& req, Question& q) {
  auto text = [&](const std::string& key) {
    std::string v = trim(form_field(req, key).value_or(""));
    if (!valid_utf8(v) || v.size() > 20000) fail_field(key, "The " + key + " must be UTF-8 text of at most 20000 bytes.");
    return v;
  };
  if (auto id = form_field(req, "quiz_set_id"); id && parse_int64(trim(*id)) != q.quiz_set_id) {
    fail_field("quiz_set_id", "The quiz_set_id does not match the quiz set.");
  }
  std::string answer = text("correct_answer");
  if (answer != "A" && answer != "B" && answer != "C" && answer != "D") {
    fail_field("correct_answer", "The correct answer must be A, B, C or D.");
  }
  std::string type = lower_ascii(text("question_type"));
  if (!type.empty() && type != "reading" && type != "listening") {
    fail_field("question_type", "The question type must be reading or listening.");
  }
  Question n = q;
  n.question = text("question");
  n.optional_text = text("optional_text");
  n.correct_answer = answer;
  if (!type.empty()) n.question_type = type == "reading" ? "Reading" : "Listening";
  auto formatting = [&](const char* key, const char* text_key, const std::string& stored) {
    auto value = form_field(req, key);
    if (!value || trim(*value).empty()) return Formatting{};
    std::string sent = form_field(req, text_key).value_or("");
    return moved_into_trimmed(parse_ranges(key, *value, sent), sent, stored);
  };
  n.question_formatting = formatting("question_word_formatting", "question", n.question);
  n.optional_formatting = formatting("optional_word_formatting", "optional_text", n.optional_text);
  for (int i = 0; i < 4; ++i) {
    std::string key = std::string("choice_") + kLetters[i];
    n.choices[i].text = text(key + "_text");
    n.choices[i].formatting = {};
  }
  // Files last, once every text has passed.
  const auto* qfile = form_file(req, "question_file");
  const FormFile* cfiles[4];
  for (int i = 0; i < 4; ++i) cfiles[i] = form_file(req, std::string("choice_") + kLetters[i] + "_file");
  if (n.question.empty() && !qfile && n.question_file.empty()) fail_field("question", "Question must have text or a file (or both)");
  for (int i = 0; i < 4; ++i) {
    if (n.choices[i].text.empty() && !cfiles[i] && n.choices[i].file.empty()) {
      fail_field(std::string("choice_") + kLetters[i] + "_text",
                 std::string("Choice ") + kLetters[i] + " must have text or a file");
    }
  }
  if (qfile) n.question_file = save_media(app, *qfile, "question_file");
  for (int i = 0; i < 4; ++i) {
    if (cfiles[i]) n.choices[i].file = save_media(app, *cfiles[i], std::string("choice_") + kLetters[i] + "_file");
  }
  n.updated_at = now_timestamp();
  q = n;
}

Question& find_question(Store& s, std::int64_t quiz_set_id, std::int64_t id) {
  auto it = s.questions.find(id);
  if (it == s.questions.end() || it->second.quiz_set_id != quiz_set_id) fail(404, "Question not found");
  return it->second;
}

}  // namespace

void register_question_routes(App& app) {
  app.post(R"(/api/quiz-sets/(\d+)/questions)", {Need::Admin, Body::Multipart}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::int64_t quiz_set_id = path_id(req);
    std::lock_guard lock(app.store().mu);
    app.authenticate(req, Need::Admin);
    if (!app.store().quiz_sets.count(quiz_set_id)) fail(404, "Quiz set not found");
    if (!req.is_multipart_form_data()) fail(415, "Questions expect multipart/form-data");
    Question q;
    q.quiz_set_id = quiz_set_id;
    q.question_file.clear();
    apply_form(app, req, q);
    q.id = app.store().next_question_id++;
    q.created_at = q.updated_at;
    app.store().questions[q.id] = q;
    send_ok(res, "Question created successfully", app.store().authoring_question_json(q), 201);
  });

  app.post(R"(/api/quiz-sets/(\d+)/questions/(\d+))", {Need::Admin, Body::Multipart}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::int64_t quiz_set_id = path_id(req, 1), id = path_id(req, 2);
    std::lock_guard lock(app.store().mu);
    app.authenticate(req, Need::Admin);
    Question& q = find_question(app.store(), quiz_set_id, id);
    if (!req.is_multipart_form_data()) fail(415, "Questions expect multipart/form-data");
    apply_form(app, req, q);
    send_ok(res, "Question updated successfully", app.store().authoring_question_json(q));
  });

  app.del(R"(/api/quiz-sets/(\d+)/questions/(\d+))", {Need::Admin, Body::None}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::int64_t quiz_set_id = path_id(req, 1), id = path_id(req, 2);
    std::lock_guard lock(app.store().mu);
    app.authenticate(req, Need::Admin);
    find_question(app.store(), quiz_set_id, id);
    app.store().delete_question(id);
    send_ok(res, "Question deleted successfully", {{"id", id}});
  });
}

}  // namespace ovik
