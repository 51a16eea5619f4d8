/*
 * Answers questions about the in-memory maps, decides who may open an item, deletes records with
 * what hangs on them, and turns records into JSON. Deletion runs downwards: a folder takes its
 * files and quiz sets, a quiz set its questions, and each step erases its record before
 * release_upload looks for remaining users of an image. The folder counts use the same access
 * checks that decide opening. Nothing here locks `mu`, so the caller must hold it for the call and
 * for as long as it uses a returned pointer, which points straight into the maps.
 */
#include "store.hpp"

#include "crypto.hpp"

#include <algorithm>

namespace ovik {

json text_or_null(const std::string& s) { return s.empty() ? json(nullptr) : json(s); }

const User* Store::user_by_email(const std::string& email) const {
  auto wanted = lower_ascii(trim(email));
  for (const auto& [id, u] : users) {
    if (lower_ascii(u.email) == wanted) return &u;
  }
  return nullptr;
}

bool Store::is_granted(const User& u, ItemType kind, std::int64_t id) const {
  return grants.count({u.id, kind, id}) != 0;
}

// Matches what can_open_file grants a guest by default; a change to one rule needs the same change
// in the other.
bool Store::is_public_file(const FileItem& f) const {
  return f.access_type == "all" && f.status == "active";
}

bool Store::is_public_quiz_set(const QuizSet& q) const {
  return q.access_type == "all" && q.is_published();
}

// The order of the tests is the rule. Administrators pass first, so they also open inactive files.
// The status test then stops other viewers, even those holding a grant, unless require_active is
// false. An access type other than "all" or "logged_in" falls through to the grant lookup, so an
// unknown value closes the file instead of opening it.
bool Store::can_open_file(const User* viewer, const FileItem& f, bool require_active) const {
  if (viewer && viewer->role == "admin") return true;
  if (require_active && f.status != "active") return false;
  if (f.access_type == "all") return true;
  if (!viewer) return false;
  if (f.access_type == "logged_in") return true;
  return is_granted(*viewer, ItemType::File, f.id);
}

// Same ladder as can_open_file, but with no way to skip the status test: a draft opens for
// administrators only, whatever grants exist.
bool Store::can_open_quiz_set(const User* viewer, const QuizSet& q) const {
  if (viewer && viewer->role == "admin") return true;
  if (!q.is_published()) return false;
  if (q.access_type == "all") return true;
  if (!viewer) return false;
  if (q.access_type == "logged_in") return true;
  return is_granted(*viewer, ItemType::QuizSet, q.id);
}

// Scans the questions of all sets, adding each comparison as 0 or 1, so the cost grows with the
// whole store and not with the one set.
int Store::question_count(std::int64_t quiz_set_id) const {
  int n = 0;
  for (const auto& [id, q] : questions) n += q.quiz_set_id == quiz_set_id;
  return n;
}

// Questions come in ascending id order, the map's own. The pointers stay good while other
// questions are added or removed, but dangle once their own question is deleted.
std::vector<const Question*> Store::questions_of(std::int64_t quiz_set_id) const {
  std::vector<const Question*> out;
  for (const auto& [id, q] : questions) {
    if (q.quiz_set_id == quiz_set_id) out.push_back(&q);
  }
  return out;
}

void Store::delete_file(std::int64_t id) {
  auto it = files.find(id);
  if (it == files.end()) return;
  // Only uploaded bytes are removed; a seed file stays on disk. The error code keeps a failed
  // removal from throwing, so the record goes even if the bytes could not.
  if (it->second.uploaded) {
    std::error_code ec;
    fs::remove(it->second.disk_path, ec);
  }
  // Copied because erasing the record destroys the string. The release has to come after the
  // erase: before it, release_upload would find this very record still naming the icon and keep
  // it.
  std::string icon = it->second.icon_path;
  std::erase_if(grants, [&](const auto& g) { return std::get<1>(g) == ItemType::File && std::get<2>(g) == id; });
  files.erase(it);
  release_upload(icon);
}

void Store::delete_question(std::int64_t id) {
  auto it = questions.find(id);
  if (it == questions.end()) return;
  // Names are gathered before the erase for the same reason as in delete_file. Empty ones may go
  // into the list, since release_upload ignores names outside "uploads/".
  std::vector<std::string> media = {it->second.question_file};
  for (const auto& c : it->second.choices) media.push_back(c.file);
  questions.erase(it);
  for (const auto& m : media) release_upload(m);
}

void Store::delete_quiz_set(std::int64_t id) {
  // Ids are collected first because delete_question erases from the map this loop walks, which
  // would invalidate its iterator.
  std::vector<std::int64_t> question_ids;
  for (const auto& [qid, q] : questions) if (q.quiz_set_id == id) question_ids.push_back(qid);
  for (auto qid : question_ids) delete_question(qid);
  // Attempts, grants and questions are cleared before the set itself is looked up, so leftovers go
  // even when no set has this id.
  std::erase_if(attempts, [&](const auto& kv) { return kv.second.quiz_set_id == id; });
  std::erase_if(grants, [&](const auto& g) { return std::get<1>(g) == ItemType::QuizSet && std::get<2>(g) == id; });
  auto it = quiz_sets.find(id);
  if (it == quiz_sets.end()) return;
  std::string icon = it->second.icon_path;
  quiz_sets.erase(it);
  release_upload(icon);
}

// Gathers ids before deleting, as delete_quiz_set does, and leaves the grants, attempts and media
// of the contents to the two delete methods. The folder's own icon comes last, when neither the
// folder nor its contents can still name it.
void Store::delete_folder(std::int64_t id) {
  std::vector<std::int64_t> file_ids, quiz_ids;
  for (const auto& [fid, f] : files) if (f.folder_id == id) file_ids.push_back(fid);
  for (const auto& [qid, q] : quiz_sets) if (q.folder_id == id) quiz_ids.push_back(qid);
  for (auto fid : file_ids) delete_file(fid);
  for (auto qid : quiz_ids) delete_quiz_set(qid);
  auto it = folders.find(id);
  if (it == folders.end()) return;
  std::string icon = it->second.icon_path;
  folders.erase(it);
  release_upload(icon);
}

void Store::release_upload(const std::string& name) {
  // rfind with position 0 can only match at the start, so this is a prefix test: "uploads/a.png"
  // goes on, while "img/uploads/a.png" and an empty name return here.
  if (name.rfind("uploads/", 0) != 0) return;
  auto named = [&](const std::string& v) { return v == name; };
  // One image may serve several records, so a single remaining use keeps it. A new record field
  // that can hold an upload name must be added to these scans, or its image will vanish when
  // another user of it is deleted.
  for (const auto& [id, u] : users) if (named(u.image)) return;
  for (const auto& [id, f] : folders) if (named(f.icon_path)) return;
  for (const auto& [id, f] : files) if (named(f.icon_path)) return;
  for (const auto& [id, q] : quiz_sets) if (named(q.icon_path)) return;
  for (const auto& [id, q] : questions) {
    if (named(q.question_file)) return;
    for (const auto& c : q.choices) if (named(c.file)) return;
  }
  for (const auto& [id, n] : notices) {
    for (const auto& a : n.attachments) if (named(a.file_path)) return;
  }
  if (auto disk = resources.find(name)) {
    // The name is dropped from the registry below even if the disk removal fails.
    std::error_code ec;
    fs::remove(*disk, ec);
  }
  resources.remove(name);
}

Session* Store::live_session(const std::string& id) {
  auto it = sessions.find(id);
  if (it == sessions.end()) return nullptr;
  // A session idle for exactly the timeout is still live, as the test is strict. The lookup leaves
  // last_seen as it was, so the caller has to move it on to keep a session in use from expiring.
  // The returned pointer is valid until the session is erased, which add_session may also do.
  if (now() - it->second.last_seen > session_idle_timeout) {
    sessions.erase(it);
    return nullptr;
  }
  return &it->second;
}

void Store::add_session(const std::string& id, Session s) {
  // One reading of the clock serves both the expiry sweep and the new session's stamp. The sweep
  // runs first so that expired sessions don't count towards the user's limit.
  auto t = now();
  std::erase_if(sessions, [&](const auto& kv) { return t - kv.second.last_seen > session_idle_timeout; });
  std::vector<std::map<std::string, Session>::iterator> own;
  for (auto it = sessions.begin(); it != sessions.end(); ++it) {
    if (it->second.user_id == s.user_id) own.push_back(it);
  }
  if (own.size() >= max_sessions_per_user) {
    std::sort(own.begin(), own.end(), [](auto a, auto b) { return a->second.last_seen < b->second.last_seen; });
    // Erases from the least recently used end until there is room for one more. With a limit of 32
    // and 32 sessions, only i = 0 satisfies i + 32 <= 32, leaving 31 plus the new one; with 34,
    // three go. Erasing from a map leaves the other stored iterators valid.
    for (std::size_t i = 0; i + max_sessions_per_user <= own.size(); ++i) sessions.erase(own[i]);
  }
  s.last_seen = t;
  sessions[id] = std::move(s);
}

std::int64_t Store::new_attempt_id() const {
  for (;;) {
    // The shift leaves 52 random bits and the OR sets bit 52, so ids run from 2^52 to 2^53 - 1 and
    // are never 0. The id is not reserved: the caller must insert the attempt under the same hold
    // of the lock, or another call could draw it too.
    std::int64_t id = static_cast<std::int64_t>((std::uint64_t{1} << 52) | (random_u64() >> 12));
    if (!attempts.count(id)) return id;
  }
}

json Store::user_json(const User& u) const {
  return {{"id", u.id},           {"full_name", u.full_name}, {"email", u.email},
          {"phone", text_or_null(u.phone)}, {"image", text_or_null(u.image)}, {"role", u.role},
          {"created_at", u.created_at}};
}

json Store::folder_json(const Folder& f, const User* viewer) const {
  // Counts what this viewer's catalogue lists show: everything for administrators, the free
  // open items for learners.
  bool admin = viewer && viewer->role == "admin";
  std::int64_t file_count = 0, quiz_count = 0;
  for (const auto& [id, file] : files) {
    if (file.folder_id != f.id) continue;
    // The bool adds 0 or 1. A private file is left out for a learner even when granted to them,
    // and the admin test comes first because administrators do count private ones.
    file_count += admin || (file.access_type != "private" && can_open_file(viewer, file));
  }
  for (const auto& [id, q] : quiz_sets) {
    if (q.folder_id != f.id) continue;
    quiz_count += admin || (q.access_type != "private" && can_open_quiz_set(viewer, q));
  }
  return {{"id", f.id},
          {"name", f.name},
          {"icon_path", text_or_null(f.icon_path)},
          {"file_count", file_count},
          {"quiz_set_count", quiz_count},
          {"created_at", f.created_at}};
}

namespace {
// A missing folder gives an empty name, which the records pass on as "", while a missing icon
// becomes null through text_or_null.
std::string folder_name(const Store& s, std::int64_t id) {
  auto it = s.folders.find(id);
  return it == s.folders.end() ? std::string() : it->second.name;
}
std::string folder_icon(const Store& s, std::int64_t id) {
  auto it = s.folders.find(id);
  return it == s.folders.end() ? std::string() : it->second.icon_path;
}
// A file that cannot be measured counts as 0 bytes here; notice_json reports null in that case.
std::int64_t size_on_disk(const fs::path& p) {
  std::error_code ec;
  auto n = fs::file_size(p, ec);
  return ec ? 0 : static_cast<std::int64_t>(n);
}
}  // namespace

// The MIME type follows the extension of the public name, while the size is read from the real
// file on each call, so listing many files costs one disk query apiece.
json Store::file_json(const FileItem& f) const {
  return {{"id", f.id},
          {"folder_id", f.folder_id},
          {"name", f.name},
          {"access_type", f.access_type},
          {"status", f.status},
          {"icon_path", text_or_null(f.icon_path)},
          {"file_path", f.file_path},
          {"folder_name", folder_name(*this, f.folder_id)},
          {"folder_icon_path", text_or_null(folder_icon(*this, f.folder_id))},
          {"created_at", f.created_at},
          {"mime_type", mime_for_extension(extension_of(f.file_path))},
          {"file_size", size_on_disk(f.disk_path)}};
}

json Store::quiz_set_json(const QuizSet& q) const {
  // Counted once because the count scans all questions; the two count keys below carry the same
  // number.
  int count = question_count(q.id);
  return {{"id", q.id},
          {"folder_id", q.folder_id},
          {"name", q.name},
          {"description", text_or_null(q.description)},
          {"icon_path", text_or_null(q.icon_path)},
          {"access_type", q.access_type},
          {"status", q.status},
          {"question_count", count},
          {"total_questions", count},
          {"duration_minutes", q.duration_minutes ? json(*q.duration_minutes) : json(nullptr)},
          {"passing_score", q.passing_score ? json(*q.passing_score) : json(nullptr)},
          {"is_published", q.is_published()},
          {"folder_name", folder_name(*this, q.folder_id)},
          {"created_at", q.created_at}};
}

// Does no disk access, unlike file_json. public_file_json is built from this record, so a field
// added here also reaches the public lists.
json Store::granted_file_json(const FileItem& f) const {
  return {{"id", f.id},
          {"name", f.name},
          {"file_path", f.file_path},
          {"icon_path", text_or_null(f.icon_path)},
          {"access_type", f.access_type},
          {"status", f.status},
          {"created_at", f.created_at},
          {"folder_id", f.folder_id},
          {"folder_name", folder_name(*this, f.folder_id)},
          {"folder_icon_path", text_or_null(folder_icon(*this, f.folder_id))}};
}

json Store::granted_quiz_set_json(const QuizSet& q) const {
  // The catalogue form with numbers for absent limits, and the folder's icon in place of the
  // creation time.
  json j = quiz_set_json(q);
  // 0 stands for "no limit set" here, where quiz_set_json gives null; a stored 0 looks the same.
  j["duration_minutes"] = q.duration_minutes.value_or(0);
  j["passing_score"] = q.passing_score.value_or(0);
  j.erase("created_at");
  j["folder_icon_path"] = text_or_null(folder_icon(*this, q.folder_id));
  return j;
}

json Store::public_folder_json(const Folder& f) const {
  std::int64_t n = 0;
  for (const auto& [id, file] : files) n += file.folder_id == f.id && is_public_file(file);
  return {{"id", f.id},
          {"name", f.name},
          {"icon_path", text_or_null(f.icon_path)},
          {"file_count", n},
          {"created_at", f.created_at}};
}

json Store::public_file_json(const FileItem& f) const {
  // The granted form without the folder id: the public lists are read one folder at a time.
  json j = granted_file_json(f);
  j.erase("folder_id");
  return j;
}

// Written out separately, with the name under "title", so a field added to quiz_set_json does not
// appear here by itself.
json Store::public_quiz_set_json(const QuizSet& q) const {
  return {{"id", q.id},
          {"title", q.name},
          {"description", text_or_null(q.description)},
          {"icon_path", text_or_null(q.icon_path)},
          {"question_count", question_count(q.id)},
          {"duration_minutes", q.duration_minutes ? json(*q.duration_minutes) : json(nullptr)},
          {"access_type", q.access_type},
          {"status", q.status},
          {"created_at", q.created_at},
          {"folder_name", folder_name(*this, q.folder_id)},
          {"folder_icon_path", text_or_null(folder_icon(*this, q.folder_id))}};
}

// A style without ranges gets no key at all. Bold over [0, 5) alone gives {"bold": [{"start": 0,
// "end": 5}]}.
json ranges_json(const Formatting& f) {
  json out = json::object();
  auto put = [&](const char* key, const std::vector<std::pair<int, int>>& ranges) {
    if (ranges.empty()) return;
    json list = json::array();
    for (auto [s, e] : ranges) list.push_back({{"start", s}, {"end", e}});
    out[key] = list;
  };
  put("bold", f.bold);
  put("underline", f.underline);
  put("italic", f.italic);
  return out.empty() ? json(nullptr) : out;
}

// Starts from the player's form and overwrites the two formatting lists with ranges; the choices
// keep their per-word form. A question never edited reports its creation time as updated_at.
json Store::authoring_question_json(const Question& q) const {
  json out = player_question_json(q);
  out["question_word_formatting"] = ranges_json(q.question_formatting);
  out["optional_word_formatting"] = ranges_json(q.optional_formatting);
  out["updated_at"] = q.updated_at.empty() ? q.created_at : q.updated_at;
  return out;
}

json Store::notice_json(const Notice& n) const {
  json attachments = json::array();
  for (const auto& a : n.attachments) {
    std::error_code ec;
    auto size = fs::file_size(a.disk_path, ec);
    attachments.push_back({{"id", a.id},
                           {"file_name", a.file_name},
                           {"file_path", a.file_path},
                           {"mime_type", a.mime_type},
                           {"file_type", a.file_type},
                           {"file_size", ec ? json(nullptr) : json(static_cast<std::int64_t>(size))}});
  }
  return {{"id", n.id},
          {"title", n.title},
          {"content", n.content},
          {"attachments", attachments},
          {"created_at", n.created_at},
          {"updated_at", n.updated_at},
          {"notice_type", n.notice_type},
          {"priority", n.priority},
          {"created_by_name", text_or_null(n.created_by_name)}};
}

// Searches notice by notice, since attachments have no map of their own. The pointer goes into a
// notice's vector and dangles once that vector changes or the notice is erased.
const Attachment* Store::find_attachment(std::int64_t id) const {
  for (const auto& [nid, n] : notices) {
    for (const auto& a : n.attachments) {
      if (a.id == id) return &a;
    }
  }
  return nullptr;
}

// The player's form of a text's formatting, made from the editor's character ranges:
//  1. The words are what splitting the text at every single space " " gives, as the player
//     splits it: two spaces in a row make an empty word, which still takes its place in the
//     list; tabs and line breaks do not split.
//  2. Each word spans UTF-16 units [start, end) of the text, the unit the ranges count in
//     (a character above U+FFFF takes two).
//  3. Word i gets {"bold", "underline", "italic"}, each true when some range of that style
//     shares at least one unit with the word: a range over part of a word styles the whole
//     word, a range over two words styles both. An empty word is never styled.
//  4. The list has one entry per word, in order; an empty text gives an empty list.
json per_word_formatting(const std::string& text, const Formatting& f) {
  json out = json::array();
  if (text.empty()) return out;
  auto hit = [](const std::vector<std::pair<int, int>>& ranges, int s, int e) {
    // Without this, an empty word at [5, 5) inside a range [4, 8) would pass the overlap test
    // below.
    if (s >= e) return false;
    // Half-open overlap: for the word [6, 11), the range [8, 9) hits since 8 < 11 and 6 < 9, while
    // [0, 6) ends where the word begins and misses.
    return std::any_of(ranges.begin(), ranges.end(),
                       [&](const auto& r) { return r.first < e && s < r.second; });
  };
  for (auto [s, e] : utf16_word_spans(text)) {
    out.push_back({{"bold", hit(f.bold, s, e)},
                   {"underline", hit(f.underline, s, e)},
                   {"italic", hit(f.italic, s, e)}});
  }
  return out;
}

// Turns each listed word into its own range. For "Hello big world" the spans are [0, 5), [6, 9)
// and [10, 15), so "bold": [0, 2] gives [0, 5) and [10, 15). Adjacent words are not merged, so the
// space between them stays unstyled. Entries that are not integers or name no word are skipped
// without an error, and styles that are not an object give empty formatting.
Formatting formatting_from_word_indices(const std::string& text, const json& styles) {
  Formatting f;
  if (!styles.is_object()) return f;
  auto spans = utf16_word_spans(text);
  auto fill = [&](const char* key, std::vector<std::pair<int, int>>& dst) {
    auto it = styles.find(key);
    if (it == styles.end() || !it->is_array()) return;
    for (const auto& idx : *it) {
      if (!idx.is_number_integer()) continue;
      auto i = idx.get<std::int64_t>();
      if (i >= 0 && static_cast<std::size_t>(i) < spans.size()) dst.push_back(spans[i]);
    }
  };
  fill("bold", f.bold);
  fill("underline", f.underline);
  fill("italic", f.italic);
  return f;
}

json Store::player_question_json(const Question& q) const {
  json out = {{"id", q.id},
              {"quiz_set_id", q.quiz_set_id},
              {"question", q.question},
              {"optional_text", text_or_null(q.optional_text)},
              {"question_file", text_or_null(q.question_file)},
              {"question_type", q.question_type}};
  static const char* letters[] = {"A", "B", "C", "D"};
  // The bound must match both the letters above and the fixed four choices of a Question; choice 0
  // goes out as "choice_A", choice 3 as "choice_D".
  for (int i = 0; i < 4; ++i) {
    const auto& c = q.choices[i];
    out[std::string("choice_") + letters[i]] = {{"text", c.text},
                                                {"file", text_or_null(c.file)},
                                                {"word_formatting", per_word_formatting(c.text, c.formatting)}};
  }
  out["correct_answer"] = q.correct_answer;
  out["question_word_formatting"] = per_word_formatting(q.question, q.question_formatting);
  out["optional_word_formatting"] = per_word_formatting(q.optional_text, q.optional_formatting);
  out["created_at"] = q.created_at;
  return out;
}

}  // namespace ovik
