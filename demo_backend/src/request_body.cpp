/*
 * Turns the body of an HTTP request, pulled from the connection in blocks, into either req.body or
 * a parsed form. RequestBody::read checks the headers with inspect_body, then pulls from Decoded,
 * which inflates when needed and in turn pulls from Transfer, which strips the length or chunk
 * framing. For a form, the decoded blocks go to MultipartReader, a state machine that fills
 * RequestBody's parts and the request's text fields. Along this chain a read of 0 means the body
 * is complete, and errors leave as exceptions.
 */
#include "request_body.hpp"

#include "crypto.hpp"
#include "http_server.hpp"
#include "http_util.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

namespace ovik {
namespace {

thread_local const RequestBody* t_body = nullptr;

constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kMaxFramingLine = 1024;   // a chunk-size line with its extensions
constexpr std::size_t kMaxTrailerBytes = 8 * 1024;

std::string too_large(std::uint64_t limit) {
  return "The request body is larger than " + std::to_string(limit / (1024 * 1024)) + " MB";
}

// The body as the connection delivers it, with the transfer framing (length or chunks) removed.
class Transfer {
 public:
  // left_ starts as the Content-Length. For a chunked body it is 0, which makes the first read
  // fetch a chunk header.
  Transfer(Exchange& ex, const BodyHead& head, std::uint64_t limit)
      : ex_(ex), chunked_(head.chunked), left_(head.length), limit_(limit) {}

  // Up to `cap` bytes; 0 once the body is complete.
  std::size_t read(char* out, std::size_t cap) {
    if (done_) return 0;
    if (!chunked_) {
      if (left_ == 0) return finish();
      std::size_t n = take(out, static_cast<std::size_t>(std::min<std::uint64_t>(cap, left_)));
      left_ -= n;
      return n;
    }
    // left_ is what remains of the current chunk. The CRLF after a chunk's data is consumed when
    // the next chunk is needed; started_ skips that check before the first chunk, which has no
    // data in front of it.
    if (left_ == 0) {
      if (started_) expect_crlf();
      started_ = true;
      left_ = chunk_size();
      if (left_ == 0) {
        skip_trailers();
        return finish();
      }
    }
    std::size_t n = take(out, static_cast<std::size_t>(std::min<std::uint64_t>(cap, left_)));
    left_ -= n;
    return n;
  }

 private:
  std::size_t finish() {
    // With done_ set, later reads return 0 without touching the connection, so body_read is called
    // once, after the length is used up or the trailers are consumed.
    done_ = true;
    ex_.body_read();
    return 0;
  }

  std::size_t take(char* out, std::size_t n) {
    ssize_t got = ex_.read(out, n);
    // This may be fewer bytes than asked for, so callers subtract the returned count. Running dry
    // is an error, since callers ask only for bytes the framing still promises.
    if (got > 0) return static_cast<std::size_t>(got);
    if (got < 0 && ex_.failure() == Exchange::Failure::ReadTimeout) fail(408, "The request body did not arrive in time");
    fail(400, "The request body ended early");
  }

  char byte() {
    char c;
    take(&c, 1);
    return c;
  }

  std::string line() {
    std::string s;
    for (;;) {
      char c = byte();
      if (c == '\n') break;
      if (s.size() >= kMaxFramingLine) fail(400, "Malformed chunked body");
      s.push_back(c);
    }
    if (s.empty() || s.back() != '\r') fail(400, "Malformed chunked body");
    s.pop_back();
    return s;
  }

  void expect_crlf() {
    if (byte() != '\r' || byte() != '\n') fail(400, "Malformed chunked body");
  }

  std::uint64_t chunk_size() {
    std::string s = line();
    // Extensions after the size are dropped: "1a;name=x" leaves "1a", which the loop turns into 1
    // * 16 + 10 = 26.
    std::size_t end = s.find_first_of("; \t");
    std::string hex = s.substr(0, end);
    // Sixteen hex digits fill 64 bits exactly, so the value built below cannot wrap.
    if (hex.empty() || hex.size() > 16) fail(400, "Malformed chunked body");
    std::uint64_t v = 0;
    for (char c : hex) {
      int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (d < 0) fail(400, "Malformed chunked body");
      v = v * 16 + static_cast<std::uint64_t>(d);
    }
    // Refused by its announced size, before any of the chunk is read.
    if (v > limit_ - std::min(limit_, total_)) fail(413, too_large(limit_));
    // The check above compares v with the room left instead of adding it to total_ first, which
    // could wrap. With a limit of 100 and 90 bytes announced so far, a chunk of 10 passes and one
    // of 11 is refused.
    total_ += v;
    return v;
  }

  void skip_trailers() {
    std::size_t bytes = 0;
    for (;;) {
      std::string s = line();
      if (s.empty()) return;
      bytes += s.size();
      if (bytes > kMaxTrailerBytes) fail(431, "The request's trailer fields are too large");
    }
  }

  Exchange& ex_;
  bool chunked_, started_ = false, done_ = false;
  std::uint64_t left_, limit_, total_ = 0;
};

// The body with its transfer framing and content coding removed, never past `limit` bytes.
class Decoded {
 public:
  Decoded(Exchange& ex, const BodyHead& head, std::uint64_t limit)
      : transfer_(ex, head, limit), compressed_(head.compressed), limit_(limit) {
    if (compressed_) {
      in_.resize(kChunk);
      // Adding 32 to the window bits makes zlib detect the gzip or zlib header itself, so BodyHead
      // need not say which coding was named.
      if (inflateInit2(&z_, 15 + 32) != Z_OK) throw std::runtime_error("cannot start inflating");  // gzip or zlib
    }
  }
  ~Decoded() {
    if (compressed_) inflateEnd(&z_);
  }

  std::size_t read(char* out, std::size_t cap) {
    std::size_t n = compressed_ ? inflate_some(out, cap) : transfer_.read(out, cap);
    total_ += n;
    // The framing checks bound the encoded bytes; this bounds the decoded ones, since a small
    // compressed body can inflate to far more. The block that crosses the limit is not handed to
    // the caller.
    if (total_ > limit_) fail(413, too_large(limit_));
    return n;
  }

 private:
  std::size_t inflate_some(char* out, std::size_t cap) {
    for (;;) {
      if (z_.avail_in == 0 && !input_done_) {
        std::size_t got = transfer_.read(in_.data(), in_.size());
        if (got == 0) input_done_ = true;
        z_.next_in = reinterpret_cast<Bytef*>(in_.data());
        z_.avail_in = static_cast<uInt>(got);
      }
      if (z_.avail_in == 0 && input_done_) {
        // Running out of input is a proper end only after a completed stream. An empty compressed
        // body is refused here too, since no stream has ended.
        if (!stream_ended_) fail(400, "The compressed request body is cut short");
        return 0;
      }
      if (stream_ended_) {  // another gzip member follows
        // Concatenated members decode to one continuous body. Leftover bytes that begin no valid
        // stream make inflate fail below.
        if (inflateReset(&z_) != Z_OK) fail(400, "The compressed request body cannot be decoded");
        stream_ended_ = false;
      }
      z_.next_out = reinterpret_cast<Bytef*>(out);
      z_.avail_out = static_cast<uInt>(cap);
      int r = ::inflate(&z_, Z_NO_FLUSH);
      // Z_BUF_ERROR only means no progress was possible with the present input, so the loop goes
      // round for more. Other codes, such as a demand for a preset dictionary, end the request.
      if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) fail(400, "The compressed request body cannot be decoded");
      if (r == Z_STREAM_END) stream_ended_ = true;
      std::size_t n = cap - z_.avail_out;
      // A stream header alone yields no output. Returning 0 would tell the caller the body is
      // over, so the loop continues until there are bytes or the input ends.
      if (n > 0) return n;
    }
  }

  Transfer transfer_;
  bool compressed_;
  std::uint64_t limit_, total_ = 0;
  z_stream z_{};
  std::vector<char> in_;
  bool input_done_ = false, stream_ended_ = false;
};

// `key` must be given in lower case, since only the name found in the header is folded. A missing
// parameter and an empty value both give an empty string.
std::string header_param(const std::string& value, const std::string& key) {
  // key=value or key="value" among ';'-separated parameters; case-insensitive key.
  std::size_t pos = 0;
  while ((pos = value.find(';', pos)) != std::string::npos) {
    ++pos;
    std::size_t eq = value.find('=', pos);
    if (eq == std::string::npos) break;
    // pos already stands past this ';', so continuing moves to the next one. In "x; foo;
    // boundary=b" the first try sees the name "foo; boundary" and fails, the second sees
    // "boundary".
    if (lower_ascii(trim(std::string_view(value).substr(pos, eq - pos))) != key) continue;
    std::string v = trim(std::string_view(value).substr(eq + 1));
    if (!v.empty() && v.front() == '"') {
      auto close = v.find('"', 1);
      return v.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return v.substr(0, v.find(';'));
  }
  return "";
}

struct Disposition {
  bool form_data = false;
  std::optional<std::string> name, filename;
  bool broken_name = false, broken_filename = false;  // a quoted value runs off its line
};

// Whether a quote at `at - 1` ends its value: clients that do not escape quotes in file
// names send `filename="a "b".pdf"`, so only a quote before ';' or the end closes one.
bool closes_quote(std::string_view v, std::size_t at) {
  while (at < v.size() && (v[at] == ' ' || v[at] == '\t')) ++at;
  // In the example, the quotes around b are followed by 'b' and '.', so they stay in the value;
  // the last one meets the end of the header and closes it.
  return at == v.size() || v[at] == ';';
}

// Reads `form-data; name="..."; filename="..."`; \" and \\ are escapes in quoted values.
Disposition parse_disposition(std::string_view v) {
  Disposition d;
  std::size_t i = v.find(';');
  d.form_data = lower_ascii(trim(v.substr(0, i))) == "form-data";
  while (i != std::string_view::npos && i < v.size()) {
    ++i;
    std::size_t eq = v.find('=', i);
    if (eq == std::string_view::npos) break;
    std::string key = lower_ascii(trim(v.substr(i, eq - i)));
    std::size_t j = eq + 1;
    while (j < v.size() && (v[j] == ' ' || v[j] == '\t')) ++j;
    std::string value;
    bool broken = false;
    if (j < v.size() && v[j] == '"') {
      ++j;
      bool closed = false;
      for (; j < v.size(); ++j) {
        // A backslash before any other character is kept, so a Windows path in a file name keeps
        // its separators.
        if (v[j] == '\\' && j + 1 < v.size() && (v[j + 1] == '"' || v[j + 1] == '\\')) {
          value.push_back(v[++j]);
        } else if (v[j] == '"' && closes_quote(v, j + 1)) {
          closed = true;
          ++j;
          break;
        } else {
          value.push_back(v[j]);
        }
      }
      broken = !closed;
    } else {
      std::size_t end = v.find(';', j);
      value = trim(v.substr(j, end == std::string_view::npos ? std::string_view::npos : end - j));
      j = end == std::string_view::npos ? v.size() : end;
    }
    // Header lines are split at CRLF pairs, so a lone CR or LF can still sit inside a value.
    broken = broken || value.find_first_of("\r\n") != std::string::npos;
    if (key == "name") {
      d.name = value;
      d.broken_name = broken;
    } else if (key == "filename") {
      d.filename = value;
      d.broken_filename = broken;
    }
    // j is past the value here, so a ';' inside quotes is not taken for a separator:
    // `filename="a;b"` stays one parameter.
    i = v.find(';', j);
  }
  return d;
}

}  // namespace

// A multipart/form-data body fed in pieces: text fields go to req.files, file parts to
// spool files, each as soon as its bytes are known not to be part of a boundary.
class MultipartReader {
 public:
  // buf_ starts with a CRLF because the delimiter includes one: a body that opens directly with
  // its first boundary then matches like any later one. The body, request and limits are held by
  // reference and must outlive the reader.
  MultipartReader(std::string boundary, RequestBody& body, httplib::Request& req, const BodyLimits& limits)
      : delimiter_("\r\n--" + std::move(boundary)), body_(body), req_(req), limits_(limits), buf_("\r\n") {}

  ~MultipartReader() {
    // Still open only when an exception cut a file part short. The partial file is already listed
    // in the body's parts, whose destructor removes it.
    if (fd_ >= 0) ::close(fd_);
  }

  void feed(const char* data, std::size_t n) {
    buf_.append(data, n);
    while (step()) {
    }
  }

  void finish() {
    if (state_ != State::Done) fail(400, "The multipart body ended before its closing boundary");
  }

 private:
  enum class State { Preamble, AfterDelimiter, Headers, Data, Done };

  // Advances by one state; false when more bytes are needed.
  bool step() {
    switch (state_) {
      case State::Preamble: {
        auto pos = buf_.find(delimiter_);
        if (pos == std::string::npos) {
          keep_tail();
          return false;
        }
        buf_.erase(0, pos + delimiter_.size());
        state_ = State::AfterDelimiter;
        return true;
      }
      case State::AfterDelimiter: {
        if (buf_.size() < 2) return false;
        if (buf_.compare(0, 2, "--") == 0) {
          state_ = State::Done;
          buf_.clear();
          return false;
        }
        auto pos = buf_.find("\r\n");
        if (pos == std::string::npos) {
          if (buf_.size() > 256) fail(400, "Malformed multipart body");
          return false;
        }
        // Only blanks may pad the boundary line. For " \t\r\n" both positions are 2 and it passes;
        // for "x\r\n" the first non-blank is at 0, before 1, so a longer word that merely starts
        // with the boundary is refused.
        if (buf_.find_first_not_of(" \t") < pos) fail(400, "Malformed multipart body");
        buf_.erase(0, pos + 2);
        header_lines_.clear();
        header_bytes_ = 0;
        state_ = State::Headers;
        return true;
      }
      case State::Headers: {
        auto pos = buf_.find("\r\n");
        if (pos == std::string::npos) {
          // The unfinished line counts too, so a header that never ends is refused once the limit
          // is passed.
          if (header_bytes_ + buf_.size() > limits_.max_part_header_bytes) fail(400, "A form part's headers are too large");
          return false;
        }
        header_bytes_ += pos + 2;
        if (header_bytes_ > limits_.max_part_header_bytes) fail(400, "A form part's headers are too large");
        std::string line = buf_.substr(0, pos);
        buf_.erase(0, pos + 2);
        if (!line.empty()) {
          header_lines_.push_back(std::move(line));
          return true;
        }
        begin_part();
        state_ = State::Data;
        return true;
      }
      case State::Data: {
        auto pos = buf_.find(delimiter_);
        if (pos == std::string::npos) {
          // The last bytes may be the start of a delimiter split between two feeds. With boundary
          // "abc" the delimiter has 7 bytes, so 6 are held back and the rest can go out.
          std::size_t keep = delimiter_.size() - 1;
          if (buf_.size() > keep) {
            emit(buf_.data(), buf_.size() - keep);
            buf_.erase(0, buf_.size() - keep);
          }
          return false;
        }
        emit(buf_.data(), pos);
        buf_.erase(0, pos + delimiter_.size());
        end_part();
        state_ = State::AfterDelimiter;
        return true;
      }
      case State::Done:
        buf_.clear();  // the epilogue is ignored
        return false;
    }
    return false;
  }

  void keep_tail() {
    std::size_t keep = delimiter_.size() - 1;
    if (buf_.size() > keep) buf_.erase(0, buf_.size() - keep);
  }

  void begin_part() {
    // Tested before the part is added: with max_parts at 100, the 101st part is refused.
    if (body_.parts_.size() >= limits_.max_parts) fail(413, "The form has too many parts");
    std::optional<Disposition> disposition;
    std::string content_type;
    bool stray_line = false;
    for (const auto& l : header_lines_) {
      auto colon = l.find(':');
      std::string key = colon == std::string::npos ? "" : lower_ascii(trim(std::string_view(l).substr(0, colon)));
      std::string_view value = colon == std::string::npos ? std::string_view() : std::string_view(l).substr(colon + 1);
      // The first Content-Disposition wins; a second one matches none of the branches and is
      // ignored.
      if (key == "content-disposition" && !disposition) disposition = parse_disposition(value);
      else if (key == "content-type") content_type = trim(value);
      else if (key.empty() || key.find_first_of(" \t\r\n\"") != std::string::npos) stray_line = true;
    }
    if (!disposition || !disposition->form_data || !disposition->name || disposition->broken_name) {
      fail(400, "Malformed multipart body: a part has no readable name");
    }
    const std::string& name = *disposition->name;
    // A line break in a file name cuts its header in two: refuse the part by its field name
    // rather than let it vanish.
    if (disposition->broken_filename || (disposition->filename && stray_line)) {
      // A name sent as `filename="a`, a line break and `b.pdf"` shows up both ways: the first line
      // has an unclosed value, the second has no colon.
      fail_field(name, "The file name of " + name + " must not contain line breaks.");
    }
    if (stray_line) fail(400, "Malformed multipart body");
    FormFile part;
    part.name = name;
    part.content_type = content_type;
    if (disposition->filename) {
      part.is_file = true;
      part.filename = *disposition->filename;
      open_spool(part);
    }
    body_.parts_.push_back(std::move(part));
  }

  void open_spool(FormFile& part) {
    std::error_code ec;
    fs::create_directories(body_.spool_dir_, ec);
    // O_EXCL refuses an existing name, so a collision gives EEXIST and another random name is
    // tried; other errors stop the loop. A folder that could not be created surfaces here as a
    // failed open.
    for (int attempt = 0; attempt < 5 && fd_ < 0; ++attempt) {
      fs::path p = body_.spool_dir_ / random_hex(16);
      fd_ = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd_ >= 0) part.path = p;
      else if (errno != EEXIST) break;
    }
    if (fd_ < 0) throw std::runtime_error(std::string("cannot spool an upload: ") + std::strerror(errno));
  }

  void emit(const char* data, std::size_t n) {
    if (n == 0) return;
    // The part added by begin_part stays last in the list until end_part has run.
    FormFile& part = body_.parts_.back();
    part.size += n;
    if (!part.is_file) {
      // size already includes the new bytes, so an overlong field is refused before its text
      // grows.
      if (part.size > limits_.max_field_bytes) fail_field(part.name, "The " + part.name + " field is too long.");
      part.text.append(data, n);
      return;
    }
    std::size_t done = 0;
    while (done < n) {
      ssize_t w = ::write(fd_, data + done, n - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) throw std::runtime_error(std::string("cannot spool an upload: ") + std::strerror(errno));
      done += static_cast<std::size_t>(w);
    }
  }

  void end_part() {
    FormFile& part = body_.parts_.back();
    if (part.is_file) {
      ::close(fd_);
      // open_spool tries names only while fd_ is negative, so a stale value would leave the next
      // file part without a file of its own.
      fd_ = -1;
    } else {
      req_.files.emplace(part.name, httplib::MultipartFormData{part.name, part.text, "", part.content_type});
    }
  }

  std::string delimiter_;
  RequestBody& body_;
  httplib::Request& req_;
  const BodyLimits& limits_;
  std::string buf_;
  State state_ = State::Preamble;
  std::vector<std::string> header_lines_;
  std::size_t header_bytes_ = 0;
  int fd_ = -1;
};

BodyHead inspect_body(const httplib::Request& req) {
  BodyHead head;
  auto te_count = req.get_header_value_count("Transfer-Encoding");
  if (te_count > 0) {
    if (te_count > 1 || lower_ascii(trim(req.get_header_value("Transfer-Encoding"))) != "chunked") {
      fail(501, "Only the chunked transfer coding is supported");
    }
    // The two headers could place the end of the body differently, so neither is preferred.
    if (req.has_header("Content-Length")) fail(400, "A request may not carry both Content-Length and Transfer-Encoding");
    head.chunked = head.present = true;
  } else if (auto n = req.get_header_value_count("Content-Length"); n > 0) {
    std::string v = trim(req.get_header_value("Content-Length"));
    for (std::size_t i = 1; i < n; ++i) {
      // Repeats are accepted if their text is the same; "5" and "05" conflict.
      if (trim(req.get_header_value("Content-Length", i)) != v) fail(400, "Conflicting Content-Length headers");
    }
    // Nineteen digits reach at most 9999999999999999999, below the 64-bit maximum of
    // 18446744073709551615, so stoull cannot overflow.
    if (v.empty() || v.size() > 19 || v.find_first_not_of("0123456789") != std::string::npos) {
      fail(400, "Invalid Content-Length");
    }
    head.length = std::stoull(v);
    head.present = head.length > 0;
  }
  auto ce_count = req.get_header_value_count("Content-Encoding");
  if (ce_count > 1) fail(415, "Only one content coding is supported");
  if (ce_count == 1) {
    std::string coding = lower_ascii(trim(req.get_header_value("Content-Encoding")));
    if (coding == "gzip" || coding == "x-gzip" || coding == "deflate") head.compressed = true;
    else if (!coding.empty() && coding != "identity") fail(415, "Request bodies may be sent plain, gzip or deflate only");
  }
  return head;
}

std::string FormFile::bytes() const {
  if (!is_file) return text;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

RequestBody::~RequestBody() {
  for (const auto& p : parts_) {
    if (!p.path.empty()) {
      std::error_code ec;
      // The error_code form keeps a failed removal from throwing out of the destructor.
      fs::remove(p.path, ec);
    }
  }
}

void RequestBody::read(httplib::Request& req, std::uint64_t limit, const BodyLimits& limits) {
  BodyHead head = inspect_body(req);
  if (!head.present) return;
  Exchange* ex = current_exchange();
  if (!ex) throw std::runtime_error("a request body is read outside its exchange");
  // Refuses by the declared length before anything is read. For a compressed body that is the
  // encoded size; Decoded checks the inflated size as it goes.
  if (!head.chunked && head.length > limit) fail(413, too_large(limit));
  Decoded body(*ex, head, limit);
  std::vector<char> buf(kChunk);
  if (req.is_multipart_form_data()) {
    std::string boundary = header_param(req.get_header_value("Content-Type"), "boundary");
    if (boundary.empty() || boundary.size() > 70) fail(400, "The multipart body has no valid boundary");
    MultipartReader reader(boundary, *this, req, limits);
    while (std::size_t n = body.read(buf.data(), buf.size())) reader.feed(buf.data(), n);
    // The loop above runs until read returns 0, even after the closing boundary, so the transfer
    // is consumed to its end before the form is judged complete.
    reader.finish();
    return;
  }
  while (std::size_t n = body.read(buf.data(), buf.size())) req.body.append(buf.data(), n);
}

// Gives the first part of that name in order of arrival. The pointer stays valid for the life of
// this object, because parts_ is a deque that is only appended to.
const FormFile* RequestBody::part(const std::string& name) const {
  for (const auto& p : parts_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

std::vector<const FormFile*> RequestBody::parts(const std::string& name) const {
  std::vector<const FormFile*> out;
  for (const auto& p : parts_) {
    if (p.name == name) out.push_back(&p);
  }
  return out;
}

const RequestBody* current_body() { return t_body; }

// Keeps the outer body so that scopes can nest. They must end in reverse order on the thread that
// opened them, and the body must outlive its scope.
CurrentBody::CurrentBody(const RequestBody& body) : previous_(t_body) { t_body = &body; }
CurrentBody::~CurrentBody() { t_body = previous_; }

}  // namespace ovik
