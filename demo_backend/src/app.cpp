/*
 * Runs an HTTP or HTTPS server on 127.0.0.1. The constructor fills the store, installs the
 * server's hooks and registers the routes; then bind() comes before serve(), and stop() ends it
 * from another thread. A request first meets screen(), which checks the host and, for methods
 * other than GET and HEAD, the origin, route, caller and declared body. The route wrapper then
 * reads the body within its limits, calls the handler and turns its errors into JSON. Routes with
 * a body rule are kept both in routes_ and in the server, and the two must agree.
 */
#include "app.hpp"

#include "crypto.hpp"
#include "seed.hpp"
#include "tls.hpp"

#include <sys/socket.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

namespace ovik {
namespace {

using HandlerResponse = httplib::Server::HandlerResponse;

// "127.0.0.1", "localhost" or "[::1]", with or without a port.
bool is_loopback_authority(std::string_view authority) {
  // Splits into host and port, the port keeping its colon: "localhost:8080" becomes "localhost"
  // and ":8080".
  std::string a = lower_ascii(authority);
  std::string host = a, port;
  // Brackets are handled first because an IPv6 address has colons of its own: "[::1]:443" becomes
  // "[::1]" and ":443".
  if (!a.empty() && a.front() == '[') {
    auto close = a.find(']');
    if (close == std::string::npos) return false;
    host = a.substr(0, close + 1);
    port = a.substr(close + 1);
  } else if (auto colon = a.find(':'); colon != std::string::npos) {
    host = a.substr(0, colon);
    port = a.substr(colon);
  }
  // A port must be a colon and one to five digits. This also turns down a lone ":" and stray text
  // after the bracket, as in "[::1]x".
  if (!port.empty() && (port.size() < 2 || port.size() > 6 || port[0] != ':' ||
                        port.find_first_not_of("0123456789", 1) != std::string::npos)) {
    return false;
  }
  // Compares the whole host, so a longer name such as "localhost.example" does not pass.
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

bool is_loopback_origin(std::string_view origin) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (origin.substr(0, scheme.size()) == scheme) return is_loopback_authority(origin.substr(scheme.size()));
  }
  return false;  // "null" included: sandboxed frames and local files
}

std::string media_type(const httplib::Request& req) {
  std::string type = req.get_header_value("Content-Type");
  // Without a semicolon find() gives npos and the whole value is kept. "Application/JSON;
  // charset=utf-8" becomes "application/json".
  return lower_ascii(trim(std::string_view(type).substr(0, type.find(';'))));
}

}  // namespace

// Returns the first OVIK_SESSION value over all Cookie headers. An empty result means no session,
// which is how authenticate() reads it.
std::string session_cookie(const httplib::Request& req) {
  // Cookie: a=b; OVIK_SESSION=<value>; c=d  (several Cookie headers are allowed too)
  auto count = req.get_header_value_count("Cookie");
  for (std::size_t i = 0; i < count; ++i) {
    std::string header = req.get_header_value("Cookie", i);
    std::size_t start = 0;
    while (start < header.size()) {
      auto end = header.find(';', start);
      if (end == std::string::npos) end = header.size();
      std::string pair = trim(std::string_view(header).substr(start, end - start));
      auto eq = pair.find('=');
      // Cuts at the first "=", so a value that contains "=" itself stays whole.
      if (eq != std::string::npos && pair.substr(0, eq) == "OVIK_SESSION") return pair.substr(eq + 1);
      start = end + 1;
    }
  }
  return "";
}

App::App(Config cfg) : cfg_(std::move(cfg)) {
  if (cfg_.storage_dir.empty()) throw std::runtime_error("no storage folder given");
  std::string cert_pem;
  // Stays null for plain HTTP; HttpServer gets the pointer either way.
  SSL_CTX* tls = nullptr;
  if (cfg_.tls) {
    TlsIdentity id = cfg_.tls_cert.empty() ? make_self_signed_identity() : load_identity(cfg_.tls_cert, cfg_.tls_key);
    tls = make_server_context(id);  // the context keeps its own references
    // Copied because the identity goes out of scope here, while the certificate may still have to
    // be written out below. The private key is not exported.
    cert_pem = id.cert_pem;
  }
  server_ = std::make_unique<HttpServer>(cfg_.limits, tls);
  if (cfg_.tls && !cfg_.tls_cert_out.empty()) {
    std::ofstream out(cfg_.tls_cert_out, std::ios::binary | std::ios::trunc);
    out << cert_pem;
    if (!out) throw std::runtime_error("cannot write " + cfg_.tls_cert_out.string());
  }
  uploads_ = std::make_unique<UploadStore>(cfg_.storage_dir);
  load_seed(store_, cfg_.data_dir);  // uploads left in a reused storage folder are not brought back

  // SO_REUSEADDR only: the library's default also sets SO_REUSEPORT, which would let a second
  // backend share a busy port silently instead of failing to start.
  server_->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // Bodies are read by the route wrapper; this only backs it up should the library read one.
  server_->set_payload_max_length(cfg_.body_limits.max_upload_bytes);
  server_->set_default_headers({{"X-Content-Type-Options", "nosniff"}});
  // Runs before a route is chosen: Handled ends the request with the answer screen() has put in
  // the response, Unhandled lets it go on.
  server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) { return screen(req, res); });
  // A client that waits for "100 Continue" gets the refusal instead, and keeps its body.
  server_->set_expect_100_continue_handler([this](const httplib::Request& req, httplib::Response& res) {
    // screen() leaves the response untouched when it returns Unhandled, so 100 simply tells the
    // client to send its body.
    if (screen(req, res) == HandlerResponse::Unhandled) return 100;
    // The library writes this answer without working out its length.
    res.set_header("Content-Length", std::to_string(res.body.size()));
    return res.status;
  });
  server_->set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
    // What is left of an unread body would be taken for the next request.
    if (Exchange* ex = current_exchange(); ex && ex->must_close()) {
      // The header map can hold a name more than once, so the old values go first; otherwise the
      // answer could carry two Connection headers that disagree.
      res.headers.erase("Keep-Alive");
      res.headers.erase("Connection");
      res.set_header("Connection", "close");
    }
  });
  server_->set_error_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request&, httplib::Response& res) -> httplib::Server::HandlerResponse {
    // Answers from handlers and from screen() already have a JSON body and must not be replaced;
    // this fills in only the bare errors.
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    if (Exchange* ex = current_exchange()) {  // the library saw a cut-off header block as malformed
      // The status is corrected before the message is picked from it, so a cut-off header block is
      // answered as 431 with its own text, not as a plain 400.
      if (ex->failure() == Exchange::Failure::HeaderTooLarge) res.status = 431;
      if (ex->failure() == Exchange::Failure::HeaderTimeout) res.status = 408;
    }
    std::string message = res.status == 404   ? "Resource not found"
                          : res.status == 413 ? "Request body too large"
                          : res.status == 400 ? "Bad request"
                          : res.status == 408 ? "The request did not arrive in time"
                          : res.status == 414 ? "Request target too long"
                          : res.status == 416 ? "Requested range not satisfiable"
                          : res.status == 431 ? "The request line or headers are too large"
                                              : "Request failed";
    send_json(res, res.status, {{"success", false}, {"message", message}});
    return httplib::Server::HandlerResponse::Handled;
  }));
  // Gets what wrap() lets through, that is, exceptions other than ApiError and JSON errors. The
  // detail goes to the log, and the client sees a fixed message.
  server_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
    std::string what = "unknown error";
    try {
      if (ep) std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    std::cerr << "internal error: " << escape_for_log(what) << std::endl;
    send_json(res, 500, {{"success", false}, {"message", "Internal server error"}});
  });
  if (!cfg_.quiet) {
    // Logged values come from the client: a decoded "%0a" must not start a line of its own.
    server_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
      std::cerr << escape_for_log(req.method) << ' ' << escape_for_log(req.path) << ' ' << res.status << '\n';
    });
  }

  // Order matters where patterns overlap: the first match wins both in the server and in screen().
  // post(), put() and del() add to both lists in the same step, which keeps them in the same
  // order.
  register_auth_routes(*this);
  register_folder_routes(*this);
  register_file_routes(*this);
  register_quiz_routes(*this);
  register_access_routes(*this);
  register_user_routes(*this);
  register_notice_routes(*this);
  register_question_routes(*this);
  register_public_routes(*this);
  register_resource_routes(*this);
}

// stop() does not wait for serve() to return, and serve() still writes serving_ after its loop. A
// thread inside serve() must therefore be joined before the App is destroyed.
App::~App() {
  if (server_) stop();
}

// Must come before serve(), which listens on the socket bound here. Port 0 asks the system for a
// free port, and the return value is the real one; failure throws.
int App::bind() {
  if (cfg_.port == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot bind 127.0.0.1");
  } else {
    if (!server_->bind_to_port("127.0.0.1", cfg_.port)) {
      throw std::runtime_error("cannot bind 127.0.0.1:" + std::to_string(cfg_.port));
    }
    port_ = cfg_.port;
  }
  server_->widen_backlog(1024);
  return port_;
}

bool App::serve() {
  // Set before stop_requested_ is read, while stop() writes and reads the two the other way round.
  // So either serve() sees the request and does not start, or stop() sees serving_ and waits for
  // the loop.
  serving_ = true;
  bool ok = !stop_requested_ && server_->listen_after_bind();
  serving_ = false;
  return ok;
}

void App::stop() {
  stop_requested_ = true;
  // A stop that comes before the loop has started must wait for it, or it would be lost.
  while (serving_ && !server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The wait above also ends when listening fails, since serve() then clears serving_.
  server_->stop();
  server_->close_connections();
}

// Gives a handler its error answers: an ApiError is sent as it stands, and a JSON error, such as a
// field of the wrong type, becomes a 400. Anything else goes on to the server's exception handler.
App::Handler App::wrap(Handler h) {
  return [h = std::move(h)](const httplib::Request& req, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    try {
      h(req, res);
    } catch (const ApiError& e) {
      send_api_error(res, e);
    } catch (const json::exception& e) {
      send_json(res, 400, {{"success", false}, {"message", std::string("Malformed request: ") + e.what()}});
    }
  };
}

App::BodyHandler App::wrap_with_body(RouteRule rule, Handler h) {
  // Reads the whole body before the handler runs. Errors in reading are caught here because they
  // happen outside wrap(), which covers the handler alone.
  return [this, rule, h = wrap(std::move(h))](const httplib::Request& req, httplib::Response& res,
                                              const httplib::ContentReader&) {
    // Declared outside the try block so that it outlives the handler call.
    RequestBody body(uploads_->root() / ".incoming");
    try {
      // The library hands routes its own non-const request as const, and fills req.body itself
      // for routes that let it read the body; this fills it the same way, within our limits.
      body.read(const_cast<httplib::Request&>(req), body_limit(rule.body, req), cfg_.body_limits);
    } catch (const ApiError& e) {
      res.set_header("Cache-Control", "no-store");
      return send_api_error(res, e);
    }
    // Declared after the body, so it is destroyed first and cannot outlast what it refers to.
    CurrentBody current(body);
    h(req, res);
  };
}

void App::add_route(const std::string& method, const std::string& pattern, RouteRule rule) {
  routes_.push_back({method, std::regex(pattern), rule});
}

// Adds nothing to routes_, because screen() lets GET through before it looks there. A GET handler
// that needs a logged-in caller must check that itself.
void App::get(const std::string& p, Handler h) { server_->Get(p, wrap(std::move(h))); }
void App::post(const std::string& p, RouteRule rule, Handler h) {
  add_route("POST", p, rule);
  server_->Post(p, wrap_with_body(rule, std::move(h)));
}
void App::put(const std::string& p, RouteRule rule, Handler h) {
  add_route("PUT", p, rule);
  server_->Put(p, wrap_with_body(rule, std::move(h)));
}
void App::del(const std::string& p, RouteRule rule, Handler h) {
  add_route("DELETE", p, rule);
  server_->Delete(p, wrap_with_body(rule, std::move(h)));
}

// Used twice for a request: screen() compares the declared length with it, and wrap_with_body()
// limits the actual reading. Body::Any takes its limit from the content type.
std::uint64_t App::body_limit(Body body, const httplib::Request& req) const {
  const BodyLimits& l = cfg_.body_limits;
  switch (body) {
    case Body::None: return 0;
    case Body::Json: return l.max_json_bytes;
    case Body::Multipart: return l.max_upload_bytes;
    case Body::Any: return req.is_multipart_form_data() ? l.max_upload_bytes : l.max_json_bytes;
  }
  return 0;
}

HandlerResponse App::screen(const httplib::Request& req, httplib::Response& res) {
  try {
    // A web page on a name that resolves to 127.0.0.1 (DNS rebinding) arrives with its own
    // host name; only the loopback names are ours.
    auto hosts = req.get_header_value_count("Host");
    // HTTP/1.0 may leave Host out; with later versions exactly one is required, as two could name
    // different hosts.
    if (hosts > 1 || (hosts == 0 && req.version != "HTTP/1.0")) fail(400, "The request needs one Host header");
    if (hosts == 1 && !is_loopback_authority(req.get_header_value("Host"))) {
      fail(421, "This server answers for 127.0.0.1 and localhost only");
    }
    if (req.method == "GET" || req.method == "HEAD") return HandlerResponse::Unhandled;

    // Everything below changes state: a browser tells where the page that sends it comes from.
    if (req.has_header("Origin") && !is_loopback_origin(req.get_header_value("Origin"))) {
      fail(403, "Requests from other sites are not accepted");
    }
    // The matching rule says who may call and which body is allowed. It is found before the login
    // check, so an unknown path gives 404 even without a session.
    const Route* route = nullptr;
    for (const auto& r : routes_) {
      if (r.method == req.method && std::regex_match(req.path, r.pattern)) {
        route = &r;
        break;
      }
    }
    if (!route) fail(404, "Resource not found");
    BodyHead head = inspect_body(req);
    {
      // authenticate() reads sessions and users and updates last_seen, so the lock is held around
      // it. The returned caller is dropped: here only a refusal matters.
      std::lock_guard lock(store_.mu);
      authenticate(req, route->rule.need);
    }
    // Without a body there is no size or type to check, so a JSON route can still reach its
    // handler with an empty body.
    if (!head.present) return HandlerResponse::Unhandled;
    std::uint64_t limit = body_limit(route->rule.body, req);
    if (route->rule.body == Body::None) fail(413, "This request takes no body");
    // A chunked body declares no length, so its limit is applied later, while wrap_with_body()
    // reads it.
    if (!head.chunked && head.length > limit) {
      fail(413, "The request body is larger than " + std::to_string(limit / (1024 * 1024)) + " MB");
    }
    std::string type = media_type(req);
    if (route->rule.body == Body::Json && type != "application/json") {
      fail(415, "Request body must be sent as application/json");
    }
    if (route->rule.body == Body::Multipart && type != "multipart/form-data") {
      fail(415, "This request expects multipart/form-data");
    }
  } catch (const ApiError& e) {
    // screen() runs outside wrap(), so it has to set this header for its own refusals.
    res.set_header("Cache-Control", "no-store");
    send_api_error(res, e);
    return HandlerResponse::Handled;
  }
  return HandlerResponse::Unhandled;
}

// Call with store_.mu held. With Need::Anyone the result may have no user; with the other needs a
// return means that one was found.
Caller App::authenticate(const httplib::Request& req, Need need) {
  Caller caller;
  std::string cookie = session_cookie(req);
  if (!cookie.empty()) {
    if (Session* session = store_.live_session(cookie)) {
      // A live session is only honoured with its own CSRF token.
      std::string token = req.get_header_value("X-CSRF-Token");
      // Applies to open routes too: a request with a live session cookie but no matching token
      // gets 403, even where no login is needed.
      if (token.empty() || !constant_time_equal(token, session->csrf_token)) {
        fail(403, "Invalid or missing CSRF token");
      }
      // Moved forward only after the token check, so a refused request does not keep the session
      // alive.
      session->last_seen = store_.now();
      auto u = store_.users.find(session->user_id);
      // If the session's user no longer exists, the caller stays empty, and the check below
      // answers 401 where a login is needed.
      if (u != store_.users.end()) {
        caller.user = u->second;
        caller.session_id = cookie;
      }
    } else if (need != Need::Anyone) {
      fail(401, "Session expired or invalid — please log in again");
    }
  }
  if (need != Need::Anyone && !caller.user) fail(401, "Authentication required");
  // Relies on the line above, which has already refused a missing user, before it reads the role.
  if (need == Need::Admin && caller.user->role != "admin") fail(403, "Administrator access required");
  return caller;
}

std::string App::save_image_resource(const std::string& kind, std::string_view bytes, const std::string& field) {
  if (bytes.empty()) fail_field(field, "The " + field + " must not be empty.");
  // The limit is inclusive: 5242880 bytes pass, one more does not.
  if (bytes.size() > 5u * 1024u * 1024u) fail_field(field, "The " + field + " must be at most 5 MB.");
  // The file type and extension come from the bytes themselves, not from a name or type the client
  // gives.
  auto ext = sniff_image(bytes);
  if (!ext) fail_field(field, "The " + field + " must be a JPEG, PNG, GIF or WebP image.");
  std::string rel = uploads_->save("res/" + kind, *ext, bytes);  // "res/<kind>/<random>.<ext>"
  // Drops the leading "res/": "res/icons/ab12.png" becomes "uploads/icons/ab12.png", the public
  // name.
  std::string name = "uploads/" + rel.substr(4);
  // Without this entry resolve_icon_value() would not accept the returned name later.
  store_.resources.add(name, uploads_->absolute(rel));
  return name;
}

std::string App::save_image_resource(const std::string& kind, const FormFile& part, const std::string& field) {
  // The size first: only a small part is read into memory.
  if (part.size > 5u * 1024u * 1024u) fail_field(field, "The " + field + " must be at most 5 MB.");
  // The other overload repeats the size check and also refuses an empty part.
  return save_image_resource(kind, part.bytes(), field);
}

// Takes three forms: empty for no icon, a data URI to be saved as a new image, or the name of a
// known resource. Anything else is a field error.
std::string App::resolve_icon_value(const std::string& value, const std::string& field) {
  if (value.empty()) return "";
  if (value.rfind("data:", 0) == 0) {
    auto comma = value.find(',');
    // For "data:image/png;base64,AAAA" this is "data:image/png;base64". Without a comma it is
    // empty, and the next check refuses the value.
    auto meta = value.substr(0, comma == std::string::npos ? 0 : comma);
    if (comma == std::string::npos || meta.find(";base64") == std::string::npos) {
      fail_field(field, "The " + field + " must be a base64 data URI.");
    }
    auto bytes = base64_decode(std::string_view(value).substr(comma + 1));
    if (!bytes) fail_field(field, "The " + field + " is not valid base64.");
    return save_image_resource("icons", *bytes, field);
  }
  // Looks the name up among the registered resources instead of on disk, so a client cannot point
  // an icon at an arbitrary file.
  if (store_.resources.contains(value)) return value;
  fail_field(field, "The " + field + " must be an image data URI or an existing icon path.");
}

}  // namespace ovik
