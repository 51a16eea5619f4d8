/*
 * Serves many connections with a small, growing pool of threads. process_and_close_socket wraps
 * each accepted socket in a Connection and parks it in an epoll set; the worker that its data
 * wakes takes it out and runs serve(), which passes requests to the library through an Exchange
 * and then parks, lingers or closes. A Connection has one owner at a time, handed on by
 * unique_ptr, and dropping it closes the socket. A sweeper thread closes parked connections whose
 * deadline has passed. Shutdown wakes and joins all these threads before the parked connections
 * are dropped.
 */
#include "http_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ovik {

using Clock = std::chrono::steady_clock;

namespace {

// Set for the lifetime of an Exchange on the worker running it, so a thread can have one at a
// time; null outside a request.
thread_local Exchange* t_exchange = nullptr;

// A TLS record holds at most 16 KB of plain data, so one read can take a whole record.
constexpr std::size_t kReadBuffer = 16 * 1024;
constexpr std::size_t kWriteBatch = 64 * 1024;
// The sweeper's period: an expired connection may stay open about this much longer.
constexpr auto kPollTick = std::chrono::milliseconds(100);
// What a closing connection still reads of a body it refused, so that the peer sees the
// answer instead of a reset.
constexpr std::size_t kLingerBytes = 1024 * 1024;
constexpr auto kLingerTime = std::chrono::seconds(1);

// For another address family the ip becomes empty and the port keeps the caller's value.
void address_of(const sockaddr_storage& a, std::string& ip, int& port) {
  char buf[INET6_ADDRSTRLEN] = {};
  if (a.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(a);
    inet_ntop(AF_INET, &v4.sin_addr, buf, sizeof buf);
    port = ntohs(v4.sin_port);
  } else if (a.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(a);
    inet_ntop(AF_INET6, &v6.sin6_addr, buf, sizeof buf);
    port = ntohs(v6.sin6_port);
  }
  ip = buf;
}

// Rounds up, so that 0 means the deadline has passed and not that under a millisecond is left.
// Longer waits are cut to a minute: with 90 s left wait_for polls for 60,000 ms, then for the
// other 30,000.
int remaining_ms(Clock::time_point deadline) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 60'000));
}

enum class Wait { Ready, TimedOut, Stopped };

// Waits until `fd` is ready for `events`, the deadline passes or the server stops.
Wait wait_for(int fd, short events, int stop_fd, Clock::time_point deadline) {
  for (;;) {
    int ms = remaining_ms(deadline);
    if (ms == 0) return Wait::TimedOut;
    pollfd fds[2] = {{fd, events, 0}, {stop_fd, POLLIN, 0}};
    int n = ::poll(fds, 2, ms);
    if (n < 0 && errno != EINTR) return Wait::Stopped;
    if (n <= 0) continue;
    // Checked first, so a stop wins over data that is ready. Errors and hang-ups on the connection
    // count as ready; the read or write that follows then reports them.
    if (fds[1].revents) return Wait::Stopped;
    if (fds[0].revents) return Wait::Ready;
  }
}

// Whether a body follows the headers: a transfer coding, or a length other than zero.
bool announces_body(const httplib::Request& req) {
  if (req.has_header("Transfer-Encoding")) return true;
  if (!req.has_header("Content-Length")) return false;
  std::string v = req.get_header_value("Content-Length");
  // "0" and "000" announce no body; an empty value or "12" does.
  return v.empty() || v.find_first_not_of('0') != std::string::npos;
}

}  // namespace

Exchange* current_exchange() { return t_exchange; }

// One accepted socket, non-blocking, with what was read from it but not yet used.
class Connection {
 public:
  Connection(int fd, SSL* ssl, std::uint64_t id, std::atomic<std::size_t>& open)
      : fd(fd), ssl(ssl), id(id), open_(open), in(kReadBuffer) {
    ++open_;
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) address_of(a, remote_ip, remote_port);
    len = sizeof a;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) address_of(a, local_ip, local_port);
  }

  // SSL_shutdown still writes to the socket, so the descriptor is closed last. Clearing the error
  // queue keeps leftovers away from the next connection on this thread.
  ~Connection() {
    if (ssl) {
      if (tls_ready) SSL_shutdown(ssl);  // best effort; the socket is non-blocking
      SSL_free(ssl);
      ERR_clear_error();
    }
    ::close(fd);
    --open_;
  }

  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Bytes held here or inside OpenSSL raise no socket event, so a connection must not be parked
  // while this is true.
  [[nodiscard]] bool buffered() const { return in_pos < in_end || (ssl && SSL_pending(ssl) > 0); }

  // Reads and drops what has arrived; false once the peer is done or has sent enough.
  bool drain_some() {
    // Reads the raw socket and uses the input buffer as scratch space, so it suits plain
    // connections that will serve no further request. The total in drained carries over from one
    // wake-up to the next.
    for (;;) {
      ssize_t n = ::recv(fd, in.data(), in.size(), 0);
      if (n > 0) {
        drained += static_cast<std::size_t>(n);
        if (drained >= kLingerBytes) return false;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // An empty socket means more may come; an end of stream or another error ends the draining.
      return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
  }

  const int fd;
  SSL* const ssl;
  const std::uint64_t id;
  bool tls_ready = false, registered = false;
  bool draining = false;  // answered and half-closed; what still arrives is read and dropped
  std::size_t drained = 0;
  std::size_t requests = 0;
  std::string remote_ip, local_ip;
  int remote_port = -1, local_port = -1;
  // Part of the key in Core::deadlines, so it must not change while the connection is parked.
  Clock::time_point idle_deadline;

 private:
  friend class Exchange;

  // Counts live connections, parked or being served; process_and_close_socket holds it to the
  // limit.
  std::atomic<std::size_t>& open_;
  std::vector<char> in;
  // Unused input lies in [in_pos, in_end). It outlives each Exchange, so a request sent early is
  // kept for the next one.
  std::size_t in_pos = 0, in_end = 0;
};

// The header deadline is fixed here for the whole header block, so a peer sending a byte now and
// then cannot extend it.
Exchange::Exchange(Connection& c, const ServerLimits& limits, int stop_fd)
    : c_(c), limits_(limits), stop_fd_(stop_fd), header_deadline_(Clock::now() + limits.header_timeout) {
  t_exchange = this;
}

Exchange::~Exchange() { t_exchange = nullptr; }

bool Exchange::is_readable() const {
  if (c_.buffered()) return true;
  pollfd p{c_.fd, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0;
}

// A timeout or oversized header stops reading but not writing, so an answer can still go out.
bool Exchange::is_writable() const { return failure_ != Failure::Broken; }

// On false, failure_ is set: to on_timeout when time ran out, otherwise to Broken, which includes
// a server stop.
bool Exchange::wait(short events, Clock::time_point deadline, Failure on_timeout) {
  Wait w = wait_for(c_.fd, events, stop_fd_, deadline);
  if (w == Wait::Ready) return true;
  failure_ = w == Wait::TimedOut ? on_timeout : Failure::Broken;
  return false;
}

// Overwrites the input buffer, so it is called only once that is used up. Gives the byte count, 0
// when the peer has ended the stream, or -1 with failure_ set.
ssize_t Exchange::fill(Clock::time_point deadline, Failure on_timeout) {
  if (!flush()) return -1;  // an interim answer (100 Continue) must leave before we wait
  for (;;) {
    ssize_t n;
    if (c_.ssl) {
      ERR_clear_error();  // SSL_get_error reads this thread's queue, which other connections share
      n = SSL_read(c_.ssl, c_.in.data(), static_cast<int>(c_.in.size()));
      if (n <= 0) {
        int err = SSL_get_error(c_.ssl, static_cast<int>(n));
        if (err == SSL_ERROR_WANT_READ && wait(POLLIN, deadline, on_timeout)) continue;
        // A TLS read may have to write first, and flush() has the reverse case. When the wait
        // fails, control falls through and the failure it recorded is kept.
        if (err == SSL_ERROR_WANT_WRITE && wait(POLLOUT, deadline, on_timeout)) continue;
        ERR_clear_error();
        if (err == SSL_ERROR_ZERO_RETURN) return 0;
        if (failure_ == Failure::None) failure_ = Failure::Broken;
        return -1;
      }
    } else {
      n = ::recv(c_.fd, c_.in.data(), c_.in.size(), 0);
      if (n == 0) return 0;
      if (n < 0) {
        if (errno == EINTR) continue;
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && wait(POLLIN, deadline, on_timeout)) continue;
        if (failure_ == Failure::None) failure_ = Failure::Broken;
        return -1;
      }
    }
    c_.in_pos = 0;
    c_.in_end = static_cast<std::size_t>(n);
    return n;
  }
}

ssize_t Exchange::read(char* ptr, size_t size) {
  if (failure_ != Failure::None) return -1;
  if (c_.in_pos == c_.in_end) {
    // Headers share one deadline, while each refill during the body gets a fresh read timeout.
    auto deadline = in_headers_ ? header_deadline_ : Clock::now() + limits_.read_timeout;
    ssize_t got = fill(deadline, in_headers_ ? Failure::HeaderTimeout : Failure::ReadTimeout);
    if (got <= 0) return got;
  }
  std::size_t n = std::min(size, c_.in_end - c_.in_pos);
  const char* from = c_.in.data() + c_.in_pos;
  if (in_headers_) {
    // The library reads headers a byte at a time, so these budgets hold to the byte.
    if (header_bytes_ >= limits_.max_header_bytes) {
      failure_ = Failure::HeaderTooLarge;
      return -1;
    }
    // With a limit of 100 and 98 bytes counted, a read asking for 10 gets 2, and the next one
    // fails.
    n = std::min(n, limits_.max_header_bytes - header_bytes_);
    header_bytes_ += n;
    for (std::size_t i = 0; i < n; ++i) {
      if (from[i] == '\n') {
        ++header_lines_;
        line_bytes_ = 0;
      } else {
        ++line_bytes_;
      }
      // A header line longer than the library takes (the request line is its own, 414, case),
      // or more lines than the request line, the headers and the blank line.
      bool too_long = header_lines_ > 0 && line_bytes_ >= CPPHTTPLIB_HEADER_MAX_LENGTH;
      // With a limit of 100 headers, the 102nd line end still passes and the 103rd fails.
      if (too_long || header_lines_ > limits_.max_header_lines + 2) {
        failure_ = Failure::HeaderTooLarge;
        return -1;
      }
    }
  }
  std::copy(from, from + n, ptr);
  c_.in_pos += n;
  return static_cast<ssize_t>(n);
}

// Success means queued, not sent: output below the batch size waits for a flush() from fill() or
// serve().
ssize_t Exchange::write(const char* ptr, size_t size) {
  if (failure_ == Failure::Broken) return -1;
  out_.append(ptr, size);
  wrote_ = true;
  if (out_.size() >= kWriteBatch && !flush()) return -1;
  return static_cast<ssize_t>(size);
}

bool Exchange::flush() {
  std::size_t sent = 0;
  while (sent < out_.size()) {
    // Renewed on each pass, so the timeout bounds one wait for the peer and not the whole answer.
    auto deadline = Clock::now() + limits_.write_timeout;
    const char* data = out_.data() + sent;
    std::size_t len = out_.size() - sent;
    if (c_.ssl) {
      ERR_clear_error();
      int n = SSL_write(c_.ssl, data, static_cast<int>(std::min<std::size_t>(len, 1 << 30)));
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
        continue;
      }
      int err = SSL_get_error(c_.ssl, n);
      // OpenSSL expects the retry to carry the same data, which holds because sent and out_ are
      // unchanged here.
      if (err == SSL_ERROR_WANT_WRITE && wait(POLLOUT, deadline, Failure::Broken)) continue;
      if (err == SSL_ERROR_WANT_READ && wait(POLLIN, deadline, Failure::Broken)) continue;
      ERR_clear_error();
    } else {
      ssize_t n = ::send(c_.fd, data, len, MSG_NOSIGNAL);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && wait(POLLOUT, deadline, Failure::Broken)) continue;
    }
    // Reached on a send error, a timeout or a stop. The rest of the output is dropped, and Broken
    // replaces any earlier failure so that later writes are refused.
    failure_ = Failure::Broken;
    out_.clear();
    return false;
  }
  out_.clear();
  return failure_ != Failure::Broken;
}

void Exchange::get_remote_ip_and_port(std::string& ip, int& port) const {
  ip = c_.remote_ip;
  port = c_.remote_port;
}

void Exchange::get_local_ip_and_port(std::string& ip, int& port) const {
  ip = c_.local_ip;
  port = c_.local_port;
}

socket_t Exchange::socket() const { return c_.fd; }

// Answers the two header failures, for which the library has produced nothing; after any other
// failure it sends nothing. serve() closes the connection afterwards, as the Connection header
// announces.
void Exchange::answer_failure() {
  const char* status = nullptr;
  const char* message = nullptr;
  if (failure_ == Failure::HeaderTimeout) {
    status = "408 Request Timeout";
    message = "The request did not arrive in time";
  } else if (failure_ == Failure::HeaderTooLarge) {
    status = "431 Request Header Fields Too Large";
    message = "The request line or headers are too large";
  } else {
    return;
  }
  std::string body = std::string(R"({"success":false,"message":")") + message + "\"}";
  out_ = std::string("HTTP/1.1 ") + status +
         "\r\nContent-Type: application/json; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
  wrote_ = true;
  flush();
}

// Switches read() from the header budgets and deadline to the body's timeouts. It has to run after
// the headers are parsed and before the body is read.
void Exchange::headers_read(bool body) {
  in_headers_ = false;
  body_pending_ = body;
}

namespace {

// One deadline covers the whole handshake; the first request's headers then get their own. On
// false the caller drops the connection.
bool handshake(Connection& c, const ServerLimits& limits, int stop_fd) {
  auto deadline = Clock::now() + limits.header_timeout;
  for (;;) {
    ERR_clear_error();
    int r = SSL_accept(c.ssl);
    if (r == 1) return c.tls_ready = true;
    int err = SSL_get_error(c.ssl, r);
    bool again = (err == SSL_ERROR_WANT_READ && wait_for(c.fd, POLLIN, stop_fd, deadline) == Wait::Ready) ||
                 (err == SSL_ERROR_WANT_WRITE && wait_for(c.fd, POLLOUT, stop_fd, deadline) == Wait::Ready);
    if (!again) {
      ERR_clear_error();
      return false;
    }
  }
}

}  // namespace

// Idle connections wait in one epoll set; idle workers wait on that set themselves, so the
// worker that a request wakes is the one that serves it.
struct HttpServer::Core {
  Core(HttpServer& s, SSL_CTX* ctx) : server(s), tls(ctx) {
    epoll_fd = epoll_create1(EPOLL_CLOEXEC);
    stop_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (epoll_fd < 0 || stop_fd < 0) throw std::runtime_error("cannot set up the connection set");
    epoll_event ev{};
    ev.events = EPOLLIN;  // level-triggered: once written it wakes every worker
    ev.data.u64 = 0;      // connection ids start at 1
    epoll_ctl(epoll_fd, EPOLL_CTL_ADD, stop_fd, &ev);
    // Started in the body, when all members the threads use have been constructed.
    sweeper = std::thread([this] { sweep_loop(); });
    std::lock_guard lock(work_mu);
    add_worker();
  }

  ~Core() {
    // Joins the threads first, since they use both descriptors and the TLS context.
    shutdown();
    ::close(epoll_fd);
    ::close(stop_fd);
    if (tls) SSL_CTX_free(tls);
  }

  // An idle connection waits here, holding no worker, until it sends or its time is up.
  void park(std::unique_ptr<Connection> c) {
    // Set before watch(), which files the connection under this deadline.
    c->idle_deadline = Clock::now() + server.limits_.idle_timeout;
    watch(std::move(c));
  }

  // A connection that answered a request whose body it did not read: closing it at once
  // could reset the peer before it has read the answer.
  void linger(std::unique_ptr<Connection> c) {
    ::shutdown(c->fd, SHUT_WR);
    // After the half-close nothing more can be answered, so work_loop drains this connection
    // instead of serving it.
    c->draining = true;
    c->idle_deadline = Clock::now() + kLingerTime;
    watch(std::move(c));
  }

  void watch(std::unique_ptr<Connection> c) {
    std::lock_guard lock(park_mu);
    // Returning drops the connection and so closes it; nothing may enter the map after shutdown()
    // has begun to empty it.
    if (stopping) return;
    epoll_event ev{};
    // One-shot: an event wakes one worker and disarms the socket until the next watch() arms it
    // again, so no second worker can pick it up while it is served.
    ev.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
    ev.data.u64 = c->id;
    // In the map before it is armed: the event may come at once.
    auto id = c->id;
    // Copied out because c is empty once it has moved into the map.
    auto deadline = c->idle_deadline;
    bool registered = c->registered;
    int fd = c->fd;
    c->registered = true;
    parked.emplace(id, std::move(c));
    deadlines.insert({deadline, id});
    if (epoll_ctl(epoll_fd, registered ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &ev) != 0) {
      deadlines.erase({deadline, id});
      parked.erase(id);
    }
  }

  // Closes the connection that has waited longest; false when none waits.
  bool evict_longest_idle() {
    // Declared before the lock, so it is destroyed after the unlock but before the return: the
    // open count has dropped by the time the caller goes on.
    std::unique_ptr<Connection> victim;
    std::lock_guard lock(park_mu);
    if (deadlines.empty()) return false;
    // The earliest deadline comes first, which may belong to a lingering connection with its
    // shorter time.
    victim = take_parked(deadlines.begin()->second);
    return victim != nullptr;
  }

  // Call with park_mu held. Null means the sweeper or an eviction took the connection first. Ids
  // are not reused as descriptors are, so a late event cannot hit a newer connection.
  std::unique_ptr<Connection> take_parked(std::uint64_t id) {
    auto it = parked.find(id);
    if (it == parked.end()) return nullptr;
    auto c = std::move(it->second);
    parked.erase(it);
    deadlines.erase({c->idle_deadline, id});
    return c;
  }

  void sweep_loop() {
    std::unique_lock lock(park_mu);
    while (!stopping) {
      sweep_cv.wait_for(lock, kPollTick);
      std::vector<std::unique_ptr<Connection>> expired;
      auto now = Clock::now();
      // Removed from the map under the lock, so a worker woken at the same moment finds nothing to
      // serve.
      while (!deadlines.empty() && deadlines.begin()->first <= now) {
        expired.push_back(take_parked(deadlines.begin()->second));
      }
      lock.unlock();
      expired.clear();  // closes them, outside the lock
      lock.lock();
    }
  }

  // With work_mu held.
  void add_worker() {
    if (stopping || workers.size() >= server.limits_.max_workers) return;
    // Counted before the thread runs, so that a request arriving meanwhile does not find the count
    // at 0.
    ++waiting;
    workers.emplace_back([this] { work_loop(); });
  }

  void work_loop() {
    for (;;) {
      epoll_event ev{};
      int n = epoll_wait(epoll_fd, &ev, 1, -1);
      {
        // Someone must be left waiting for the next request, while the pool may grow.
        std::lock_guard lock(work_mu);
        if (stopping) return;
        // With one worker waiting, a request takes the count from 1 to 0 and a new worker brings
        // it back to 1; when the first returns it is 2. At the worker limit it stays 0, and
        // further requests wait in the epoll set until a worker is free.
        if (n == 1 && ev.data.u64 != 0 && --waiting == 0) add_worker();
      }
      if (n == 1 && ev.data.u64 != 0) {
        std::unique_ptr<Connection> c;
        {
          std::lock_guard lock(park_mu);
          c = take_parked(ev.data.u64);
        }
        if (c && !c->draining) server.serve(std::move(c));
        else if (c && c->drain_some()) watch(std::move(c));
        std::lock_guard lock(work_mu);
        ++waiting;
      }
    }
  }

  // Joins the workers, so it must not run on one of them. A second call returns at once, without
  // waiting for the first to finish.
  void shutdown() {
    {
      std::lock_guard lock(park_mu);
      if (stopping) return;
      stopping = true;
    }
    {
      // add_worker tests stopping under this mutex, so passing through it once waits out an
      // addition already under way.
      std::lock_guard lock(work_mu);  // no worker is added from here on
    }
    std::uint64_t one = 1;
    // The event is not read back, so the descriptor stays readable for every later wait too.
    [[maybe_unused]] auto w = ::write(stop_fd, &one, sizeof one);  // wakes every worker and every waiting read
    sweep_cv.notify_all();
    if (sweeper.joinable()) sweeper.join();
    std::vector<std::thread> joining;
    {
      std::lock_guard lock(work_mu);
      // Swapped out because each worker needs work_mu to see the stop, so joining with it held
      // would deadlock.
      joining.swap(workers);
    }
    for (auto& t : joining) t.join();
    std::lock_guard lock(park_mu);
    parked.clear();
    deadlines.clear();
  }

  HttpServer& server;
  SSL_CTX* tls;
  int epoll_fd = -1, stop_fd = -1;
  std::atomic<bool> stopping{false};
  std::atomic<std::size_t> open{0};
  std::atomic<std::uint64_t> next_id{1};

  // Guards parked and deadlines, which hold the same connections. No path holds this and work_mu
  // together.
  std::mutex park_mu;
  std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> parked;
  // The id in the pair keeps connections with equal deadlines apart.
  std::set<std::pair<Clock::time_point, std::uint64_t>> deadlines;
  std::condition_variable sweep_cv;
  std::thread sweeper;

  std::mutex work_mu;
  std::vector<std::thread> workers;
  std::size_t waiting = 0;  // workers in epoll_wait, or about to be
};

// limits_ must be set before Core is built, whose constructor already reads it to start the first
// worker.
HttpServer::HttpServer(ServerLimits limits, SSL_CTX* tls)
    : limits_(limits), core_(std::make_unique<Core>(*this, tls)) {
  // Accepting only hands the socket to the epoll set, so it runs on the accepting thread.
  struct Inline : httplib::TaskQueue {
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
  };
  new_task_queue = [] { return new Inline; };
  set_keep_alive_max_count(limits_.max_requests_per_connection);
  // The library takes whole seconds: 500 ms would be cut to 0, so it is raised to 1.
  set_keep_alive_timeout(std::max<time_t>(1, std::chrono::duration_cast<std::chrono::seconds>(limits_.idle_timeout).count()));
}

// Workers call back into this object, so they are joined while its members still exist.
HttpServer::~HttpServer() { close_connections(); }

void HttpServer::widen_backlog(int backlog) {
  if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, backlog);
}

void HttpServer::close_connections() { core_->shutdown(); }

bool HttpServer::process_and_close_socket(socket_t sock) {
  // At the connection limit a parked connection is closed to make room; the newcomer is turned
  // away if none is parked.
  if (core_->stopping || (core_->open >= limits_.max_connections && !core_->evict_longest_idle())) {
    static const char busy[] =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json; charset=utf-8\r\nConnection: close\r\n"
        "Content-Length: 51\r\n\r\n{\"success\":false,\"message\":\"The server is too busy\"}";
    ::send(sock, busy, sizeof busy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(sock);
    return false;
  }
  // The read and write loops rely on EAGAIN to get back to wait_for, where deadlines and a stop
  // are noticed.
  int flags = fcntl(sock, F_GETFL, 0);
  fcntl(sock, F_SETFL, flags | O_NONBLOCK);
  int yes = 1;
  setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);  // answers go out whole, at once
  SSL* ssl = nullptr;
  if (core_->tls) {
    ssl = SSL_new(core_->tls);
    // Until a Connection owns the two, a failure here has to release them by hand.
    if (!ssl || SSL_set_fd(ssl, sock) != 1) {
      if (ssl) SSL_free(ssl);
      ::close(sock);
      return false;
    }
  }
  // The TLS handshake is left to the worker that the first bytes wake, so a slow peer does not
  // hold up accepting.
  core_->park(std::make_unique<Connection>(sock, ssl, core_->next_id++, core_->open));
  return true;
}

// Each plain return drops c and closes the connection; park() and linger() take it over instead.
void HttpServer::serve(std::unique_ptr<Connection> c) {
  if (c->ssl && !c->tls_ready && !handshake(*c, limits_, core_->stop_fd)) return;
  for (;;) {
    // With a limit of 100, the request that starts after 99 are done is the last.
    bool last = c->requests + 1 >= limits_.max_requests_per_connection || core_->stopping;
    bool peer_closes = false, keep = false, drain = false;
    {
      // Scoped so that the Exchange, which refers to the connection, is gone before the connection
      // is handed on.
      Exchange ex(*c, limits_, core_->stop_fd);
      bool ok = process_request(ex, last, peer_closes,
                                [&ex](httplib::Request& req) { ex.headers_read(announces_body(req)); });
      if (!ok && !ex.wrote_anything()) ex.answer_failure();
      bool sent = ex.flush();
      keep = ok && sent && !last && !peer_closes && !ex.must_close();
      // Set when the answer went out but part of the body was left unread.
      drain = !keep && sent && ex.body_unread();
    }
    ++c->requests;
    if (core_->stopping) return;
    if (drain && !c->ssl) return core_->linger(std::move(c));
    if (!keep) return;
    // Input already held goes straight to the next round, since epoll would not report it.
    if (!c->buffered()) return core_->park(std::move(c));
  }
}

}  // namespace ovik
