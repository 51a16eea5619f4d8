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
      if (eq != std::string::npos && pair.substr(0, eq) == "OVIK_SESSION") return pair.substr(eq + 1);
      start = end + 1;
    }
  }
  return "";
}

App::App(Config cfg) : cfg_(std::move(cfg)) {
  if (cfg_.storage_dir.empty()) throw std::runtime_error("no storage folder given");
  if (cfg_.tls) {
    TlsIdentity id = cfg_.tls_cert.empty() ? make_self_signed_identity() : load_identity(cfg_.tls_cert, cfg_.tls_key);
    server_ = std::make_unique<httplib::SSLServer>(id.cert.get(), id.key.get());  // the context keeps its own references
    if (!server_->is_valid()) throw std::runtime_error("cannot set up TLS");
    if (!cfg_.tls_cert_out.empty()) {
      std::ofstream out(cfg_.tls_cert_out, std::ios::binary | std::ios::trunc);
      out << id.cert_pem;
      if (!out) throw std::runtime_error("cannot write " + cfg_.tls_cert_out.string());
    }
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  uploads_ = std::make_unique<UploadStore>(cfg_.storage_dir);
  load_seed(store_, cfg_.data_dir);  // uploads left in a reused storage folder are not brought back

  // SO_REUSEADDR only: the library's default also sets SO_REUSEPORT, which would let a second
  // backend share a busy port silently instead of failing to start.
  server_->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  server_->set_payload_max_length(64u * 1024u * 1024u);
  server_->set_keep_alive_max_count(200);  // the client reuses its connections for icons and pages
  server_->set_default_headers({{"X-Content-Type-Options", "nosniff"}});
  server_->set_error_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request&, httplib::Response& res) -> httplib::Server::HandlerResponse {
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    std::string message = res.status == 404   ? "Resource not found"
                          : res.status == 413 ? "Upload too large"
                          : res.status == 400 ? "Bad request"
                                              : "Request failed";
    send_json(res, res.status, {{"success", false}, {"message", message}});
    return httplib::Server::HandlerResponse::Handled;
  }));
  server_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
    std::string what = "unknown error";
    try {
      if (ep) std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    std::cerr << "internal error: " << what << std::endl;
    send_json(res, 500, {{"success", false}, {"message", "Internal server error"}});
  });
  if (!cfg_.quiet) {
    server_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
      std::cerr << req.method << ' ' << req.path << ' ' << res.status << '\n';
    });
  }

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

App::~App() {
  if (server_) stop();
}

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
  return port_;
}

bool App::serve() {
  serving_ = true;
  bool ok = !stop_requested_ && server_->listen_after_bind();
  serving_ = false;
  return ok;
}

void App::stop() {
  stop_requested_ = true;
  // A stop that comes before the loop has started must wait for it, or it would be lost.
  while (serving_ && !server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  server_->stop();
}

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

void App::get(const std::string& p, Handler h) { server_->Get(p, wrap(std::move(h))); }
void App::post(const std::string& p, Handler h) { server_->Post(p, wrap(std::move(h))); }
void App::put(const std::string& p, Handler h) { server_->Put(p, wrap(std::move(h))); }
void App::del(const std::string& p, Handler h) { server_->Delete(p, wrap(std::move(h))); }

Caller App::authenticate(const httplib::Request& req, Need need) {
  Caller caller;
  std::string cookie = session_cookie(req);
  if (!cookie.empty()) {
    auto it = store_.sessions.find(cookie);
    if (it != store_.sessions.end()) {
      // A live session is only honoured with its own CSRF token.
      std::string token = req.get_header_value("X-CSRF-Token");
      if (token.empty() || !constant_time_equal(token, it->second.csrf_token)) {
        fail(403, "Invalid or missing CSRF token");
      }
      auto u = store_.users.find(it->second.user_id);
      if (u != store_.users.end()) {
        caller.user = u->second;
        caller.session_id = cookie;
      }
    } else if (need != Need::Anyone) {
      fail(401, "Session expired or invalid — please log in again");
    }
  }
  if (need != Need::Anyone && !caller.user) fail(401, "Authentication required");
  if (need == Need::Admin && caller.user->role != "admin") fail(403, "Administrator access required");
  return caller;
}

std::string App::save_image_resource(const std::string& kind, std::string_view bytes, const std::string& field) {
  if (bytes.empty()) fail_field(field, "The " + field + " must not be empty.");
  if (bytes.size() > 5u * 1024u * 1024u) fail_field(field, "The " + field + " must be at most 5 MB.");
  auto ext = sniff_image(bytes);
  if (!ext) fail_field(field, "The " + field + " must be a JPEG, PNG, GIF or WebP image.");
  std::string rel = uploads_->save("res/" + kind, *ext, bytes);  // "res/<kind>/<random>.<ext>"
  std::string name = "uploads/" + rel.substr(4);
  store_.resources.add(name, uploads_->absolute(rel));
  return name;
}

std::string App::resolve_icon_value(const std::string& value, const std::string& field) {
  if (value.empty()) return "";
  if (value.rfind("data:", 0) == 0) {
    auto comma = value.find(',');
    auto meta = value.substr(0, comma == std::string::npos ? 0 : comma);
    if (comma == std::string::npos || meta.find(";base64") == std::string::npos) {
      fail_field(field, "The " + field + " must be a base64 data URI.");
    }
    auto bytes = base64_decode(std::string_view(value).substr(comma + 1));
    if (!bytes) fail_field(field, "The " + field + " is not valid base64.");
    return save_image_resource("icons", *bytes, field);
  }
  if (store_.resources.contains(value)) return value;
  fail_field(field, "The " + field + " must be an image data URI or an existing icon path.");
}

}  // namespace ovik
