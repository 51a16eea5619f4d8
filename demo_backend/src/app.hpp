#pragma once
// The demo backend: one HTTP server on 127.0.0.1 over the in-memory store.
#include "http_server.hpp"
#include "http_util.hpp"
#include "media.hpp"
#include "request_body.hpp"
#include "store.hpp"

#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace ovik {

struct Config {
  int port = 0;          // 0: any free port
  fs::path data_dir;     // generated seed folder (seed JSON + media)
  fs::path storage_dir;  // uploads; created when missing
  bool quiet = false;    // no request log lines
  bool tls = false;      // HTTPS; with no files given, a self-signed certificate made at start
  fs::path tls_cert, tls_key;  // PEM files (optional)
  fs::path tls_cert_out;       // where the served certificate is written for clients to trust
  ServerLimits limits;         // connections, headers and time-outs
  BodyLimits body_limits;      // request bodies and forms
};

enum class Need { Anyone, User, Admin };

// The body a route that changes state reads: none, a JSON document, a multipart form, or
// whichever of the two its Content-Type says.
enum class Body { None, Json, Multipart, Any };

// What such a route takes. The request line and headers are held to it before any of the body
// is read: the caller's session and role (401, 403), the content type (415), the length (413).
struct RouteRule {
  Need need = Need::User;
  Body body = Body::Any;
};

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
  HttpServer& server() { return *server_; }
  bool tls() const { return cfg_.tls; }
  const Config& config() const { return cfg_; }

  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
  void get(const std::string& pattern, Handler h);
  // The routes that change state; without a rule they need a session and read either body.
  void post(const std::string& pattern, Handler h) { post(pattern, RouteRule{}, std::move(h)); }
  void put(const std::string& pattern, Handler h) { put(pattern, RouteRule{}, std::move(h)); }
  void del(const std::string& pattern, Handler h) { del(pattern, RouteRule{}, std::move(h)); }
  void post(const std::string& pattern, RouteRule rule, Handler h);
  void put(const std::string& pattern, RouteRule rule, Handler h);
  void del(const std::string& pattern, RouteRule rule, Handler h);

  // Resolves the caller; throws 401/403 as `need` requires. Call with the store locked.
  Caller authenticate(const httplib::Request& req, Need need);

  // Stores an image upload (icon, avatar, media) and registers it as a resource; gives its path.
  std::string save_image_resource(const std::string& kind, std::string_view bytes, const std::string& field);
  std::string save_image_resource(const std::string& kind, const FormFile& part, const std::string& field);
  // Resolves an "icon" value sent in JSON: a data URI (stored), a known resource path (kept), or "" (none).
  std::string resolve_icon_value(const std::string& value, const std::string& field);

 private:
  using BodyHandler = httplib::Server::HandlerWithContentReader;
  struct Route {
    std::string method;
    std::regex pattern;
    RouteRule rule;
  };

  Handler wrap(Handler h);
  BodyHandler wrap_with_body(RouteRule rule, Handler h);
  void add_route(const std::string& method, const std::string& pattern, RouteRule rule);
  // Runs before routing: refuses what the request line and headers already decide.
  httplib::Server::HandlerResponse screen(const httplib::Request& req, httplib::Response& res);
  std::uint64_t body_limit(Body body, const httplib::Request& req) const;

  Config cfg_;
  Store store_;
  std::unique_ptr<UploadStore> uploads_;
  std::unique_ptr<HttpServer> server_;
  std::vector<Route> routes_;  // those that read a body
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
