// The program as scripts run it: command line, start-up line, loopback only, clean stop.
#include "support.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

namespace ovik::test {
namespace {

// A started program. Whoever holds it has to close out and collect pid through wait_exit; no
// destructor does either.
struct Child {
  pid_t pid = -1;
  int out = -1;  // the child's stdout
};

// `err`, when given, receives the child's stderr.
Child spawn(const std::vector<std::string>& args, const fs::path& err = {}) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe");
  pid_t pid = fork();
  if (pid == 0) {
    if (!err.empty()) {
      // O_CLOEXEC closes this descriptor at execv, while the copy that dup2 puts on stderr does
      // not inherit the flag and stays open.
      int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (fd >= 0) dup2(fd, STDERR_FILENO);
    }
    // Once stdout points at the pipe, both original ends are closed, so stdout is the child's only
    // hold on it.
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    std::string bin = OVIK_BACKEND_BINARY;
    argv.push_back(bin.data());
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and stdio buffers copied from the
    // test process; 127 is the shell's code for a command that was not found.
    _exit(127);
  }
  // The parent must drop its write end, or reading would never see end of file after the child
  // exits.
  close(fds[1]);
  return {pid, fds[0]};
}

// The first stdout line, or "" after the timeout.
std::string first_line(int fd, int timeout_ms) {
  std::string line;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    // Waits at most 100 ms at a time, so the deadline is checked again even when the child prints
    // nothing.
    if (poll(&p, 1, 100) <= 0) continue;
    char c;
    // Reads one byte at a time so that nothing after the newline is consumed. End of file leaves
    // the loop early with whatever has arrived.
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return line;
    line.push_back(c);
  }
  return line;
}

// The port that the start-up line names, or 0 (a failure) when no such line comes.
int started_port(const Child& c, const std::string& scheme = "http") {
  std::string line = first_line(c.out, 10000);
  std::string prefix = "listening on " + scheme + "://127.0.0.1:";
  EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
  return line.rfind(prefix, 0) == 0 ? std::stoi(line.substr(prefix.size())) : 0;
}

// Returns the exit code, or 128 plus the signal number if a signal ended the child: 143 for
// SIGTERM, which is 15. -1 means that it was still running at the deadline.
int wait_exit(pid_t pid, int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    usleep(20000);
  }
  // A child that hangs is killed and then waited for, so it does not outlive the test or remain as
  // a zombie.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

// Local addresses of the listening TCP sockets on `port`, as /proc/net/tcp{,6} write them.
std::vector<std::string> listeners(int port) {
  std::vector<std::string> out;
  char want[8];
  // The tables write ports as four upper-case hex digits, so 8080 is looked up as "1F90".
  std::snprintf(want, sizeof want, "%04X", port);
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    // The first line holds the column headings.
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::istringstream ss(line);
      std::string slot, local, remote, state;
      ss >> slot >> local >> remote >> state;
      auto colon = local.rfind(':');
      // State 0A is LISTEN. The address is cut at the last colon, so "0100007F:1F90" gives
      // "0100007F".
      if (state == "0A" && local.substr(colon + 1) == want) out.push_back(local.substr(0, colon));
    }
  }
  return out;
}

TEST(CliTest, StartsOnAFreeLoopbackPortServesAndStopsOnSigterm) {
  fs::path storage = make_temp_dir("ovik-test-cli-storage");
  // Both signals must lead to a clean stop. The second run starts on the storage directory that
  // the first one left.
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    Child c = spawn({"--port", "0", "--data", seed_data_dir().string(), "--storage", storage.string(), "--quiet"});
    int port = started_port(c);
    ASSERT_GT(port, 0);
    // The whole list is compared, so a further listener on another address or on IPv6 would fail
    // the test.
    EXPECT_EQ(listeners(port), std::vector<std::string>{"0100007F"});  // 127.0.0.1, nothing else

    httplib::Client cli("127.0.0.1", port);
    auto r = cli.Get("/api/public/folders?page=1&per_page=20");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);

    kill(c.pid, sig);
    // Exit code 0 shows that the program handled the signal itself; dying from SIGTERM would give
    // 143.
    EXPECT_EQ(wait_exit(c.pid, 5000), 0);
    close(c.out);
  }
  fs::remove_all(storage);
}

TEST(CliTest, ServesHttpsWithACertificateTheClientCanTrust) {
  fs::path dir = make_temp_dir("ovik-test-cli-tls");
  fs::path pem = dir / "demo-cert.pem";
  Child c = spawn({"--port", "0", "--data", seed_data_dir().string(), "--storage", (dir / "storage").string(),
                   "--tls", "--tls-cert-out", pem.string(), "--quiet"});
  int port = started_port(c, "https");
  ASSERT_GT(port, 0);

  httplib::SSLClient tls("127.0.0.1", port);
  // The exported certificate is the only one this client is told to trust. It is loaded after the
  // start-up line has been read, when the program must already have written it.
  tls.set_ca_cert_path(pem.c_str());
  tls.enable_server_certificate_verification(true);
  auto r = tls.Get("/api/public/folders");
  ASSERT_TRUE(r) << httplib::to_string(r.error());
  EXPECT_EQ(r->status, 200);
  // The same kept-alive connection carries a body and the next request.
  auto login = tls.Post("/api/auth/login", R"({"email":"sita@ovik.test","password":"Learner#2024"})", "application/json");
  ASSERT_TRUE(login) << httplib::to_string(login.error());
  EXPECT_EQ(login->status, 200);
  auto again = tls.Get("/api/public/folders?per_page=1");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200);

  // The counterpart to the client above: without the exported file the same request must fail,
  // which shows that verification was really on.
  httplib::SSLClient untrusting("127.0.0.1", port);  // the system's CAs do not know the demo certificate
  untrusting.enable_server_certificate_verification(true);
  EXPECT_FALSE(untrusting.Get("/api/public/folders"));

  kill(c.pid, SIGTERM);
  EXPECT_EQ(wait_exit(c.pid, 5000), 0);
  close(c.out);
  fs::remove_all(dir);
}

// Runs without --quiet because the log on stderr is what is tested. The path carries an encoded
// line feed, carriage return and escape character; written out raw, the line feed would start a
// second log line that looks like a POST request.
TEST(CliTest, TheRequestLogEscapesWhatTheClientSent) {
  fs::path dir = make_temp_dir("ovik-test-cli-log");
  Child c = spawn({"--port", "0", "--data", seed_data_dir().string(), "--storage", (dir / "storage").string()}, dir / "err.log");
  httplib::Client cli("127.0.0.1", started_port(c));
  auto r = cli.Get("/api/res/x%0aPOST%20/api/admin/grant%20200%0d%1b[31m");
  EXPECT_TRUE(r && r->status == 404);
  kill(c.pid, SIGTERM);
  EXPECT_EQ(wait_exit(c.pid, 5000), 0);  // the log is complete once the program has ended
  close(c.out);
  std::ifstream in(dir / "err.log");
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  EXPECT_TRUE(std::find(lines.begin(), lines.end(), "GET /api/res/x\\x0aPOST /api/admin/grant 200\\x0d\\x1b[31m 404") != lines.end());
  for (const auto& l : lines) EXPECT_EQ(l.rfind("POST", 0), std::string::npos) << l;
  fs::remove_all(dir);
}

TEST(CliTest, RefusesBadCommandLines) {
  // Code 2 stands for a command line that cannot be used, such as a port above 65535 or an option
  // without its value. Code 1 stands for a good command line whose start-up fails.
  struct Case {
    std::vector<std::string> args;
    int code;
  } cases[] = {{{}, 2},
               {{"--port", "70000", "--data", "x"}, 2},
               {{"--port", "abc", "--data", "x"}, 2},
               {{"--bogus"}, 2},
               {{"--port"}, 2},
               {{"--tls-cert", "a.pem", "--data", "x"}, 2},
               {{"--port", "0", "--data", "/nonexistent/ovik-data"}, 1}};
  for (const auto& c : cases) {
    Child child = spawn(c.args);
    EXPECT_EQ(wait_exit(child.pid, 5000), c.code);
    close(child.out);
  }
}

TEST(CliTest, PortInUseIsReportedNotHidden) {
  // Holds its port for the whole test, so the child is certain to find it taken. It must exit with
  // 1 instead of moving to another port or waiting.
  Server taken;
  Child c = spawn({"--port", std::to_string(taken.port()), "--data", seed_data_dir().string(), "--quiet"});
  EXPECT_EQ(wait_exit(c.pid, 5000), 1);
  close(c.out);
}

}  // namespace
}  // namespace ovik::test
