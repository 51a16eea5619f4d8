// The server under awkward and hostile peers: header limits and time-outs, idle and slow
// connections, bodies refused by their headers or held to their decoded size, loopback
// host names and origins, streamed downloads. Spoken over raw sockets, byte for byte.
#include "support.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace ovik::test {
namespace {

using namespace std::chrono_literals;

// One client connection on which the test writes exactly the bytes it wants.
class Raw {
 public:
  // A failed connect is recorded as a test failure but the object still exists, because a
  // constructor cannot return early through a fatal assertion. Later sends and replies on it then
  // fail on their own.
  explicit Raw(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) ADD_FAILURE() << "cannot connect";
  }
  // The object owns its descriptor. Copying is deleted so that the descriptor is closed exactly
  // once.
  ~Raw() { close(fd_); }
  Raw(const Raw&) = delete;
  Raw& operator=(const Raw&) = delete;

  // False once the server no longer takes bytes (it answered and closed).
  bool send(std::string_view bytes) {
    // A single call may take only part of the bytes, so the loop drops what was taken and offers
    // the rest. MSG_NOSIGNAL turns a write to a closed peer into an error return; without it
    // SIGPIPE would end the whole test program.
    while (!bytes.empty()) {
      ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  // The next answer; status 0 when the connection ends or nothing comes in `wait`.
  Reply reply(std::chrono::milliseconds wait = 5000ms) {
    Reply r;
    std::size_t end;
    // The buffer is searched before the socket is read, so an answer that arrived together with an
    // earlier one is returned at once. `wait` bounds each read, not the whole answer.
    while ((end = buf_.find("\r\n\r\n")) == std::string::npos) {
      if (!fill(wait)) return r;
    }
    // The head keeps the line break of its last header, so the loop below finds an end for each
    // line. The erase takes two bytes more and drops the blank line too, which leaves the buffer
    // at the first body byte.
    std::string head = buf_.substr(0, end + 2);
    buf_.erase(0, end + 4);
    // "HTTP/1.1 " is nine characters long, so the status digits begin at offset 9, and atoi stops
    // at the space after them.
    r.status = std::atoi(head.c_str() + 9);
    std::size_t pos = head.find("\r\n") + 2;
    while (pos < head.size()) {
      auto eol = head.find("\r\n", pos);
      auto colon = head.find(':', pos);
      r.headers.emplace(head.substr(pos, colon - pos), trim(std::string_view(head).substr(colon + 1, eol - colon - 1)));
      pos = eol + 2;
    }
    // Only Content-Length frames the body here; without it the body counts as empty. That suits an
    // interim 100 answer, whose successor must stay in the buffer for the next call.
    std::size_t length = r.headers.count("Content-Length") ? std::stoul(r.header("Content-Length")) : 0;
    while (buf_.size() < length) {
      // A connection that ends inside the body gives a fresh Reply, so a test never mistakes half
      // an answer for a whole one.
      if (!fill(wait)) return Reply{};
    }
    // Only this answer's bytes leave the buffer. Whatever follows belongs to the next pipelined
    // answer.
    r.raw = buf_.substr(0, length);
    buf_.erase(0, length);
    // Parsing with exceptions off yields a discarded value for a body that is not JSON. It becomes
    // null, while `raw` still holds the bytes for comparison.
    r.body = json::parse(r.raw, nullptr, false);
    if (r.body.is_discarded()) r.body = nullptr;
    return r;
  }

  // True when the server closes the connection within `wait` (what it still sends is dropped).
  bool closed(std::chrono::milliseconds wait = 5000ms) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{fd_, POLLIN, 0};
      // Polling in steps of 50 ms lets the loop check its deadline again even when the server
      // stays silent.
      if (poll(&p, 1, 50) <= 0) continue;
      char tmp[4096];
      ssize_t n = recv(fd_, tmp, sizeof tmp, 0);
      // Zero is an orderly close and a negative result is an error such as a reset; both count as
      // closed.
      if (n <= 0) return true;
    }
    return false;
  }

 private:
  // Makes at most one read and appends it to the buffer, so callers loop until they have enough.
  // Time-out, error and end of stream all come back as false and cannot be told apart.
  bool fill(std::chrono::milliseconds wait) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(wait.count())) <= 0) return false;
    char tmp[16 * 1024];
    ssize_t n = recv(fd_, tmp, sizeof tmp, 0);
    if (n <= 0) return false;
    buf_.append(tmp, static_cast<std::size_t>(n));
    return true;
  }

  int fd_ = -1;
  std::string buf_;
};

std::string get(const std::string& path, const std::string& extra = "") {
  return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

// Gives the cookie and the CSRF token together. Both lines end in a line break, so the result can
// be put between other header lines.
std::string session_headers(const Session& s) {
  return "Cookie: OVIK_SESSION=" + s.cookie + "\r\nX-CSRF-Token: " + s.csrf + "\r\n";
}

std::string gzip(const std::string& text) {
  z_stream z{};
  // Adding 16 to the window bits makes zlib write a gzip wrapper instead of its own format.
  deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
  // deflateBound needs the initialised stream, hence the order. A buffer of that size lets the
  // single Z_FINISH call below complete, and total_out then cuts off the unused tail.
  std::string out(deflateBound(&z, text.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// `piece` must be above zero, or the loop would never advance. The 54 bytes of kLogin in pieces of
// 7 become seven chunks of 7 and one of 5; an empty body becomes the closing zero chunk alone.
std::string chunked(const std::string& body, std::size_t piece) {
  std::string out;
  for (std::size_t at = 0; at < body.size(); at += piece) {
    std::string part = body.substr(at, piece);
    char size[32];
    // Chunk sizes are hexadecimal on the wire: a piece of 65536 bytes is announced as 10000.
    std::snprintf(size, sizeof size, "%zx\r\n", part.size());
    out += size + part + "\r\n";
  }
  return out + "0\r\n\r\n";
}

const std::string kLogin = R"({"email":"minjun@ovik.test","password":"Learner#2024"})";

TEST(ServerTest, HeaderBlocksPastTheirLimitsAnswer431AndClose) {
  Server srv;
  struct Case {
    const char* name;
    std::string headers;
  } cases[] = {
      {"more than 100 lines", [] {
         std::string h;
         // 101 lines of at most 15 bytes come to about 1.4 KB, so only the number of lines can
         // trip a limit.
         for (int i = 0; i < 101; ++i) h += "X-Line-" + std::to_string(i) + ": x\r\n";
         return h;
       }()},
      {"more than 32 KB", [] {
         std::string h;
         // Each line has 7011 bytes and stays under 8 KB, but five of them make 35055, past the
         // 32768 allowed for the block.
         for (int i = 0; i < 5; ++i) h += "X-Big-" + std::to_string(i) + ": " + std::string(7000, 'b') + "\r\n";
         return h;
       }()},
      {"one line past 8 KB", "X-Long: " + std::string(8200, 'l') + "\r\n"},
      {"hundreds of kilobytes", [] {
         std::string h;
         // Eighty lines of 8010 bytes are about 640 KB, far more than the server needs to see
         // before it refuses. The answer must still arrive although the client may be writing when
         // the server closes.
         for (int i = 0; i < 80; ++i) h += "X-Fill: " + std::string(8000, 'f') + "\r\n";
         return h;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Raw raw(srv.port());
    raw.send("GET /api/public/folders HTTP/1.1\r\nHost: 127.0.0.1\r\n" + c.headers + "\r\n");  // may be cut off
    Reply r = raw.reply();
    expect_error(r, 431);
    EXPECT_EQ(r.header("Connection"), "close");
  }
  // Just under the limits is fine.
  Raw raw(srv.port());
  std::string h;
  // With the Host line this makes 91 lines and about 28 KB, close to both the line and the size
  // limit but past neither.
  for (int i = 0; i < 90; ++i) h += "X-Line-" + std::to_string(i) + ": " + std::string(300, 'x') + "\r\n";
  raw.send(get("/api/public/folders", h));
  expect_success(raw.reply());
}

TEST(ServerTest, RequestTargetPast8KbAnswers414) {
  Server srv;
  Raw raw(srv.port());
  // The excess sits in the request line, which has its own status, 414, apart from the 431 for
  // oversized headers.
  raw.send(get("/api/public/folders?search=" + std::string(9000, 's')));
  expect_error(raw.reply(), 414);
}

TEST(ServerTest, SlowHeadersAreCutOffWith408AndDoNotHoldOthersUp) {
  // Four unfinished requests face two workers. If reading headers occupied a worker, the normal
  // request below would have to wait for the slow ones to time out.
  Server srv([](Config& c) {
    c.limits.header_timeout = 400ms;
    c.limits.max_workers = 2;
  });
  std::vector<std::unique_ptr<Raw>> slow;
  for (int i = 0; i < 4; ++i) {
    slow.push_back(std::make_unique<Raw>(srv.port()));
    slow.back()->send("GET /api/public/folders HTTP/1.1\r\nHost: 127.0.0.1\r\n");
  }
  // One line at a time keeps each read alive; only the deadline for the whole block ends it.
  for (int round = 0; round < 3; ++round) {
    // Three rounds take about 300 ms, less than the 400 ms deadline, so the slow connections
    // should still be open when the normal request is sent.
    std::this_thread::sleep_for(100ms);
    for (auto& s : slow) s->send("X-Slow: " + std::to_string(round) + "\r\n");
  }
  Raw normal(srv.port());
  normal.send(get("/api/public/folders"));
  expect_success(normal.reply());
  for (auto& s : slow) {
    Reply r = s->reply();
    expect_error(r, 408);
    EXPECT_EQ(r.header("Connection"), "close");
  }
  // A request line that never ends is cut off the same way.
  Raw stuck(srv.port());
  stuck.send("GET /api/public/fold");
  expect_error(stuck.reply(), 408);
}

TEST(ServerTest, IdleConnectionsHoldNoWorkerAndCloseAfterTheirTime) {
  // The times work together: replies below are awaited for 1000 ms, less than the idle time of
  // 1500 ms. If idle connections held the only worker, it would not be freed soon enough for those
  // replies to arrive.
  Server srv([](Config& c) {
    c.limits.max_workers = 1;
    c.limits.idle_timeout = 1500ms;
  });
  std::vector<std::unique_ptr<Raw>> idle;
  for (int i = 0; i < 20; ++i) idle.push_back(std::make_unique<Raw>(srv.port()));
  Raw busy(srv.port());
  for (int i = 0; i < 3; ++i) {
    busy.send(get("/api/public/folders"));
    expect_success(busy.reply(1000ms));
  }
  // An idle connection is served as soon as it speaks, then waits again.
  idle[7]->send(get("/api/public/folders"));
  expect_success(idle[7]->reply(1000ms));
  // The 4000 ms leave room for the idle time to run out, also on connection 7, whose idle time
  // starts again after its answer.
  for (auto& c : idle) EXPECT_TRUE(c->closed(4000ms));
  EXPECT_TRUE(busy.closed(4000ms));
}

TEST(ServerTest, StopsPromptlyWithConnectionsOpen) {
  auto srv = std::make_unique<Server>();
  // One kept alive after its answer, one that never spoke, one halfway through its headers,
  // one whose request waits for the rest of its body: none may hold the stop back.
  Raw kept(srv->port()), silent(srv->port()), half(srv->port()), body(srv->port());
  kept.send(get("/api/public/folders"));
  expect_success(kept.reply(1000ms));
  half.send("GET /api/public/folders HTTP/1.1\r\nHost: 127.");
  // 100 body bytes are announced and one is sent, so the request cannot complete before the stop.
  body.send("POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
            "Content-Length: 100\r\n\r\n{");
  // Gives the server time to take in the partial requests, so that the stop meets them halfway
  // through.
  std::this_thread::sleep_for(100ms);
  auto start = std::chrono::steady_clock::now();
  srv.reset();  // stop() and join, as the program does on SIGTERM
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
  // The clients outlive the server object, so each must see its own connection end, not just the
  // stop return in time.
  for (Raw* c : {&kept, &silent, &half, &body}) EXPECT_TRUE(c->closed(500ms));
}

TEST(ServerTest, ConnectionsCarryBoundedRequestsAndPipelinedOnesInOrder) {
  Server srv([](Config& c) { c.limits.max_requests_per_connection = 3; });
  Raw raw(srv.port());
  // All three requests go out in one write, before any answer is read.
  raw.send(get("/api/public/folders") + get("/api/nothing") + get("/api/public/folders?per_page=1"));
  // Declarators in one declaration are initialised from left to right, so the names match the
  // order of the answers on the wire.
  Reply first = raw.reply(), second = raw.reply(), third = raw.reply();
  expect_success(first);
  // No Connection header means the connection persists under HTTP/1.1; only the third answer,
  // which uses up the limit, announces the close.
  EXPECT_EQ(first.header("Connection"), "");
  expect_error(second, 404);
  expect_success(third);
  // per_page=1 marks this as the answer to the third request; it could not be a repeat of the
  // first.
  EXPECT_EQ(third.body["data"]["folders"].size(), 1u);
  EXPECT_EQ(third.header("Connection"), "close");
  EXPECT_TRUE(raw.closed());
}

TEST(ServerTest, PastTheConnectionCapTheLongestIdleMakesRoom) {
  Server srv([](Config& c) { c.limits.max_connections = 4; });
  std::vector<std::unique_ptr<Raw>> idle;
  for (int i = 0; i < 4; ++i) {
    idle.push_back(std::make_unique<Raw>(srv.port()));
    std::this_thread::sleep_for(20ms);  // so that their idle times differ
  }
  Raw fresh(srv.port());
  fresh.send(get("/api/public/folders"));
  // A successful connect proves little, since the kernel can complete it before the server
  // accepts. The answer shows that the fifth connection was really given a place.
  expect_success(fresh.reply());
  EXPECT_TRUE(idle[0]->closed(2000ms));
  // The youngest idle connection still works, so one place was freed and not all of them.
  idle[3]->send(get("/api/public/folders"));
  expect_success(idle[3]->reply());
}

TEST(ServerTest, RequestsAreRefusedByTheirHeadersBeforeAnyBodyIsSent) {
  Server srv;
  Session admin = srv.admin(), learner = srv.minjun();
  const std::string form = "Content-Type: multipart/form-data; boundary=b\r\n";
  struct Case {
    const char* name;
    // Request line and headers, each ending in a line break. The blank line is added when the case
    // is sent, and the announced body never is.
    std::string head;
    int status;
  } cases[] = {
      {"upload without a session", "POST /api/files/upload HTTP/1.1\r\nHost: 127.0.0.1\r\n" + form + "Content-Length: 1000000000\r\n", 401},
      {"chunked upload without a session", "POST /api/files/upload HTTP/1.1\r\nHost: 127.0.0.1\r\n" + form + "Transfer-Encoding: chunked\r\n", 401},
      {"stale session", "POST /api/folders HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nCookie: OVIK_SESSION=" +
           std::string(64, 'a') + "\r\nContent-Length: 50000000\r\n", 401},
      {"learner on an administrator's route", "POST /api/files/upload HTTP/1.1\r\nHost: 127.0.0.1\r\n" + form + session_headers(learner) +
           "Content-Length: 1000000000\r\n", 403},
      {"unknown route", "POST /api/nothing HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1000000000\r\n", 404},
      {"length past the limit", "POST /api/files/upload HTTP/1.1\r\nHost: 127.0.0.1\r\n" + form + session_headers(admin) +
           "Content-Length: 100000000\r\n", 413},
      {"a body where none is taken", "DELETE /api/files/1 HTTP/1.1\r\nHost: 127.0.0.1\r\n" + session_headers(admin) +
           "Content-Length: 10\r\n", 413},
      {"login as text/plain", "POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\nContent-Length: 60\r\n", 415},
      {"form to a JSON route", "POST /api/folders HTTP/1.1\r\nHost: 127.0.0.1\r\n" + form + session_headers(admin) + "Content-Length: 99\r\n", 415},
      {"JSON to a form route", "POST /api/files/upload HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
           session_headers(admin) + "Content-Length: 99\r\n", 415},
      {"brotli body", "POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Encoding: br\r\n"
                      "Content-Length: 60\r\n", 415},
      {"unknown transfer coding", "POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                                  "Transfer-Encoding: gzip, chunked\r\n", 501},
      {"length and chunks together", "POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                                     "Transfer-Encoding: chunked\r\nContent-Length: 60\r\n", 400},
      {"two different lengths", "POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                                "Content-Length: 60\r\nContent-Length: 61\r\n", 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Raw raw(srv.port());
    raw.send(c.head + "\r\n");
    // A server that waited for the announced body would send nothing in these two seconds, and the
    // case would fail with status 0.
    Reply r = raw.reply(2000ms);
    expect_error(r, c.status);
    EXPECT_EQ(r.header("Connection"), "close");  // the body that was announced is not taken for a request
  }
  // Nothing of the refusals reached the storage.
  EXPECT_EQ(srv.get("/api/folders/1/files", &admin).body["data"]["files"].size(), 3u);
}

TEST(ServerTest, ExpectContinueGetsTheRefusalOrTheGoAhead) {
  Server srv;
  Session admin = srv.admin();
  std::string body = R"({"name":"Continued"})";
  // The head stops short of its blank line, so the same text serves the guest as it is and the
  // administrator with session headers added.
  std::string head = "POST /api/folders HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nExpect: 100-continue\r\n"
                     "Content-Length: " + std::to_string(body.size()) + "\r\n";
  Raw guest(srv.port());
  guest.send(head + "\r\n");
  // The guest gets the final refusal in place of the 100, and so never has to send the body.
  expect_error(guest.reply(), 401);

  Raw raw(srv.port());
  raw.send(head + session_headers(admin) + "\r\n");
  // The interim answer has no body. The final one is read by the next reply() call, after the body
  // has been sent.
  EXPECT_EQ(raw.reply().status, 100);
  raw.send(body);
  expect_success(raw.reply(), 201);
}

TEST(ServerTest, ChunkedAndCompressedBodiesAreHeldToTheirDecodedSize) {
  Server srv([](Config& c) {
    // The upload limit is 1048576 bytes and the JSON limit 65536. The bodies below are sized
    // against these two numbers.
    c.body_limits.max_upload_bytes = 1 << 20;
    c.body_limits.max_json_bytes = 64 << 10;
  });
  Session admin = srv.admin();
  auto before = srv.get("/api/folders/1/files", &admin).body["data"]["files"].size();
  // The file part is 3 << 19 = 1572864 bytes, one and a half times the upload limit. Sent in
  // chunks it announces no total, so the excess shows only while the body is being read.
  std::string form = "--b\r\nContent-Disposition: form-data; name=\"folder_id\"\r\n\r\n1\r\n"
                     "--b\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\nBig\r\n"
                     "--b\r\nContent-Disposition: form-data; name=\"file\"; filename=\"big.pdf\"\r\n\r\n" +
                     std::string(3 << 19, 'x') + "\r\n--b--\r\n";
  {
    Raw raw(srv.port());
    raw.send("POST /api/files/upload HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=b\r\n" +
             session_headers(admin) + "Transfer-Encoding: chunked\r\n\r\n");
    raw.send(chunked(form, 64 << 10));  // stops being taken once the server has answered
    expect_error(raw.reply(), 413);
  }
  {
    // This makes 1048587 bytes of JSON, about sixteen times the JSON limit, yet a run of equal
    // characters packs very small.
    std::string zeros = R"({"name":")" + std::string(1 << 20, '0') + R"("})";
    std::string packed = gzip(zeros);
    // Guards the premise of the case: the packed body must fit the limit, so that only its
    // unpacked size can cause the 413.
    ASSERT_LT(packed.size(), 64u << 10);
    Raw raw(srv.port());
    raw.send("POST /api/folders HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Encoding: gzip\r\n" +
             session_headers(admin) + "Content-Length: " + std::to_string(packed.size()) + "\r\n\r\n" + packed);
    expect_error(raw.reply(), 413);
  }
  EXPECT_EQ(srv.get("/api/folders/1/files", &admin).body["data"]["files"].size(), before);
  // The seed has five folders; a sixth would mean that the oversized JSON had been acted on.
  EXPECT_EQ(srv.get("/api/folders?per_page=50", &admin).body["data"]["pagination"]["total"], 5);

  // Within the limits, both codings work.
  struct Case {
    const char* name;
    // `framing` holds whole header lines and `body` the bytes as they go on the wire. Where both
    // codings apply, gzip comes first and the chunks go around it, since transfer coding is the
    // outer layer.
    std::string framing, body;
    int status;
  } cases[] = {
      {"gzip", "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(gzip(kLogin).size()) + "\r\n", gzip(kLogin), 200},
      {"chunked", "Transfer-Encoding: chunked\r\n", chunked(kLogin, 7), 200},
      {"chunked gzip", "Content-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n", chunked(gzip(kLogin), 5), 200},
      {"bad chunk size", "Transfer-Encoding: chunked\r\n", "zz\r\n" + kLogin + "\r\n0\r\n\r\n", 400},
      {"not gzip", "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(kLogin.size()) + "\r\n", kLogin, 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Raw raw(srv.port());
    raw.send("POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" + c.framing + "\r\n" + c.body);
    Reply r = raw.reply();
    EXPECT_EQ(r.status, c.status) << r.raw;
  }
}

TEST(ServerTest, ABodyOnAGetIsNotTakenForTheNextRequest) {
  Server srv;
  Raw raw(srv.port());
  // The 40 body bytes are the start of a plausible request, up to "Host: 127.0.0", and match the
  // announced length. A server that ignored the length would begin to parse them as the next
  // request.
  raw.send("GET /api/public/folders HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 40\r\n\r\n" + get("/api/auth/me").substr(0, 40));
  Reply r = raw.reply();
  expect_success(r);
  EXPECT_EQ(r.header("Connection"), "close");
}

TEST(ServerTest, OnlyLoopbackHostNamesAreAnswered) {
  Server srv;
  std::string port = std::to_string(srv.port());
  struct Case {
    std::string host;
    int status;
  } cases[] = {{"127.0.0.1:" + port, 200}, {"127.0.0.1", 200},          {"localhost:" + port, 200},
               {"LOCALHOST", 200},         {"[::1]:" + port, 200},       {"evil.example", 421},
               {"evil.example:" + port, 421}, {"127.0.0.1.evil.example", 421}, {"localhost.evil.example", 421},
               {"127.0.0.2", 421},         {"127.0.0.1:80x", 421},       {"[::1", 421}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    Raw raw(srv.port());
    raw.send("GET /api/public/folders HTTP/1.1\r\nHost: " + c.host + "\r\n\r\n");
    Reply r = raw.reply();
    EXPECT_EQ(r.status, c.status) << r.raw;
  }
  Raw none(srv.port());
  // A missing Host is a malformed request and gives 400, unlike a well-formed but foreign name,
  // which gives 421.
  none.send("GET /api/public/folders HTTP/1.1\r\n\r\n");
  expect_error(none.reply(), 400);
  Raw two(srv.port());
  // Two Host lines are refused even though the first would be accepted alone.
  two.send("GET /api/public/folders HTTP/1.1\r\nHost: 127.0.0.1\r\nHost: evil.example\r\n\r\n");
  expect_error(two.reply(), 400);
}

TEST(ServerTest, StateChangesFromForeignOriginsAreRefused) {
  Server srv;
  std::string port = std::to_string(srv.port());
  struct Case {
    std::string origin;
    int status;
  } cases[] = {{"http://127.0.0.1:" + port, 200}, {"https://localhost:5173", 200}, {"http://[::1]", 200},
               {"http://evil.example", 403},      {"null", 403},                     {"file://", 403},
               {"http://127.0.0.1.evil.example", 403}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.origin);
    Raw raw(srv.port());
    // The credentials are right in each case, so the Origin header alone decides the result.
    raw.send("POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nOrigin: " + c.origin +
             "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(kLogin.size()) + "\r\n\r\n" + kLogin);
    Reply r = raw.reply();
    EXPECT_EQ(r.status, c.status) << r.raw;
    // A session cookie comes with the 200 and must be absent from a refusal, or the refused login
    // would still have taken effect.
    EXPECT_EQ(r.header("Set-Cookie").empty(), c.status != 200);
  }
  // Reading is left to the browser's own rules: no cross-origin answer is readable there.
  Raw raw(srv.port());
  raw.send(get("/api/public/folders", "Origin: http://evil.example\r\n"));
  Reply r = raw.reply();
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.header("Access-Control-Allow-Origin"), "");
}

TEST(ServerTest, DownloadsAreStreamedWholeOrByRange) {
  fs::path data = make_temp_dir("ovik-test-data-large");
  // The server runs on a copy of the seed, so the large file never lands in the shared data.
  fs::copy(seed_data_dir(), data, fs::copy_options::recursive);
  std::string bytes;
  for (int i = 0; i < 300000; ++i) bytes += std::to_string(i) + ",";  // about 2 MB, every offset telling
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the server starts.
  std::ofstream(data / "res" / "media" / "large.bin", std::ios::binary) << bytes;
  {
    Server srv(data);
    Reply whole = srv.get("/api/res/media/large.bin");
    EXPECT_EQ(whole.status, 200);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both two-megabyte strings.
    EXPECT_TRUE(whole.raw == bytes);
    // Both ends of a byte range are inclusive, so 1000000-1000099 is 100 bytes, matching the
    // substr below.
    Reply part = srv.get("/api/res/media/large.bin", nullptr, {{"Range", "bytes=1000000-1000099"}});
    EXPECT_EQ(part.status, 206);
    EXPECT_EQ(part.header("Content-Range"), "bytes 1000000-1000099/" + std::to_string(bytes.size()));
    EXPECT_TRUE(part.raw == bytes.substr(1000000, 100));
    expect_error(srv.get("/api/res/media/missing.bin"), 404);
  }
  // The inner block has ended by now, so the server is gone before its folder is removed.
  fs::remove_all(data);
}

}  // namespace
}  // namespace ovik::test
