// The program as scripts run it: command line, start-up line, loopback only, clean stop.
#include "support.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

namespace ovik::test {
namespace {

struct Child {
  pid_t pid = -1;
  int out = -1;  // the child's stdout
};

Child spawn(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe");
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    std::string bin = OVIK_BACKEND_BINARY;
    argv.push_back(bin.data());
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  return {pid, fds[0]};
}

// The first stdout line, or "" after the timeout.
std::string first_line(int fd, int timeout_ms) {
  std::string line;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return line;
    line.push_back(c);
  }
  return line;
}

int wait_exit(pid_t pid, int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    usleep(20000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

// Local addresses of the listening TCP sockets on `port`, as /proc/net/tcp{,6} write them.
std::vector<std::string> listeners(int port) {
  std::vector<std::string> out;
  char want[8];
  std::snprintf(want, sizeof want, "%04X", port);
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::istringstream ss(line);
      std::string slot, local, remote, state;
      ss >> slot >> local >> remote >> state;
      auto colon = local.rfind(':');
      if (state == "0A" && local.substr(colon + 1) == want) out.push_back(local.substr(0, colon));
    }
  }
  return out;
}

TEST(CliTest, StartsOnAFreeLoopbackPortServesAndStopsOnSigterm) {
  fs::path storage = make_temp_dir("ovik-test-cli-storage");
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    Child c = spawn({"--port", "0", "--data", seed_data_dir().string(), "--storage", storage.string(), "--quiet"});
    std::string line = first_line(c.out, 10000);
    ASSERT_EQ(line.rfind("listening on http://127.0.0.1:", 0), 0u) << line;
    int port = std::stoi(line.substr(line.rfind(':') + 1));
    ASSERT_GT(port, 0);
    EXPECT_EQ(listeners(port), std::vector<std::string>{"0100007F"});  // 127.0.0.1, nothing else

    httplib::Client cli("127.0.0.1", port);
    auto r = cli.Get("/api/public/folders?page=1&per_page=20");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);

    kill(c.pid, sig);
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
  std::string line = first_line(c.out, 10000);
  ASSERT_EQ(line.rfind("listening on https://127.0.0.1:", 0), 0u) << line;
  int port = std::stoi(line.substr(line.rfind(':') + 1));

  httplib::SSLClient tls("127.0.0.1", port);
  tls.set_ca_cert_path(pem.c_str());
  tls.enable_server_certificate_verification(true);
  auto r = tls.Get("/api/public/folders");
  ASSERT_TRUE(r) << httplib::to_string(r.error());
  EXPECT_EQ(r->status, 200);

  httplib::SSLClient untrusting("127.0.0.1", port);  // the system's CAs do not know the demo certificate
  untrusting.enable_server_certificate_verification(true);
  EXPECT_FALSE(untrusting.Get("/api/public/folders"));

  kill(c.pid, SIGTERM);
  EXPECT_EQ(wait_exit(c.pid, 5000), 0);
  close(c.out);
  fs::remove_all(dir);
}

TEST(CliTest, RefusesBadCommandLines) {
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
  Server taken;
  Child c = spawn({"--port", std::to_string(taken.port()), "--data", seed_data_dir().string(), "--quiet"});
  EXPECT_EQ(wait_exit(c.pid, 5000), 1);
  close(c.out);
}

}  // namespace
}  // namespace ovik::test
