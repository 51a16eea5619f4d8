/*
 * Fills a Store from the JSON files and the res tree of a data folder. load_seed registers the
 * resources first and then loads users, folders, files, quiz sets, grants, notices and questions,
 * an order in which entries refer only to what is already stored. Each JSON entry is wrapped in an
 * Entry, whose getters check types and name the entry in their errors. Bad data ends the load with
 * an exception and leaves the earlier entries in the store, while missing media only gives a
 * warning. No lock is taken here.
 */
#include "seed.hpp"

#include "crypto.hpp"

#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

namespace ovik {
namespace {

// Marks faults in the data itself. As a runtime_error it can be caught together with the one
// load_seed throws for a missing data folder.
struct SeedError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

json read_json(const fs::path& p) {
  std::ifstream in(p);
  if (!in) throw SeedError("cannot read " + p.string());
  std::stringstream ss;
  ss << in.rdbuf();
  // With exceptions switched off, a syntax error comes back as a discarded value, so it can be
  // reported with the path of the file.
  json j = json::parse(ss.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw SeedError(p.string() + " is not a JSON object");
  return j;
}

// Typed getters that name the entry at fault.
struct Entry {
  // Only a reference, so the parsed document must outlive the Entry. load_seed keeps each document
  // in a local while its entries are read.
  const json& j;
  std::string where;

  std::int64_t id(const char* key) const {
    // On a value that is not an object find gives end(), so a stray number or string in a list is
    // reported here as an entry without a proper id.
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) throw SeedError(where + ": \"" + key + "\" must be an integer");
    return it->get<std::int64_t>();
  }
  // A missing key and a null both give an empty text. With required set they are errors, but a
  // text that is present and empty still passes.
  std::string text(const char* key, bool required = false) const {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) {
      if (required) throw SeedError(where + ": \"" + key + "\" is required");
      return "";
    }
    if (!it->is_string()) throw SeedError(where + ": \"" + key + "\" must be a string");
    return it->get<std::string>();
  }
  std::string text_or(const char* key, const std::string& fallback) const {
    std::string v = text(key);
    return v.empty() ? fallback : v;
  }
  // No value keeps "not given" apart from a real 0.
  std::optional<std::int64_t> opt_int(const char* key) const {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return std::nullopt;
    if (!it->is_number_integer()) throw SeedError(where + ": \"" + key + "\" must be an integer");
    return it->get<std::int64_t>();
  }
  const json& array(const char* key) const {
    // Static because a reference is returned, which must stay valid after the call. Only a missing
    // key counts as an empty list; a null is refused.
    static const json empty = json::array();
    auto it = j.find(key);
    if (it == j.end()) return empty;
    if (!it->is_array()) throw SeedError(where + ": \"" + key + "\" must be a list");
    return *it;
  }
};

std::string one_of(const Entry& e, const char* key, const std::set<std::string>& allowed, const std::string& fallback) {
  std::string v = e.text(key);
  if (v.empty()) return fallback;
  // The match is exact, so "reading" is refused where "Reading" is allowed. Missing or empty text
  // never gets this far.
  if (!allowed.count(v)) throw SeedError(e.where + ": \"" + key + "\" has an unknown value " + v);
  return v;
}

std::string resource(Store& s, const Entry& e, const char* key) {
  std::string v = e.text(key);
  if (v.empty()) return v;
  if (!is_safe_relative(v)) throw SeedError(e.where + ": \"" + key + "\" is not a plain relative path");
  // The path is kept although the media is missing, so one absent picture does not stop the whole
  // load.
  if (!s.resources.contains(v)) std::cerr << "seed: warning: " << e.where << ": media " << v << " is missing\n";
  return v;
}

// Reads the entry's "id", names the entry by it from here on, and refuses an id seen before.
std::int64_t unique_id(Entry& e, std::set<std::int64_t>& seen) {
  std::int64_t id = e.id("id");
  e.where.append(" ").append(std::to_string(id));
  if (!seen.insert(id).second) throw SeedError(e.where + ": duplicate id " + std::to_string(id));
  return id;
}

// The entry's "folder_id"; folders load first, so it must name one already in the store.
std::int64_t folder_ref(const Store& s, const Entry& e) {
  std::int64_t id = e.id("folder_id");
  if (!s.folders.count(id)) throw SeedError(e.where + ": unknown folder");
  return id;
}

}  // namespace

void load_seed(Store& s, const fs::path& data_dir) {
  if (data_dir.empty() || !fs::is_directory(data_dir)) {
    throw std::runtime_error("data folder " + data_dir.string() + " does not exist");
  }
  // canonical needs an existing path, hence the check above. It resolves links and dots, giving
  // the later is_within test a real path to compare with.
  const fs::path root = fs::canonical(data_dir);
  // Must come before the first call of resource, which would otherwise report all media as
  // missing.
  s.resources.add_tree(root / "res", "");

  json accounts = read_json(root / "accounts.json");
  json catalogue = read_json(root / "catalogue.json");
  json quizzes = read_json(root / "questions.json");
  // Taken once, so entries without their own creation time share the same one.
  std::string now = now_timestamp();

  std::set<std::int64_t> seen;
  for (const auto& j : Entry{accounts, "accounts.json"}.array("users")) {
    Entry e{j, "accounts.json user"};
    User u;
    u.id = unique_id(e, seen);
    u.full_name = e.text("full_name", true);
    u.email = e.text("email", true);
    u.phone = e.text("phone");
    u.role = one_of(e, "role", {"admin", "user"}, "user");
    u.image = resource(s, e, "image");
    u.password_hash = hash_password(e.text("password", true));
    u.created_at = e.text_or("created_at", now);
    // The new user is not stored yet, so a match here is an earlier entry.
    if (s.user_by_email(u.email)) throw SeedError(e.where + ": duplicate e-mail " + u.email);
    s.users[u.id] = u;
    // Keeps the counter beyond the highest id whatever the order in the file: after ids 7 and 3 it
    // is at least 8, so a user created later cannot overwrite a loaded one.
    s.next_user_id = std::max(s.next_user_id, u.id + 1);
  }

  Entry cat{catalogue, "catalogue.json"};
  // Ids need to be unique only within their kind, so a folder 1 and a file 1 may both exist.
  seen.clear();
  for (const auto& j : cat.array("folders")) {
    Entry e{j, "catalogue.json folder"};
    Folder f;
    f.id = unique_id(e, seen);
    f.name = e.text("name", true);
    f.icon_path = resource(s, e, "icon");
    f.created_at = e.text_or("created_at", now);
    s.folders[f.id] = f;
    s.next_folder_id = std::max(s.next_folder_id, f.id + 1);
  }

  seen.clear();
  for (const auto& j : cat.array("files")) {
    Entry e{j, "catalogue.json file"};
    FileItem f;
    f.id = unique_id(e, seen);
    f.folder_id = folder_ref(s, e);
    f.name = e.text("name", true);
    std::string source = e.text("source", true);
    if (!is_safe_relative(source)) throw SeedError(e.where + ": \"source\" is not a plain relative path");
    // For the source "docs/a.pdf" the public path is "storage/docs/a.pdf", while the disk path is
    // docs/a.pdf under the root. The file is listed even when the check below warns about it.
    f.file_path = "storage/" + source;
    f.disk_path = root / source;
    if (!fs::is_regular_file(f.disk_path) || !is_within(root, f.disk_path)) {
      std::cerr << "seed: warning: " << e.where << ": " << source << " is missing\n";
    }
    f.icon_path = resource(s, e, "icon");
    f.access_type = one_of(e, "access_type", {"all", "logged_in", "private"}, "all");
    f.status = one_of(e, "status", {"active", "inactive"}, "active");
    f.created_at = e.text_or("created_at", now);
    s.files[f.id] = f;
    s.next_file_id = std::max(s.next_file_id, f.id + 1);
  }

  seen.clear();
  for (const auto& j : cat.array("quiz_sets")) {
    Entry e{j, "catalogue.json quiz set"};
    QuizSet q;
    q.id = unique_id(e, seen);
    q.folder_id = folder_ref(s, e);
    q.name = e.text("name", true);
    q.description = e.text("description");
    q.icon_path = resource(s, e, "icon");
    q.access_type = one_of(e, "access_type", {"all", "logged_in", "private"}, "all");
    q.status = one_of(e, "status", {"published", "draft"}, "draft");
    q.duration_minutes = e.opt_int("duration_minutes");
    q.passing_score = e.opt_int("passing_score");
    q.created_at = e.text_or("created_at", now);
    s.quiz_sets[q.id] = q;
    s.next_quiz_set_id = std::max(s.next_quiz_set_id, q.id + 1);
  }

  for (const auto& j : cat.array("grants")) {
    Entry e{j, "catalogue.json grant"};
    std::int64_t uid = e.id("user_id"), item = e.id("item_id");
    std::string type = e.text("item_type", true);
    if (!s.users.count(uid)) throw SeedError(e.where + ": unknown user " + std::to_string(uid));
    // File and quiz set ids can overlap, so the item type is part of the grant. An unknown type
    // and an unknown id both end in the error below.
    if (type == "file" && s.files.count(item)) s.grants.insert({uid, ItemType::File, item});
    else if (type == "quiz_set" && s.quiz_sets.count(item)) s.grants.insert({uid, ItemType::QuizSet, item});
    else throw SeedError(e.where + ": unknown " + type + " " + std::to_string(item));
  }

  // Notices are optional in a data folder.
  if (fs::exists(root / "notices.json")) {
    json notices = read_json(root / "notices.json");
    seen.clear();
    for (const auto& j : Entry{notices, "notices.json"}.array("notices")) {
      Entry e{j, "notices.json notice"};
      Notice n;
      n.id = unique_id(e, seen);
      n.title = e.text("title", true);
      n.content = e.text("content");
      n.priority = one_of(e, "priority", {"high", "normal", "low"}, "normal");
      n.notice_type = e.text_or("notice_type", "general");
      n.created_by_name = e.text("created_by_name");
      n.created_at = e.text("created_at", true);
      n.updated_at = n.created_at;
      for (const auto& aj : e.array("attachments")) {
        Entry ae{aj, e.where + " attachment"};
        Attachment a;
        a.file_path = resource(s, ae, "path");
        if (a.file_path.empty()) throw SeedError(ae.where + ": \"path\" is required");
        // For "a/b/c.pdf" this gives "c.pdf". Without a slash rfind gives npos, and npos + 1 wraps
        // to 0, so the whole path becomes the name.
        a.file_name = ae.text_or("file_name", a.file_path.substr(a.file_path.rfind('/') + 1));
        a.file_type = extension_of(a.file_path);
        a.mime_type = mime_for_extension(a.file_type);
        a.disk_path = s.resources.find(a.file_path).value_or(fs::path());
        // Attachments draw their ids from the same counter as catalogue files. Those are loaded
        // earlier, so the counter is already past their ids.
        a.id = s.next_file_id++;
        n.attachments.push_back(a);
      }
      s.notices[n.id] = n;
      s.next_notice_id = std::max(s.next_notice_id, n.id + 1);
    }
  }

  seen.clear();
  static const char* letters[] = {"A", "B", "C", "D"};
  for (const auto& j : Entry{quizzes, "questions.json"}.array("questions")) {
    Entry e{j, "questions.json question"};
    Question q;
    q.id = unique_id(e, seen);
    q.quiz_set_id = e.id("quiz_set_id");
    if (!s.quiz_sets.count(q.quiz_set_id)) throw SeedError(e.where + ": unknown quiz set");
    q.question_type = one_of(e, "question_type", {"Reading", "Listening"}, "Reading");
    q.question = e.text("question", true);
    q.optional_text = e.text("passage");
    q.question_file = resource(s, e, "question_file");
    // The empty fallback only signals a missing letter, which the next line turns into an error.
    q.correct_answer = one_of(e, "correct_answer", {"A", "B", "C", "D"}, "");
    if (q.correct_answer.empty()) throw SeedError(e.where + ": \"correct_answer\" is required");
    // j is known to be an object because an id was found in it; value would throw on another type.
    // The text goes in together with its format, so it must be set first.
    q.question_formatting = formatting_from_word_indices(q.question, j.value("question_format", json::object()));
    q.optional_formatting = formatting_from_word_indices(q.optional_text, j.value("passage_format", json::object()));
    const json& choices = e.array("choices");
    if (choices.size() != 4) throw SeedError(e.where + ": needs exactly 4 choices");
    for (int i = 0; i < 4; ++i) {
      // Needed before the call of value below, which throws its own error on anything but an
      // object and would not name the choice.
      if (!choices[i].is_object()) throw SeedError(e.where + ": choice " + letters[i] + " must be an object");
      Entry ce{choices[i], e.where + " choice " + letters[i]};
      q.choices[i].text = ce.text("text");
      q.choices[i].file = resource(s, ce, "file");
      q.choices[i].formatting = formatting_from_word_indices(q.choices[i].text, choices[i].value("format", json::object()));
      if (q.choices[i].text.empty() && q.choices[i].file.empty()) throw SeedError(ce.where + ": needs a text or a file");
    }
    q.created_at = now;
    // Stored only after all four choices have passed, so the store never holds a half-read
    // question.
    s.questions[q.id] = q;
    s.next_question_id = std::max(s.next_question_id, q.id + 1);
  }
}

}  // namespace ovik
