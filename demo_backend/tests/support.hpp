#pragma once
// Test harness: a real server on 127.0.0.1 (in-process, free port), a small client, and
// checks that answers have the JSON types the client's records insist on.
#include "app.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace ovik::test {

// Seed JSON from the repository plus a placeholder file for every media path it names;
// the placeholder's bytes are "media:<path>" so downloads can be told apart.
fs::path seed_data_dir();
fs::path make_temp_dir(const std::string& prefix);

struct Reply {
  int status = 0;
  json body;  // null when the body is not JSON
  std::string raw;
  httplib::Headers headers;
  std::string header(const std::string& k) const {
    auto it = headers.find(k);
    return it == headers.end() ? "" : it->second;
  }
};

struct Session {
  std::string cookie;  // OVIK_SESSION value
  std::string csrf;
  json user;
};

class Server {
 public:
  explicit Server(fs::path data_dir = seed_data_dir(), const std::function<void(Config&)>& adjust = {});
  // With limits or other settings changed from the defaults.
  explicit Server(const std::function<void(Config&)>& adjust) : Server(seed_data_dir(), adjust) {}
  ~Server();
  int port() const { return app_->port(); }
  App& app() { return *app_; }
  const fs::path& storage() const { return storage_; }

  Reply get(const std::string& path, const Session* s = nullptr, httplib::Headers extra = {});
  Reply post(const std::string& path, const json& body, const Session* s = nullptr, httplib::Headers extra = {});
  Reply post_raw(const std::string& path, const std::string& body, const std::string& type, const Session* s = nullptr);
  Reply post_form(const std::string& path, const httplib::MultipartFormDataItems& items, const Session* s = nullptr);
  Reply put_json(const std::string& path, const json& body, const Session* s = nullptr);
  Reply del(const std::string& path, const Session* s = nullptr, httplib::Headers extra = {});

  Session login(const std::string& email, const std::string& password);
  Session admin() { return login("admin@ovik.test", "Admin#2024"); }
  Session minjun() { return login("minjun@ovik.test", "Learner#2024"); }  // learner, id 2
  Session sita() { return login("sita@ovik.test", "Learner#2024"); }      // learner, id 3

 private:
  httplib::Headers headers_for(const Session* s, httplib::Headers extra) const;
  static Reply wrap(const httplib::Result& r);
  fs::path storage_;
  std::unique_ptr<App> app_;
  std::thread thread_;
  std::unique_ptr<httplib::Client> client_;
};

// The failure layout that the client's normaliser reads: {"success": false, "message": text}.
void expect_error(const Reply& r, int status);
// {"success": true, "message": text, "data": ...}
void expect_success(const Reply& r, int status = 200);

// Record checks, field by field, as the client's parsers type them.
void expect_user_record(const json& j);
void expect_folder_record(const json& j);
void expect_file_record(const json& j);
void expect_quiz_set_record(const json& j);
void expect_access_page(const json& j);
void expect_granted_file(const json& j);
void expect_granted_quiz_set(const json& j);
void expect_public_folder(const json& j);
void expect_public_file(const json& j);
void expect_public_quiz_set(const json& j);
void expect_player_question(const json& j);

// The "id" of every record in a list answer.
std::set<int> ids(const json& list);

// A tiny valid PNG (1x1) for icon and avatar uploads.
std::string tiny_png();
std::string png_data_uri();

}  // namespace ovik::test
