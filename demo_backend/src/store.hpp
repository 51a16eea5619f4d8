#pragma once
// The backend's whole state, held in memory and rebuilt from the seed at every start.
#include "http_util.hpp"
#include "media.hpp"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace ovik {

struct User {
  std::int64_t id = 0;
  std::string full_name, email, phone, image, role = "user", password_hash, created_at;
};

struct Folder {
  std::int64_t id = 0;
  std::string name, icon_path, created_at;
};

struct FileItem {
  std::int64_t id = 0, folder_id = 0;
  std::string name, access_type = "all", status = "active", icon_path, file_path, created_at;
  fs::path disk_path;  // where the bytes are; file_path is only the public name
  bool uploaded = false;  // bytes in the upload folder, removed with the record
};

struct QuizSet {
  std::int64_t id = 0, folder_id = 0;
  std::string name, description, icon_path, access_type = "all", status = "draft", created_at;
  std::optional<std::int64_t> duration_minutes, passing_score;
  bool is_published() const { return status == "published"; }
};

// Character ranges [start, end) in UTF-16 units, per style: the authoring form of formatting.
struct Formatting {
  std::vector<std::pair<int, int>> bold, underline, italic;
};

struct Choice {
  std::string text, file;
  Formatting formatting;
};

struct Question {
  std::int64_t id = 0, quiz_set_id = 0;
  std::string question, optional_text, question_file, question_type = "Reading", correct_answer = "A",
      created_at, updated_at;
  std::array<Choice, 4> choices;
  Formatting question_formatting, optional_formatting;
};

struct Attempt {
  std::int64_t id = 0, quiz_set_id = 0, user_id = 0;  // user 0: a guest
  int question_count = 0;
  std::string started_at;
  bool submitted = false;
};

struct Session {
  std::int64_t user_id = 0;
  std::string csrf_token;
  std::chrono::steady_clock::time_point last_seen;
};

// A file attached to a notice. Its id shares the catalogue files' number space, because the
// client downloads both through /api/files/<id>/download.
struct Attachment {
  std::int64_t id = 0;
  std::string file_name, file_path, mime_type, file_type;  // file_path: a resource name (/api/res/)
  fs::path disk_path;
  bool uploaded = false;
};

struct Notice {
  std::int64_t id = 0;
  std::string title, content, priority = "normal", notice_type = "general", created_by_name, created_at, updated_at;
  std::vector<Attachment> attachments;
};

enum class ItemType { File, QuizSet };

struct Store {
  std::mutex mu;  // every handler holds it while it reads or changes state
  // The time sessions and login failures are measured in; tests move it on.
  std::function<std::chrono::steady_clock::time_point()> clock = [] { return std::chrono::steady_clock::now(); };
  std::chrono::steady_clock::time_point now() const { return clock(); }

  std::map<std::int64_t, User> users;
  std::map<std::int64_t, Folder> folders;
  std::map<std::int64_t, FileItem> files;
  std::map<std::int64_t, QuizSet> quiz_sets;
  std::map<std::int64_t, Question> questions;
  std::map<std::int64_t, Attempt> attempts;
  std::map<std::int64_t, Notice> notices;
  std::set<std::tuple<std::int64_t, ItemType, std::int64_t>> grants;  // user, kind, item
  std::map<std::string, Session> sessions;                           // by cookie value

  struct LoginFailures {
    int count = 0;
    int checking = 0;  // passwords being checked now, counted as failures until they pass
    std::chrono::steady_clock::time_point first;
  };
  std::map<std::string, LoginFailures> login_failures;  // by lower-cased e-mail
  std::condition_variable login_checked;                // with `mu`: a password check has ended

  // A session ends after this long without a request, and a user keeps this many at most
  // (the least recently used goes first).
  std::chrono::steady_clock::duration session_idle_timeout = std::chrono::hours(12);
  std::size_t max_sessions_per_user = 32;
  // The live session with this id, or null; an expired one is removed.
  Session* live_session(const std::string& id);
  void add_session(const std::string& id, Session s);

  ResourceRegistry resources;  // served under /api/res/

  std::int64_t next_user_id = 1, next_folder_id = 1, next_file_id = 1, next_quiz_set_id = 1,
               next_question_id = 1, next_notice_id = 1;
  // Attempt ids cannot be guessed (guests share one owner): random, below 2^53 so that a JSON
  // number holds them exactly.
  std::int64_t new_attempt_id() const;

  const User* user_by_email(const std::string& email) const;

  // Who may open what. `viewer` is null for a guest.
  bool is_granted(const User& u, ItemType kind, std::int64_t id) const;
  bool can_open_file(const User* viewer, const FileItem& f, bool require_active = true) const;
  bool can_open_quiz_set(const User* viewer, const QuizSet& q) const;
  bool is_public_file(const FileItem& f) const;
  bool is_public_quiz_set(const QuizSet& q) const;

  int question_count(std::int64_t quiz_set_id) const;
  std::vector<const Question*> questions_of(std::int64_t quiz_set_id) const;

  void delete_file(std::int64_t id);
  void delete_quiz_set(std::int64_t id);
  void delete_folder(std::int64_t id);
  void delete_question(std::int64_t id);
  // Removes an uploaded resource ("uploads/...") from disk and from /api/res/ once no record
  // names it; seed resources stay.
  void release_upload(const std::string& name);

  // Answer records, one per client record type.
  json user_json(const User& u) const;
  json folder_json(const Folder& f, const User* viewer) const;
  json file_json(const FileItem& f) const;
  json quiz_set_json(const QuizSet& q) const;
  json granted_file_json(const FileItem& f) const;
  json granted_quiz_set_json(const QuizSet& q) const;
  json public_folder_json(const Folder& f) const;
  json public_file_json(const FileItem& f) const;
  json public_quiz_set_json(const QuizSet& q) const;
  json player_question_json(const Question& q) const;
  // The editor's form: the question and passage formatting as character ranges per style.
  json authoring_question_json(const Question& q) const;
  json notice_json(const Notice& n) const;
  const Attachment* find_attachment(std::int64_t id) const;
};

// The player's form of formatting: one {"bold","underline","italic"} object per word.
json per_word_formatting(const std::string& text, const Formatting& f);
json ranges_json(const Formatting& f);  // {"bold": [{"start", "end"}], ...}, null when empty
// Word indices per style (as the seed writes them) into character ranges.
Formatting formatting_from_word_indices(const std::string& text, const json& styles);

json text_or_null(const std::string& s);

}  // namespace ovik
