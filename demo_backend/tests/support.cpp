/*
 * Runs the application in-process for the tests and judges its answers. A Server gets the shared
 * seed folder and a storage folder of its own, binds a port, serves on a second thread and talks
 * to itself through one HTTP client. Requests pass through headers_for(), which adds the session's
 * cookie and token, and come back through wrap(), which turns the result into a Reply. The expect_
 * functions then check such a Reply, or a record inside it, and report through GoogleTest. Seed
 * data is built once per process, so Servers that take the default folder read the same files.
 */
#include "support.hpp"

#include "crypto.hpp"

#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace ovik::test {
namespace {

// A file that can't be opened reads as empty text, which json::parse rejects with an exception, so
// a missing seed file stops the set-up instead of yielding an empty document.
json read_json_file(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return json::parse(ss.str());
}

// Creates missing parent folders first, since ofstream does not. An existing file is truncated, so
// two records that name the same path just write the same bytes twice.
void write_file(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// Null, non-string and empty values are skipped, which lets callers pass optional fields
// unchecked. The folder in `under` is part of the location but not of the bytes: value "a/b.png"
// under "res" is written to res/a/b.png and holds "media:a/b.png".
void placeholder(const fs::path& root, const json& v, const std::string& under) {
  if (v.is_string() && !v.get<std::string>().empty()) {
    write_file(root / under / v.get<std::string>(), "media:" + v.get<std::string>());
  }
}

// Type predicates of the client's records.
bool is_text_or_null(const json& j, const char* k) { return !j.contains(k) || j[k].is_null() || j[k].is_string(); }
// An absent key counts as null here. The contains() test must come first, because operator[] on a
// const json object requires the key to exist. A float such as 3.0 is refused.
bool is_int_or_null(const json& j, const char* k) { return !j.contains(k) || j[k].is_null() || j[k].is_number_integer(); }
bool is_text(const json& j, const char* k) { return j.contains(k) && j[k].is_string(); }
bool is_int(const json& j, const char* k) { return j.contains(k) && j[k].is_number_integer(); }
// Looser than is_int(): 3 and 3.0 both pass.
bool is_number(const json& j, const char* k) { return j.contains(k) && j[k].is_number(); }
bool is_bool(const json& j, const char* k) { return j.contains(k) && j[k].is_boolean(); }

// A macro rather than a function so that #pred can print the predicate's name. It uses EXPECT, not
// ASSERT, so one run reports each bad field in the list.
#define EXPECT_FIELDS(pred, j, ...)                                   \
  for (const char* k : {__VA_ARGS__}) EXPECT_TRUE(pred(j, k)) << #pred << " " << k << " in " << j.dump()

}  // namespace

// mkdtemp() overwrites the six X characters in place, so it needs the string's own writable
// buffer, and `tmpl` then holds the real name. An absolute prefix replaces the system temp folder,
// because path's operator/ drops the left side; the Server constructor uses this to nest folders.
fs::path make_temp_dir(const std::string& prefix) {
  std::string tmpl = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  return tmpl;
}

fs::path seed_data_dir() {
  // The static is initialised on the first call and reused afterwards, so the copying and the
  // placeholders happen once per process.
  static fs::path dir = [] {
    fs::path d = make_temp_dir("ovik-test-data");
    for (const char* name : {"accounts.json", "catalogue.json", "questions.json", "notices.json"}) {
      fs::copy_file(fs::path(OVIK_SEED_DIR) / name, d / name);
    }
    json accounts = read_json_file(d / "accounts.json");
    json catalogue = read_json_file(d / "catalogue.json");
    json questions = read_json_file(d / "questions.json");
    // value() with a null default covers records that lack the key; placeholder() then ignores the
    // null.
    for (const auto& u : accounts["users"]) placeholder(d, u.value("image", json()), "res");
    for (const auto& f : catalogue["folders"]) placeholder(d, f.value("icon", json()), "res");
    for (const auto& q : catalogue["quiz_sets"]) placeholder(d, q.value("icon", json()), "res");
    for (const auto& f : catalogue["files"]) {
      placeholder(d, f.value("icon", json()), "res");
      // Sources are laid out from the data folder itself, not from "res", and each file record
      // must have this key.
      placeholder(d, f["source"], "");
    }
    json notices = read_json_file(d / "notices.json");
    for (const auto& n : notices["notices"]) {
      for (const auto& a : n["attachments"]) placeholder(d, a["path"], "res");
    }
    for (const auto& q : questions["questions"]) {
      placeholder(d, q.value("question_file", json()), "res");
      for (const auto& c : q["choices"]) placeholder(d, c.value("file", json()), "res");
    }
    // atexit() takes a plain function pointer, so the lambda can't capture `d` and needs a static.
    // It can't use `dir` either: that one finishes construction after the handler is registered
    // and is therefore destroyed before the handler runs.
    static fs::path to_remove = d;
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(to_remove, ec);
    });
    return d;
  }();
  return dir;
}

Server::Server(fs::path data_dir, const std::function<void(Config&)>& adjust) {
  // The inner call makes the outer folder and its absolute path becomes the prefix of the second
  // call, giving <temp>/ovik-test-storage-XXXXXX/storage-XXXXXX. The destructor removes the
  // parent, and with it whatever lies beside the storage folder.
  storage_ = make_temp_dir((make_temp_dir("ovik-test-storage") / "storage").string());  // inside a folder of its own
  Config cfg;
  // Port 0 lets the system choose a free port, so Servers can run side by side. The number is
  // known after bind() and is read from port().
  cfg.port = 0;
  cfg.data_dir = std::move(data_dir);
  cfg.storage_dir = storage_;
  cfg.quiet = true;
  // Runs after the defaults are set, so a test can override any of them.
  if (adjust) adjust(cfg);
  app_ = std::make_unique<App>(cfg);
  // Binding happens before the thread starts, so port() has its value when the client is built
  // below.
  app_->bind();
  thread_ = std::thread([this] { app_->serve(); });
  client_ = std::make_unique<httplib::Client>("127.0.0.1", app_->port());
  client_->set_connection_timeout(5);
  client_->set_read_timeout(10);
}

// Stopping lets serve() return so that the join can finish, and the folder is deleted after the
// serving thread has ended. The error_code overload keeps a failed removal from throwing out of
// the destructor.
Server::~Server() {
  app_->stop();
  if (thread_.joinable()) thread_.join();
  std::error_code ec;
  fs::remove_all(storage_.parent_path(), ec);
}

// A null session, or one with empty fields as login() returns on failure, sends no credentials and
// so acts as a guest. Headers is a multimap, so emplace() adds beside an equal name in `extra` and
// does not replace it.
httplib::Headers Server::headers_for(const Session* s, httplib::Headers extra) const {
  httplib::Headers h = std::move(extra);
  h.emplace("Accept", "application/json");
  if (s) {
    if (!s->cookie.empty()) h.emplace("Cookie", "OVIK_SESSION=" + s->cookie);
    if (!s->csrf.empty()) h.emplace("X-CSRF-Token", s->csrf);
  }
  return h;
}

// A transport failure is recorded as a test failure and gives a Reply with status 0 and a null
// body, so the calling test can carry on.
Reply Server::wrap(const httplib::Result& r) {
  Reply out;
  if (!r) {
    ADD_FAILURE() << "request failed: " << httplib::to_string(r.error());
    return out;
  }
  out.status = r->status;
  out.raw = r->body;
  out.headers = r->headers;
  // With exceptions turned off, parse() marks bad input as discarded. That is turned into null, as
  // downloads of media are not JSON; their bytes stay in `raw`.
  out.body = json::parse(r->body, nullptr, false);
  if (out.body.is_discarded()) out.body = nullptr;
  return out;
}

Reply Server::get(const std::string& path, const Session* s, httplib::Headers extra) {
  return wrap(client_->Get(path.c_str(), headers_for(s, std::move(extra))));
}
Reply Server::post(const std::string& path, const json& body, const Session* s, httplib::Headers extra) {
  return wrap(client_->Post(path.c_str(), headers_for(s, std::move(extra)), body.dump(), "application/json"));
}
// Sends the text unchanged, which lets tests post malformed JSON or an empty body.
Reply Server::post_raw(const std::string& path, const std::string& body, const std::string& type, const Session* s) {
  return wrap(client_->Post(path.c_str(), headers_for(s, {}), body, type.c_str()));
}
Reply Server::post_form(const std::string& path, const httplib::MultipartFormDataItems& items, const Session* s) {
  return wrap(client_->Post(path.c_str(), headers_for(s, {}), items));
}
Reply Server::put_json(const std::string& path, const json& body, const Session* s) {
  return wrap(client_->Put(path.c_str(), headers_for(s, {}), body.dump(), "application/json"));
}
Reply Server::del(const std::string& path, const Session* s, httplib::Headers extra) {
  return wrap(client_->Delete(path.c_str(), headers_for(s, std::move(extra))));
}

// A refused login is reported here and returns an empty Session, so tests can use a call to this
// as a check that the login works.
Session Server::login(const std::string& email, const std::string& password) {
  Reply r = post("/api/auth/login", {{"email", email}, {"password", password}});
  Session s;
  EXPECT_EQ(r.status, 200) << r.raw;
  if (r.status != 200) return s;
  std::string cookie = r.header("Set-Cookie");
  // 13 is the length of "OVIK_SESSION=". The value runs from there to the next semicolon, leaving
  // out attributes such as Path.
  auto start = cookie.find("OVIK_SESSION=") + 13;
  s.cookie = cookie.substr(start, cookie.find(';', start) - start);
  s.csrf = r.body["data"]["csrf_token"].get<std::string>();
  s.user = r.body["data"];
  return s;
}

// ASSERT leaves this function but not the calling test. The default of true makes a missing
// "success" flag fail the check, and the search in Content-Type allows a charset suffix.
void expect_error(const Reply& r, int status) {
  EXPECT_EQ(r.status, status) << r.raw;
  ASSERT_TRUE(r.body.is_object()) << "not a JSON object: " << r.raw;
  EXPECT_EQ(r.body.value("success", true), false) << r.raw;
  ASSERT_TRUE(r.body.contains("message") && r.body["message"].is_string()) << r.raw;
  EXPECT_FALSE(r.body["message"].get<std::string>().empty());
  EXPECT_NE(r.header("Content-Type").find("application/json"), std::string::npos);
}

// The default is false here, so again a missing flag fails. "data" must be present but may be
// null.
void expect_success(const Reply& r, int status) {
  EXPECT_EQ(r.status, status) << r.raw;
  ASSERT_TRUE(r.body.is_object()) << r.raw;
  EXPECT_EQ(r.body.value("success", false), true) << r.raw;
  EXPECT_TRUE(r.body.contains("message") && r.body["message"].is_string()) << r.raw;
  EXPECT_TRUE(r.body.contains("data")) << r.raw;
}

void expect_user_record(const json& j) {
  ASSERT_TRUE(j.is_object());
  EXPECT_TRUE(is_int(j, "id")) << j.dump();
  // This pass also accepts absent keys, which /api/auth/me needs because it sends no csrf_token.
  // The next check then insists on text for the name, e-mail and role.
  EXPECT_FIELDS(is_text_or_null, j, "full_name", "email", "phone", "image", "role", "csrf_token");
  EXPECT_TRUE(is_text(j, "full_name") && is_text(j, "email") && is_text(j, "role")) << j.dump();
}

void expect_folder_record(const json& j) {
  ASSERT_TRUE(j.is_object());
  EXPECT_TRUE(is_int(j, "id")) << j.dump();
  EXPECT_TRUE(is_text(j, "name")) << j.dump();
  EXPECT_FIELDS(is_text_or_null, j, "icon_path");
  EXPECT_FIELDS(is_int_or_null, j, "file_count", "folderId");
}

void expect_file_record(const json& j) {
  ASSERT_TRUE(j.is_object());
  EXPECT_FIELDS(is_int, j, "id", "folder_id");
  EXPECT_FIELDS(is_text, j, "name", "access_type", "status", "file_path", "folder_name", "created_at");
  EXPECT_FIELDS(is_text_or_null, j, "icon_path", "folder_icon_path");
}

void expect_quiz_set_record(const json& j) {
  ASSERT_TRUE(j.is_object());
  EXPECT_FIELDS(is_int, j, "id", "folder_id", "question_count");
  EXPECT_FIELDS(is_text, j, "name", "access_type", "status", "created_at");
  EXPECT_FIELDS(is_text_or_null, j, "description", "icon_path");
  EXPECT_FIELDS(is_int_or_null, j, "duration_minutes", "passing_score");
  EXPECT_TRUE(is_bool(j, "is_published")) << j.dump();
}

void expect_access_page(const json& p) {
  ASSERT_TRUE(p.is_object());
  EXPECT_FIELDS(is_number, p, "page", "per_page", "total_items", "total_pages");
  EXPECT_FIELDS(is_bool, p, "has_next_page", "has_prev_page");
}

void expect_granted_file(const json& j) {
  ASSERT_TRUE(j.is_object());
  EXPECT_FIELDS(is_number, j, "id");
  EXPECT_FIELDS(is_int, j, "folder_id");
  EXPECT_FIELDS(is_text, j, "name", "file_path", "access_type", "status", "created_at", "folder_name");
  // Unlike is_text_or_null(), this demands that the key be present, even when its value is null.
  EXPECT_TRUE(j.contains("icon_path") && (j["icon_path"].is_null() || j["icon_path"].is_string()));
  EXPECT_TRUE(j.contains("folder_icon_path") && (j["folder_icon_path"].is_null() || j["folder_icon_path"].is_string()));
}

void expect_granted_quiz_set(const json& j) {
  ASSERT_TRUE(j.is_object());
  EXPECT_FIELDS(is_number, j, "id", "folder_id", "question_count", "total_questions", "duration_minutes", "passing_score");
  EXPECT_FIELDS(is_text, j, "name", "access_type", "status", "folder_name");
  EXPECT_TRUE(is_bool(j, "is_published"));
  for (const char* k : {"description", "icon_path", "folder_icon_path"}) {
    EXPECT_TRUE(j.contains(k) && (j[k].is_null() || j[k].is_string())) << k;
  }
}

void expect_public_folder(const json& j) {
  ASSERT_TRUE(j.is_object());
  EXPECT_TRUE(is_int(j, "id")) << j.dump();
  EXPECT_FIELDS(is_text_or_null, j, "name", "icon_path", "created_at");
  EXPECT_FIELDS(is_int_or_null, j, "file_count");
}

void expect_public_file(const json& j) {
  ASSERT_TRUE(j.is_object());
  EXPECT_TRUE(is_int(j, "id")) << j.dump();
  EXPECT_FIELDS(is_text_or_null, j, "name", "file_path", "icon_path", "access_type", "status", "created_at",
                "folder_name", "folder_icon_path");
  // Narrows the tolerant list above: these two must be present and be text.
  EXPECT_TRUE(is_text(j, "file_path") && is_text(j, "name"));
}

void expect_public_quiz_set(const json& j) {
  ASSERT_TRUE(j.is_object());
  EXPECT_TRUE(is_int(j, "id")) << j.dump();
  EXPECT_TRUE(is_text(j, "title")) << j.dump();
  EXPECT_FIELDS(is_text_or_null, j, "description", "icon_path", "access_type", "status", "created_at", "folder_name",
                "folder_icon_path");
  EXPECT_FIELDS(is_int_or_null, j, "question_count");
}

void expect_player_question(const json& j) {
  ASSERT_TRUE(j.is_object());
  EXPECT_TRUE(is_number(j, "id"));
  EXPECT_FIELDS(is_text_or_null, j, "question", "optional_text", "question_file", "correct_answer", "question_type");
  for (const char* letter : {"A", "B", "C", "D"}) {
    // at() throws when a choice is missing, so a question needs the four choices A to D.
    const json& c = j.at(std::string("choice_") + letter);
    ASSERT_TRUE(c.is_object());
    EXPECT_FIELDS(is_text_or_null, c, "text", "file");
    ASSERT_TRUE(c["word_formatting"].is_array());
    for (const auto& w : c["word_formatting"]) EXPECT_TRUE(w.is_object());
  }
  for (const char* k : {"question_word_formatting", "optional_word_formatting"}) {
    ASSERT_TRUE(j[k].is_array()) << k;
    for (const auto& w : j[k]) {
      ASSERT_TRUE(w.is_object());
      // Words of the question and the optional text must carry the three style flags; for words of
      // a choice, being an object is enough.
      for (const char* style : {"bold", "underline", "italic"}) EXPECT_TRUE(is_bool(w, style));
    }
  }
}

// A set ignores order and merges repeats, so comparing sets does not show an id listed twice in
// one answer.
std::set<int> ids(const json& list) {
  std::set<int> out;
  for (const auto& item : list) out.insert(item["id"].get<int>());
  return out;
}

std::string tiny_png() {
  static const unsigned char bytes[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
      0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff,
      0x5c, 0xcd, 0xa4, 0x35, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  // The explicit length matters: the table contains zero bytes, and a string built from the
  // pointer alone would end at the first one.
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

std::string png_data_uri() {
  // Base64 of tiny_png(), written out so the test does not depend on the decoder under test.
  return "data:image/jpeg;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGP4z8DwHwAFAAH/XM2kNQAAAABJRU5ErkJggg==";
}

}  // namespace ovik::test
