#pragma once
// The demo backend: one HTTP server on 127.0.0.1 over the in-memory store.
#include "http_util.hpp"
#include "media.hpp"
#include "store.hpp"

#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ovik {

struct Config {
  int port = 0;          // 0: any free port
  fs::path data_dir;     // generated seed folder (seed JSON + media)
  fs::path storage_dir;  // uploads; created when missing
  bool quiet = false;    // no request log lines
  bool tls = false;      // HTTPS; with no files given, a self-signed certificate made at start
  fs::path tls_cert, tls_key;  // PEM files (optional)
  fs::path tls_cert_out;       // where the served certificate is written for clients to trust
};

enum class Need { Anyone, User, Admin };

// The caller of one request, resolved from the session cookie and CSRF header.
struct Caller {
  std::optional<User> user;
  std::string session_id;
  const User* get() const { return user ? &*user : nullptr; }
  bool is_admin() const { return user && user->role == "admin"; }
};

class App {
 public:
  explicit App(Config cfg);
  ~App();

  // Binds 127.0.0.1 (port from the config, 0 for a free one); gives the bound port.
  int bind();
  // Serves until stop(); call bind() first.
  bool serve();
  void stop();
  int port() const { return port_; }

  Store& store() { return store_; }
  UploadStore& uploads() { return *uploads_; }
  httplib::Server& server() { return *server_; }
  bool tls() const { return cfg_.tls; }
  const Config& config() const { return cfg_; }

  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
  void get(const std::string& pattern, Handler h);
  void post(const std::string& pattern, Handler h);
  void put(const std::string& pattern, Handler h);
  void del(const std::string& pattern, Handler h);

  // Resolves the caller; throws 401/403 as `need` requires. Call with the store locked.
  Caller authenticate(const httplib::Request& req, Need need);

  // Stores an image upload (icon, avatar, media) and registers it as a resource; gives its path.
  std::string save_image_resource(const std::string& kind, std::string_view bytes, const std::string& field);
  // Resolves an "icon" value sent in JSON: a data URI (stored), a known resource path (kept), or "" (none).
  std::string resolve_icon_value(const std::string& value, const std::string& field);

 private:
  Handler wrap(Handler h);

  Config cfg_;
  Store store_;
  std::unique_ptr<UploadStore> uploads_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::atomic<bool> serving_{false}, stop_requested_{false};
};

// One function per area; each adds its routes.
void register_auth_routes(App& app);
void register_folder_routes(App& app);
void register_file_routes(App& app);
void register_quiz_routes(App& app);
void register_access_routes(App& app);
void register_user_routes(App& app);
void register_notice_routes(App& app);
void register_question_routes(App& app);
void register_public_routes(App& app);
void register_resource_routes(App& app);  // last: holds the catch-all download pattern

std::string session_cookie(const httplib::Request& req);
// At least 8 characters with a letter, a digit and one of !@#$%^&*(),.?":{}|<>; `why` says what is missing.
bool password_strong_enough(const std::string& password, std::string& why);

}  // namespace ovik
