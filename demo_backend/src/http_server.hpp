#pragma once
// The server's connection layer. cpp-httplib parses and routes each request, but the sockets
// are ours: idle connections wait in one poller instead of holding a worker, a request's
// headers are bounded in size, line count and time, bodies are read only by the route wrapper,
// and answers leave in one write with Nagle's algorithm off.
#include <httplib.h>
#include <openssl/ssl.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace ovik {

struct ServerLimits {
  std::size_t max_header_bytes = 32 * 1024;  // the request line and the header lines together
  std::size_t max_header_lines = 100;
  std::chrono::milliseconds header_timeout{10'000};  // from a request's first byte to its blank line
  std::chrono::milliseconds idle_timeout{5'000};     // a connection waiting for its first or next request
  std::chrono::milliseconds read_timeout{10'000};    // silence while a body arrives
  std::chrono::milliseconds write_timeout{10'000};   // a peer that does not take its answer
  std::size_t max_requests_per_connection = 100;
  std::size_t max_workers = 64;       // requests served at the same time
  std::size_t max_connections = 768;  // open at once; the longest idle one makes room for a new one
};

class Connection;  // one accepted socket (http_server.cpp)

// One request on one connection, as the library reads and answers it. Reads wait at most for
// the deadline of the current phase; writes are gathered and sent at once before the next
// read or at the end of the request.
class Exchange : public httplib::Stream {
 public:
  enum class Failure { None, HeaderTimeout, HeaderTooLarge, ReadTimeout, Broken };

  Exchange(Connection& c, const ServerLimits& limits, int stop_fd);
  ~Exchange() override;

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override;

  // The request line and headers are in; `body` says whether a body follows them.
  void headers_read(bool body);
  // The body's last byte has been read, so the connection can carry another request.
  void body_read() { body_pending_ = false; }
  // Answer, then close: for requests whose body is refused unread.
  void close_after() { close_after_ = true; }
  [[nodiscard]] bool must_close() const { return close_after_ || body_pending_ || failure_ != Failure::None; }
  [[nodiscard]] bool body_unread() const { return body_pending_; }
  [[nodiscard]] Failure failure() const { return failure_; }
  // Answers 408 or 431 for a request the library gave up on in its request line, where it
  // writes nothing itself; a failure in the header lines it answers through the error handler.
  void answer_failure();
  [[nodiscard]] bool wrote_anything() const { return wrote_; }
  // Sends what is gathered; false when the peer is gone or does not read.
  bool flush();

 private:
  bool wait(short events, std::chrono::steady_clock::time_point deadline, Failure on_timeout);
  ssize_t fill(std::chrono::steady_clock::time_point deadline, Failure on_timeout);

  Connection& c_;
  const ServerLimits& limits_;
  int stop_fd_;
  bool in_headers_ = true, body_pending_ = true, close_after_ = false, wrote_ = false;
  std::size_t header_bytes_ = 0, header_lines_ = 0, line_bytes_ = 0;
  std::chrono::steady_clock::time_point header_deadline_;
  Failure failure_ = Failure::None;
  std::string out_;
};

// The exchange being served on the calling thread, or null outside a request.
Exchange* current_exchange();

class HttpServer : public httplib::Server {
 public:
  // `tls`, when given, makes every connection HTTPS; the server owns the context.
  explicit HttpServer(ServerLimits limits, SSL_CTX* tls = nullptr);
  ~HttpServer() override;

  // The library listens with a backlog of 5, too short for a burst of new connections.
  void widen_backlog(int backlog);
  // Closes every connection and joins the workers; call after stop().
  void close_connections();
  [[nodiscard]] const ServerLimits& limits() const { return limits_; }

 private:
  bool process_and_close_socket(socket_t sock) override;
  void serve(std::unique_ptr<Connection> c);

  struct Core;
  ServerLimits limits_;
  std::unique_ptr<Core> core_;
};

}  // namespace ovik
