// Loads the demo backend the way busy and hostile programs on the same machine would, all on
// 127.0.0.1: one and then 200 clients on a list route with kept-alive connections and with a
// connection per request, 20 clients logging in, 8 peers that send their headers one line every 2 seconds,
// idle connections, oversized bodies and headers, and large downloads. Prints requests a
// second, p50, p99, errors and time-outs per kind of client, and for the oversized requests
// the answer, how much was sent before it and the server's peak memory. Every loop stops by
// count and by time. A benchmark, not a test: it asserts nothing.
//
// bench_backend_load [--seconds N]   (the length of each load phase; 30 by default)

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "report_table.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using json = nlohmann::json;

// The limit applies to each single recv or send, not to a whole answer. connect_to turns it into
// whole seconds (10'000 gives 10), so keep it a multiple of 1000: a value below 1000 would become
// 0, which sockets take as no time-out.
constexpr int kClientTimeoutMs = 10'000;           // a request that waits longer is a time-out
// The count limit that stands beside the deadline in request_loop. It also bounds the latency
// samples, which at 4 bytes each come to at most 8 MB of data for one client.
constexpr std::size_t kMaxRequestsPerClient = 2'000'000;
constexpr std::uint64_t kBigFileBytes = 500ull << 20;

[[noreturn]] void die(const std::string& why) {
  std::cerr << "bench: " << why << std::endl;
  std::exit(1);
}

// ---- The backend under test, started as a child process on a free port. -----------------

class Backend {
 public:
  explicit Backend(const fs::path& data) {
    int out[2];
    if (pipe(out) != 0) die("pipe");
    pid_ = fork();
    if (pid_ < 0) die("fork");
    if (pid_ == 0) {
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      execl(OVIK_DEMO_BACKEND, OVIK_DEMO_BACKEND, "--port", "0", "--quiet", "--data", data.c_str(), nullptr);
      // Reached only when execl fails. _exit leaves the copied stdio buffers and exit handlers of
      // the parent alone; the parent then reads an empty line and stops in the start-up check.
      _exit(127);
    }
    // The parent must drop its own write end: while it stays open, a child that ends without
    // printing a newline would leave the read below waiting for ever.
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    auto colon = line.rfind(':');
    // rfind with position 0 can match only at the start of the line, so this is a prefix test.
    if (line.rfind("listening on http://127.0.0.1:", 0) != 0 || colon == std::string::npos) die("unexpected start-up line: " + line);
    port_ = std::stoi(line.substr(colon + 1));
  }
  // waitpid blocks until the server has ended after SIGTERM, so that no process or zombie outlives
  // the object.
  ~Backend() {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  int port() const { return port_; }

  // Resident and peak resident memory in KiB; the peak can be reset between rows.
  long status_kb(const char* key) const {
    // The kernel writes lines such as "VmRSS:   10240 kB". The first word of each line is compared
    // with `key`, which must include the colon; this line would give 10240. A missing key or an
    // unreadable file gives 0.
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    std::string k;
    long v = 0;
    while (in >> k) {
      if (k == key) {
        in >> v;
        return v;
      }
      // Drops the rest of the line, with `k` as scratch space, so that the next word read is again
      // the start of a line.
      std::getline(in, k);
    }
    return 0;
  }
  long rss_kb() const { return status_kb("VmRSS:"); }
  long peak_kb() const { return status_kb("VmHWM:"); }
  // Writing 5 makes Linux set the peak back to the current resident size, so a later peak_kb()
  // covers only what happened after this call.
  void reset_peak() const { std::ofstream("/proc/" + std::to_string(pid_) + "/clear_refs") << "5"; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// ---- A small HTTP/1.1 client on blocking sockets with time-outs. ------------------------

int connect_to(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  timeval tv{kClientTimeoutMs / 1000, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  // On Linux the send time-out also limits connect, so a full accept queue cannot hold a client
  // beyond it.
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  int yes = 1;
  // Without this, small writes could wait for the acknowledgement of earlier ones, and that delay
  // would show up in the measured latencies.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Goes on after partial sends. MSG_NOSIGNAL turns a closed peer into a failed call instead of a
// SIGPIPE. A send that times out also gives false, so callers cannot tell it from a broken
// connection.
bool send_all(int fd, const std::string& s) {
  std::size_t done = 0;
  while (done < s.size()) {
    ssize_t n = send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

struct Reply {
  int status = 0;
  // Set when the server announced that it will close the connection; request_loop then opens a new
  // one for its next request.
  bool close = false;
  std::string headers, body;
};

// Ok means that a complete answer was read, whatever its status. A 500 is Ok here, and callers
// check the status themselves.
enum class Outcome { Ok, Error, Timeout };

// Reads one answer; the body is kept when `keep_body`, else only counted.
Outcome read_reply(int fd, Reply& r, bool keep_body = true, std::uint64_t* body_bytes = nullptr) {
  std::string buf;
  char tmp[64 * 1024];
  std::size_t end;
  // The whole buffer is searched each time because the blank line can be split between two reads.
  // What arrives after it already belongs to the body.
  while ((end = buf.find("\r\n\r\n")) == std::string::npos) {
    ssize_t n = recv(fd, tmp, sizeof tmp, 0);
    // With SO_RCVTIMEO set, an expired wait shows as EAGAIN on a blocking socket. A return of 0
    // means the server closed early, which is an error.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Outcome::Timeout;
    if (n <= 0) return Outcome::Error;
    buf.append(tmp, static_cast<std::size_t>(n));
    // Stops a server that never ends its headers from filling memory; the limit is 1 MiB.
    if (buf.size() > 1 << 20) return Outcome::Error;
  }
  // The line end of the last header is kept, so that the search for "\r\nconnection: close\r\n"
  // also matches when that header comes last.
  r.headers = buf.substr(0, end + 2);
  if (r.headers.size() < 12) return Outcome::Error;
  // In "HTTP/1.1 200 OK" the status starts at offset 9 and ends at 12, hence the length check
  // before it.
  r.status = std::atoi(r.headers.c_str() + 9);
  std::string lower = r.headers;
  // Header names are case-insensitive, so the searches run on a lower-case copy. Taking unsigned
  // char matters because tolower is undefined for negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  r.close = lower.find("\r\nconnection: close\r\n") != std::string::npos;
  std::uint64_t length = 0;
  // 17 is the length of the searched text, so the number is parsed from just after the colon.
  // Without a Content-Length the body counts as whatever came along with the headers; chunked
  // answers are not decoded.
  if (auto p = lower.find("\r\ncontent-length:"); p != std::string::npos) length = std::strtoull(lower.c_str() + p + 17, nullptr, 10);
  std::string rest = buf.substr(end + 4);
  std::uint64_t got = rest.size();
  if (keep_body) r.body = rest;
  while (got < length) {
    // Asks for no more than what is missing, so the read stops at the end of this body on a
    // kept-alive connection.
    ssize_t n = recv(fd, tmp, static_cast<std::size_t>(std::min<std::uint64_t>(sizeof tmp, length - got)), 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Outcome::Timeout;
    if (n <= 0) return Outcome::Error;
    got += static_cast<std::uint64_t>(n);
    if (keep_body) r.body.append(tmp, static_cast<std::size_t>(n));
  }
  // Written only on success: after a failure the caller's counter keeps its old value.
  if (body_bytes) *body_bytes = got;
  return Outcome::Ok;
}

// `extra` must consist of whole header lines, each with its own "\r\n", because the blank line
// that ends the headers follows directly. The same holds for post_json.
std::string get_request(int port, const std::string& path, bool close_after, const std::string& extra = "") {
  return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\nAccept: application/json\r\n" + extra +
         (close_after ? "Connection: close\r\n" : "") + "\r\n";
}

std::string post_json(int port, const std::string& path, const std::string& body, const std::string& extra = "") {
  return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
         "\r\nAccept: application/json\r\nContent-Type: application/json\r\n" + extra +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

struct Session {
  std::string cookie, csrf;
  // Gives both lines in the form that the `extra` parameters and the upload heads expect, line
  // ends included.
  std::string headers() const { return "Cookie: OVIK_SESSION=" + cookie + "\r\nX-CSRF-Token: " + csrf + "\r\n"; }
};

// Uses a connection of its own and ends the program unless the answer is 200, since the
// administrator probes need the session. The cookie is the text between "OVIK_SESSION=" (13
// characters) and the next semicolon; the CSRF token comes from the JSON body.
Session login(int port, const std::string& email, const std::string& password) {
  int fd = connect_to(port);
  if (fd < 0) die("cannot connect");
  Reply r;
  send_all(fd, post_json(port, "/api/auth/login", json{{"email", email}, {"password", password}}.dump()));
  if (read_reply(fd, r) != Outcome::Ok || r.status != 200) die("login failed: " + r.headers);
  close(fd);
  Session s;
  auto p = r.headers.find("OVIK_SESSION=") + 13;
  s.cookie = r.headers.substr(p, r.headers.find(';', p) - p);
  s.csrf = json::parse(r.body)["data"]["csrf_token"];
  return s;
}

// ---- Load phases. ----------------------------------------------------------------------

struct Stats {
  // One sample for each complete answer, also for those counted as errors because their status is
  // not 200. Failed and timed-out requests leave no sample.
  std::vector<std::uint32_t> latency_us;
  std::uint64_t ok = 0, errors = 0, timeouts = 0;
  // Joins the raw samples, because the percentiles of several clients cannot be combined into the
  // percentile of all of them.
  void merge(const Stats& o) {
    latency_us.insert(latency_us.end(), o.latency_us.begin(), o.latency_us.end());
    ok += o.ok;
    errors += o.errors;
    timeouts += o.timeouts;
  }
};

// Sends `request` again and again until `end`: on one kept-alive connection, or a new one each time.
void request_loop(int port, const std::string& request, bool keep_alive, Clock::time_point end, Stats& st) {
  int fd = -1;
  // The deadline is checked only between requests, so one that has begun runs to its answer or
  // time-out and can end after `end`.
  for (std::size_t i = 0; i < kMaxRequestsPerClient && Clock::now() < end; ++i) {
    // Taken before connecting, so with a connection per request the latency includes the
    // connection set-up.
    auto t0 = Clock::now();
    if (fd < 0 && (fd = connect_to(port)) < 0) {
      ++st.errors;
      // A refused connection fails at once; the pause keeps the loop from spinning and from piling
      // up errors.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    Reply r;
    Outcome o = send_all(fd, request) ? read_reply(fd, r, false) : Outcome::Error;
    if (o != Outcome::Ok) {
      ++(o == Outcome::Timeout ? st.timeouts : st.errors);
      // After a failure the connection cannot be reused: a late answer, or the rest of one, would
      // be read as the answer to the next request.
      close(fd);
      fd = -1;
      continue;
    }
    st.latency_us.push_back(static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count()));
    ++(r.status == 200 ? st.ok : st.errors);
    if (!keep_alive || r.close) {
      close(fd);
      fd = -1;
    }
  }
  if (fd >= 0) close(fd);
}

// held_s is the sum over all connections; print_phase divides it by cut_off + other to get the
// average.
struct SlowStats {
  std::uint64_t cut_off = 0, other = 0;
  double held_s = 0;
};

// Sends a request line, then one header line every 2 seconds, until the server answers or closes.
void slow_peer(int port, Clock::time_point end, SlowStats& st) {
  while (Clock::now() < end) {
    int fd = connect_to(port);
    if (fd < 0) return;
    auto t0 = Clock::now();
    // No blank line follows, so the request stays incomplete and the server has to go on waiting
    // for headers.
    bool alive = send_all(fd, "GET /api/public/folders HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    for (int line = 0; alive && line < 1000 && Clock::now() < end; ++line) {
      pollfd p{fd, POLLIN, 0};
      // poll serves as both the 2-second pause and the watch on the server, so an answer or a
      // close ends the wait early.
      if (poll(&p, 1, 2000) > 0) break;  // answered or closed
      alive = send_all(fd, "X-Slow-" + std::to_string(line) + ": still typing\r\n");
    }
    Reply r;
    pollfd p{fd, POLLIN, 0};
    // The second poll does not wait; it keeps read_reply from blocking when the loop ended without
    // an answer. Only a complete 408 before the deadline counts as cut off. A plain close, another
    // status or the end of the phase goes to `other`.
    if (Clock::now() < end && poll(&p, 1, 0) > 0 && read_reply(fd, r) == Outcome::Ok && r.status == 408) ++st.cut_off;
    else ++st.other;
    st.held_s += std::chrono::duration<double>(Clock::now() - t0).count();
    close(fd);
  }
}

// Opens a connection and sends nothing; opens another when the server closes it.
void idle_peer(int port, Clock::time_point end) {
  while (Clock::now() < end) {
    int fd = connect_to(port);
    if (fd < 0) return;
    pollfd p{fd, POLLIN, 0};
    // Waiting in slices of 200 ms lets the thread notice the end of the phase soon, even if the
    // server does nothing.
    while (Clock::now() < end && poll(&p, 1, 200) == 0) {
    }
    close(fd);
  }
}

double ms(std::uint32_t us) { return us / 1000.0; }

// The run's two tables, printed at its end in the form of docs/benchmarks.md.
ReportTable* g_clients = nullptr;
// Both pointers refer to tables local to main, which sets them before the first row. While they
// are null, rows go to standard output only.
ReportTable* g_oversized = nullptr;

// `st` is taken by value because sorting reorders the samples; the caller's stay as they were.
void print_row(const std::string& name, Stats st, double seconds) {
  std::sort(st.latency_us.begin(), st.latency_us.end());
  auto pct = [&](double q) -> double {
    if (st.latency_us.empty()) return 0;
    // Picks the sample at index q * n, rounded down: with 250 samples p99 is index 247. The min
    // keeps the index inside the vector.
    return ms(st.latency_us[std::min(st.latency_us.size() - 1, static_cast<std::size_t>(q * st.latency_us.size()))]);
  };
  std::printf("  %-44s %9llu %9.0f %9.2f %9.2f %7llu %9llu\n", name.c_str(), static_cast<unsigned long long>(st.ok),
              st.ok / seconds, pct(0.50), pct(0.99), static_cast<unsigned long long>(st.errors),
              static_cast<unsigned long long>(st.timeouts));
  if (g_clients)
    g_clients->addRow({name, ReportTable::number(st.ok / seconds, 0), ReportTable::number(pct(0.50), 2),
                       ReportTable::number(pct(0.99), 1), std::to_string(st.errors) + ", " + std::to_string(st.timeouts)});
}

using Client = std::function<void(Clock::time_point, Stats&)>;

// groups[g] is started counts[g] times, so both vectors need the same length. Slow peers are
// reported apart from the groups, and idle peers are not reported at all.
struct Load {
  std::vector<std::pair<std::string, Client>> groups;
  std::vector<int> counts;
  int slow_peers = 0, idle_peers = 0;
};

struct PhaseResult {
  std::vector<Stats> totals;  // one a group
  SlowStats slow;
  double seconds = 0;
  // An empty result takes over the number of groups; otherwise both must come from loads with the
  // same groups. The seconds add up too, so two halves of 15 s are divided by 30 and the rate
  // stays correct.
  void merge(const PhaseResult& o) {
    if (totals.empty()) totals.resize(o.totals.size());
    for (std::size_t g = 0; g < o.totals.size(); ++g) totals[g].merge(o.totals[g]);
    slow.cut_off += o.slow.cut_off;
    slow.other += o.slow.other;
    slow.held_s += o.slow.held_s;
    seconds += o.seconds;
  }
};

// Runs the groups (and the slow and idle peers) at once for `seconds`.
PhaseResult run(int port, double seconds, const Load& load) {
  // One deadline for all threads, fixed before the first starts; those started last therefore run
  // slightly shorter.
  auto end = Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
  std::vector<std::vector<Stats>> stats(load.groups.size());
  // Sized before any thread starts and not resized later, because the threads hold references to
  // the elements. The same goes for stats[g] below.
  std::vector<SlowStats> slow(load.slow_peers);
  std::vector<std::thread> threads;
  for (int i = 0; i < load.idle_peers; ++i) threads.emplace_back(idle_peer, port, end);
  for (int i = 0; i < load.slow_peers; ++i) threads.emplace_back(slow_peer, port, end, std::ref(slow[i]));
  for (std::size_t g = 0; g < load.groups.size(); ++g) {
    stats[g].resize(load.counts[g]);
    // Each thread writes only its own Stats, so no lock is needed. The results are read after the
    // join.
    for (int c = 0; c < load.counts[g]; ++c) threads.emplace_back(load.groups[g].second, end, std::ref(stats[g][c]));
  }
  for (auto& t : threads) t.join();
  PhaseResult out;
  // This is the planned length, not the measured one, and the printed rates are based on it.
  out.seconds = seconds;
  for (const auto& group : stats) {
    Stats total;
    for (const auto& s : group) total.merge(s);
    out.totals.push_back(std::move(total));
  }
  for (const auto& s : slow) {
    out.slow.cut_off += s.cut_off;
    out.slow.other += s.other;
    out.slow.held_s += s.held_s;
  }
  return out;
}

// Kept apart from run so that main can merge several runs before printing. An empty title
// continues the table under the previous heading.
void print_phase(const std::string& title, const Load& load, const PhaseResult& r) {
  if (!title.empty()) std::printf("%s\n", title.c_str());
  for (std::size_t g = 0; g < load.groups.size(); ++g) print_row(load.groups[g].first, r.totals[g], r.seconds);
  if (load.slow_peers > 0) {
    std::uint64_t n = r.slow.cut_off + r.slow.other;
    std::printf("  %-44s %llu connections, %llu answered 408, each held %.1f s on average\n",
                (std::to_string(load.slow_peers) + " slow-header peers").c_str(), static_cast<unsigned long long>(n),
                static_cast<unsigned long long>(r.slow.cut_off), n ? r.slow.held_s / n : 0.0);
  }
}

PhaseResult run_phase(const std::string& title, int port, double seconds, const Load& load) {
  PhaseResult r = run(port, seconds, load);
  print_phase(title, load, r);
  return r;
}

// ---- Oversized requests. ----------------------------------------------------------------

struct Probe {
  // Stays 0 when no answer arrived before the connection broke or time ran out.
  int status = 0;
  // Counts bytes of head and body accepted by the local socket; some may still have been in
  // buffers when the server answered.
  std::uint64_t sent = 0;
  double seconds = 0;
  long peak_growth_kb = 0;
};

// Sends `head`, then what `next` gives (until it gives nothing) while watching for the answer.
Probe probe(const Backend& b, const std::string& head, const std::function<std::string()>& next) {
  Probe out;
  // Memory is read and the peak reset before connecting, so that everything the server allocates
  // for this request counts as growth.
  long before = b.rss_kb();
  b.reset_peak();
  int fd = connect_to(b.port());
  if (fd < 0) die("cannot connect");
  // A blocking send could hang when the server stops reading, although its refusal is already
  // waiting to be received.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  auto t0 = Clock::now();
  std::string pending = head;
  bool more = true;
  auto give_up = t0 + std::chrono::seconds(180);
  std::string answer;
  while (Clock::now() < give_up) {
    // `next` is asked only once the previous piece is fully sent, so at most one piece is held
    // here. After an empty piece it is not called again.
    if (pending.empty() && more) {
      pending = next();
      more = !pending.empty();
    }
    // POLLOUT is requested only with data to send; otherwise poll would return at once each time
    // and the loop would spin while waiting for the answer.
    pollfd p{fd, static_cast<short>(POLLIN | (pending.empty() ? 0 : POLLOUT)), 0};
    if (poll(&p, 1, 1000) <= 0) continue;
    // Incoming data is handled before more is sent, so `sent` stops growing once an answer begins
    // to arrive. The end of its headers is enough; the body is not awaited.
    if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[4096];
      ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n > 0) answer.append(buf, static_cast<std::size_t>(n));
      if (n <= 0 || answer.find("\r\n\r\n") != std::string::npos) break;
      continue;
    }
    ssize_t n = send(fd, pending.data(), pending.size(), MSG_NOSIGNAL);
    if (n < 0 && errno != EAGAIN) break;
    if (n > 0) {
      out.sent += static_cast<std::uint64_t>(n);
      pending.erase(0, static_cast<std::size_t>(n));
    }
  }
  out.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  out.status = answer.size() > 12 ? std::atoi(answer.c_str() + 9) : 0;
  close(fd);
  // The peak is read a moment after the close, so memory the server takes while finishing the
  // request still counts.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  out.peak_growth_kb = b.peak_kb() - before;
  return out;
}

void print_probe(const std::string& name, const Probe& p) {
  std::printf("  %-52s %6d %12.1f MB %9.2f s %+10.1f MB\n", name.c_str(), p.status, p.sent / 1048576.0, p.seconds,
              p.peak_growth_kb / 1024.0);
  if (g_oversized)
    g_oversized->addRow({name, std::to_string(p.status), ReportTable::number(p.sent / 1048576.0) + " MB",
                         (p.peak_growth_kb >= 0 ? "+" : "") + ReportTable::number(p.peak_growth_kb / 1024.0) + " MB"});
}

// Chunks of `chunk` bytes up to `total`, chunked-framed, then the last chunk.
std::function<std::string()> chunked(std::uint64_t total, std::size_t chunk = 256 * 1024) {
  // The state sits behind shared pointers because the lambda cannot change its own copies and
  // std::function may be copied; all copies share one position. A producer is used up after one
  // request.
  auto sent = std::make_shared<std::uint64_t>(0);
  auto done = std::make_shared<bool>(false);
  auto data = std::make_shared<std::string>(chunk, 'x');
  return [=]() -> std::string {
    if (*done) return "";
    if (*sent >= total) {
      *done = true;
      return "0\r\n\r\n";
    }
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk, total - *sent));
    *sent += n;
    char size[32];
    // The size line is hexadecimal and counts only the data. A full chunk of 262144 bytes starts
    // with "40000", and 1000 MB makes 4000 of them. The framing makes `sent` slightly larger than
    // `total`.
    std::snprintf(size, sizeof size, "%zx\r\n", n);
    return size + data->substr(0, n) + "\r\n";
  };
}

// `bytes` given out in pieces of 256 KiB.
std::function<std::string()> pieces(std::shared_ptr<const std::string> bytes) {
  auto at = std::make_shared<std::size_t>(0);
  return [=]() -> std::string {
    // At the end n is 0 and the empty string tells probe to stop. Sharing the bytes lets two
    // probes send the same body without copying it.
    std::size_t n = std::min<std::size_t>(256 * 1024, bytes->size() - *at);
    std::string out = bytes->substr(*at, n);
    *at += n;
    return out;
  };
}

// Gzip of `total` zero bytes: a few megabytes that inflate a thousand times.
std::string gzip_of_zeros(std::uint64_t total) {
  z_stream z{};
  // 15 is the largest window, and adding 16 makes zlib write a gzip header and trailer instead of
  // its own.
  if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) die("deflateInit2");
  std::vector<unsigned char> zeros(1 << 20, 0), out(1 << 20);
  std::string result;
  for (std::uint64_t left = total; left > 0 || z.avail_in > 0;) {
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(zeros.size(), left));
    left -= n;
    z.next_in = zeros.data();
    z.avail_in = static_cast<uInt>(n);
    // Only the last block may carry Z_FINISH, which ends the stream. For 4 GB that is the last of
    // 4096 blocks of 1 MiB.
    int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, flush);
      // A completely filled output buffer means deflate may have more to give, so it is called
      // again. Spare room means the input is used up and next_in may be set anew.
      result.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
    } while (z.avail_out == 0);
    if (flush == Z_FINISH) break;
  }
  deflateEnd(&z);
  return result;
}

// ---- Data: the demo seed plus one large public file. ---------------------------------------

fs::path prepare_data() {
  // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
  // literal.
  char tmpl[] = "/tmp/ovik-bench-load-XXXXXX";
  if (!mkdtemp(tmpl)) die("mkdtemp");
  // The data goes one level below the temporary directory, which is why main deletes parent_path()
  // at the end.
  fs::path dir = fs::path(tmpl) / "data";
  fs::copy(OVIK_DEMO_DATA_DIR, dir, fs::copy_options::recursive);
  {
    // Sparse: the server reads 500 MB without the disk holding them.
    std::ofstream big(dir / "library" / "big.bin", std::ios::binary);
  }
  fs::resize_file(dir / "library" / "big.bin", kBigFileBytes);
  json catalogue = json::parse(std::ifstream(dir / "catalogue.json"));
  // The id must match the path /api/files/900/download in main, which is requested without a
  // session.
  catalogue["files"].push_back({{"id", 900}, {"folder_id", 1}, {"name", "Large file"}, {"source", "library/big.bin"},
                                {"access_type", "all"}, {"status", "active"}, {"created_at", "2024-01-01 00:00:00"}});
  // The temporary stream is flushed and closed at the end of the statement, so the catalogue is
  // complete before the server starts.
  std::ofstream(dir / "catalogue.json") << catalogue.dump(2);
  return dir;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 30;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Text that is not a number is read as 0 and raised to 1 by the clamp.
    if (a == "--seconds" && i + 1 < argc) seconds = std::clamp(std::atof(argv[++i]), 1.0, 300.0);
    else die("usage: bench_backend_load [--seconds N]");
  }
  // An ignored signal stays ignored across fork and exec, so the backend started below inherits
  // this setting too.
  signal(SIGPIPE, SIG_IGN);
  ReportTable clients(argc, argv, {"clients", "requests a second", "p50 ms", "p99 ms", "errors, time-outs"});
  ReportTable oversized(argc, argv, {"oversized request", "answer", "sent before the answer", "server peak memory"});
  g_clients = &clients;
  g_oversized = &oversized;
  fs::path data = prepare_data();
  Backend backend(data);
  int port = backend.port();
  std::printf("demo backend on 127.0.0.1:%d, %.0f s a phase\n", port, seconds);
  std::printf("  %-44s %9s %9s %9s %9s %7s %9s\n", "clients", "requests", "req/s", "p50 ms", "p99 ms", "errors", "time-outs");

  const std::string list = "/api/public/folders";
  // The client lambdas capture by reference; this works because run joins its threads before it
  // returns.
  auto keep = [&](Clock::time_point end, Stats& st) { request_loop(port, get_request(port, list, false), true, end, st); };
  auto close_each = [&](Clock::time_point end, Stats& st) { request_loop(port, get_request(port, list, true), false, end, st); };
  const char* accounts[][2] = {{"admin@ovik.test", "Admin#2024"}, {"minjun@ovik.test", "Learner#2024"}, {"sita@ovik.test", "Learner#2024"}};
  std::atomic<int> next_account{0};
  auto logging_in = [&](Clock::time_point end, Stats& st) {
    // Clients start on several threads, hence the atomic counter. It deals out accounts 0, 1, 2, 0
    // and so on, and each client keeps its account for the whole run.
    const auto& acc = accounts[next_account++ % 3];
    request_loop(port, post_json(port, "/api/auth/login", json{{"email", acc[0]}, {"password", acc[1]}}.dump()), true, end, st);
  };

  // One client alone shows the cost of each answer on a kept-alive connection.
  run_phase("one client", port, std::min(seconds, 5.0), {{{"1 list client, kept-alive", keep}}, {1}});
  run_phase("", port, std::min(seconds, 5.0), {{{"1 list client, Connection: close", close_each}}, {1}});
  run_phase("keep-alive", port, seconds, {{{"200 list clients, kept-alive", keep}}, {200}});
  run_phase("connection per request", port, seconds, {{{"200 list clients, Connection: close", close_each}}, {200}});
  // With and without the slow peers in the order A B B A, halves of a phase each, so that a
  // drift in the machine's other load falls on both alike.
  Load mixed{{{"200 list clients, kept-alive", keep}, {"20 clients logging in", logging_in}}, {200, 20}};
  Load slowed = mixed;
  slowed.slow_peers = 8;
  PhaseResult without, with;
  without.merge(run(port, seconds / 2, mixed));
  with.merge(run(port, seconds / 2, slowed));
  with.merge(run(port, seconds / 2, slowed));
  without.merge(run(port, seconds / 2, mixed));
  print_phase("list and login", mixed, without);
  print_phase("list and login with slow-header peers", slowed, with);
  // Group 0 is the list clients, and both results cover the same number of seconds, so plain
  // counts can be compared. 100000 answers without and 95000 with slow peers print as 5.0 %.
  double before = static_cast<double>(without.totals[0].ok), after = static_cast<double>(with.totals[0].ok);
  std::printf("  slow peers cost the list clients %.1f %% of their throughput\n", before > 0 ? 100.0 * (before - after) / before : 0.0);
  run_phase("idle connections beside both kinds of clients", port, std::min(seconds, 10.0),
            {{{"40 list clients, kept-alive", keep}, {"120 list clients, Connection: close", close_each}}, {40, 120}, 0, 8});

  Session admin = login(port, "admin@ovik.test", "Admin#2024");
  std::printf("\noversized requests                                   answer   sent before answer   time   server peak memory\n");
  // `framing` must be whole header lines that say how the body is delimited; the final "\r\n" ends
  // the head.
  auto upload_head = [&](bool with_session, const std::string& type, const std::string& framing) {
    return "POST /api/files/upload HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + type + "\r\n" + framing +
           (with_session ? admin.headers() : std::string()) + "\r\n";
  };
  const std::string form_type = "multipart/form-data; boundary=benchboundary";
  print_probe("1000 MB chunked upload, no session",
              probe(backend, upload_head(false, form_type, "Transfer-Encoding: chunked\r\n"), chunked(1000ull << 20)));
  print_probe("500 MB chunked upload, administrator",
              probe(backend, upload_head(true, form_type, "Transfer-Encoding: chunked\r\n"), chunked(500ull << 20)));
  // Compressed once and shared by both probes. It has to exist before the heads are built, because
  // its size goes into Content-Length and the row names.
  auto bomb = std::make_shared<const std::string>(gzip_of_zeros(4ull << 30));
  char bomb_mb[16];
  std::snprintf(bomb_mb, sizeof bomb_mb, "%.1f", bomb->size() / 1048576.0);
  auto bomb_head = [&](bool with_session) {
    return "POST /api/folders HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Encoding: gzip\r\n"
           "Content-Length: " + std::to_string(bomb->size()) + "\r\n" + (with_session ? admin.headers() : std::string()) + "\r\n";
  };
  print_probe(std::string(bomb_mb) + " MB gzip body (4 GB inflated), no session", probe(backend, bomb_head(false), pieces(bomb)));
  print_probe(std::string(bomb_mb) + " MB gzip body (4 GB inflated), administrator", probe(backend, bomb_head(true), pieces(bomb)));
  {
    std::string file(60u << 20, 'f');
    // The delimiter must agree with the boundary in form_type: each part starts with "--" and the
    // boundary, and the last one has "--" after it as well.
    auto body = std::make_shared<std::string>(
        "--benchboundary\r\nContent-Disposition: form-data; name=\"folder_id\"\r\n\r\n1\r\n"
        "--benchboundary\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\nSixty megabytes\r\n"
        "--benchboundary\r\nContent-Disposition: form-data; name=\"file\"; filename=\"sixty.pdf\"\r\n"
        "Content-Type: application/pdf\r\n\r\n" + file + "\r\n--benchboundary--\r\n");
    print_probe("60 MB multipart upload, administrator (accepted)",
                probe(backend, upload_head(true, form_type, "Content-Length: " + std::to_string(body->size()) + "\r\n"), pieces(body)));
  }
  {
    auto lines = std::make_shared<int>(0);
    // 10 characters of name, 8178 of filler and 2 of line end make 8190 bytes, just under 8 KB
    // with the line end included.
    std::string line = "X-Filler: " + std::string(8 * 1024 - 14, 'h') + "\r\n";
    print_probe("25000 header lines of 8 KB",
                probe(backend, "GET /api/public/folders HTTP/1.1\r\nHost: 127.0.0.1\r\n", [=]() -> std::string {
                  // After the last line the blank line that ends the headers is given once. The
                  // counter then moves to 25001, so the next call returns nothing.
                  if (*lines >= 25000) return *lines == 25000 ? (++*lines, std::string("\r\n")) : std::string();
                  std::string out;
                  // Up to 32 lines go out together, about 256 KB. 25000 lines make 781 full
                  // batches and one of 8.
                  for (int i = 0; i < 32 && *lines < 25000; ++i, ++*lines) out += line;
                  return out;
                }));
  }

  std::printf("\nfour 500 MB downloads at once, with a guest listing folders meanwhile\n");
  {
    long before_kb = backend.rss_kb();
    backend.reset_peak();
    std::vector<double> times(4);
    std::vector<std::uint64_t> sizes(4);
    std::atomic<bool> downloading{true};
    Stats lister;
    // Unlike request_loop, this client stops on a flag, because the end of the downloads is not
    // known beforehand. It also gives up when it cannot reconnect.
    std::thread guest([&] {
      auto req = get_request(port, list, false);
      int fd = connect_to(port);
      for (int i = 0; i < 100000 && downloading && fd >= 0; ++i) {
        auto t0 = Clock::now();
        Reply r;
        if (!send_all(fd, req) || read_reply(fd, r, false) != Outcome::Ok) {
          ++lister.errors;
          close(fd);
          fd = connect_to(port);
          continue;
        }
        lister.latency_us.push_back(static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count()));
        ++lister.ok;
        // The pause keeps the guest a light load, so that its latency shows the effect of the
        // downloads and not its own.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      if (fd >= 0) close(fd);
    });
    auto t0 = Clock::now();
    std::vector<std::thread> downloads;
    for (int i = 0; i < 4; ++i) {
      // `i` is captured by value because the loop goes on changing it. Each thread writes only its
      // own slots of `sizes` and `times`; a failed download leaves its size at 0.
      downloads.emplace_back([&, i] {
        int fd = connect_to(port);
        Reply r;
        if (fd >= 0 && send_all(fd, get_request(port, "/api/files/900/download", true))) read_reply(fd, r, false, &sizes[i]);
        times[i] = std::chrono::duration<double>(Clock::now() - t0).count();
        if (fd >= 0) close(fd);
      });
    }
    for (auto& t : downloads) t.join();
    // Taken before the guest is stopped, so its last request and pause do not lengthen the time
    // its rate is based on.
    double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    downloading = false;
    // `lister` belongs to the guest thread until this join and may be read only afterwards.
    guest.join();
    for (int i = 0; i < 4; ++i) std::printf("  download %d: %.0f MB in %.2f s\n", i + 1, sizes[i] / 1048576.0, times[i]);
    std::printf("  server peak memory %+.1f MB\n", (backend.peak_kb() - before_kb) / 1024.0);
    print_row("guest folder list during the downloads", lister, elapsed);
  }
  std::error_code ec;
  // With an error code instead of exceptions, a failed clean-up does not cost the tables printed
  // below.
  fs::remove_all(data.parent_path(), ec);
  clients.print();
  oversized.print();
  return 0;
}
