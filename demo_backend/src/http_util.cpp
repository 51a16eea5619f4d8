/*
 * Turns request bodies, form fields, query parameters and path matches into checked values, and
 * builds the JSON and file answers. The readers throw ApiError through fail or fail_field when a
 * value is bad, which ends the handler there unless it catches the error; send_api_error later
 * turns such an error into an answer. The JSON readers work on the object that parse_json_object
 * returns. The remaining functions are text helpers that keep no changing state between calls.
 */
#include "http_util.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <limits>
#include <map>

namespace ovik {

// Does not return, so callers such as path_id can dereference an optional right after the check
// that calls this.
void fail(int status, const std::string& message) { throw ApiError(status, message); }

void fail_field(const std::string& field, const std::string& message) {
  json errors = json::object();
  errors[field] = json::array({message});
  throw ApiError(422, message, errors);
}

void send_json(httplib::Response& res, int status, const json& body) {
  res.status = status;
  // The output is compact. With the replace handler, bytes that are not valid UTF-8 become U+FFFD;
  // the default handler would throw while the answer is being built.
  res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace),
                  "application/json; charset=utf-8");
}

void send_ok(httplib::Response& res, const std::string& message, json data, int status) {
  json body = {{"success", true}, {"message", message}, {"data", std::move(data)}};
  send_json(res, status, body);
}

void send_api_error(httplib::Response& res, const ApiError& err) {
  json body = {{"success", false}, {"message", err.what()}};
  // An error thrown by fail leaves errors null, so its answer has no "errors" key; one thrown by
  // fail_field has it.
  if (!err.errors.is_null()) body["errors"] = err.errors;
  send_json(res, err.status, body);
}

json parse_json_object(const httplib::Request& req) {
  if (req.body.empty()) fail(400, "Request body must be a JSON object");
  // A web page can post text/plain or a form without asking first; JSON it cannot.
  std::string type = lower_ascii(trim(req.get_header_value("Content-Type")));
  // Parameters are cut off before comparing: "Application/JSON; charset=utf-8" was lower-cased
  // above and leaves "application/json". Without a ';' the whole value is compared. A missing
  // header gives "" and ends in 415.
  if (type.substr(0, type.find(';')) != "application/json") fail(415, "Request body must be sent as application/json");
  // The false argument turns exceptions off, so bad JSON comes back as a discarded value. That is
  // tested before is_object to give it its own message.
  json body = json::parse(req.body, nullptr, false);
  if (body.is_discarded()) fail(400, "Request body is not valid JSON");
  if (!body.is_object()) fail(400, "Request body must be a JSON object");
  return body;
}

std::string require_text(const json& body, const std::string& key, bool allow_empty) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) fail_field(key, "The " + key + " field is required.");
  if (!it->is_string()) fail_field(key, "The " + key + " field must be a string.");
  std::string value = it->get<std::string>();
  // Whitespace alone counts as empty, but an accepted value goes back untrimmed. With allow_empty,
  // "" passes, while a missing or null field is still refused above.
  if (!allow_empty && trim(value).empty()) fail_field(key, "The " + key + " field is required.");
  return value;
}

std::optional<std::string> optional_text(const json& body, const std::string& key) {
  auto it = body.find(key);
  // An explicit null is treated like a missing key, so callers cannot tell the two apart.
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) fail_field(key, "The " + key + " field must be a string.");
  return it->get<std::string>();
}

std::optional<std::int64_t> optional_int(const json& body, const std::string& key) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return std::nullopt;
  // 1.0 is parsed as a floating-point number and is refused here, as is the string "1". An integer
  // above the signed range passes this test and gets the out-of-range message below.
  if (!it->is_number_integer()) fail_field(key, "The " + key + " field must be an integer.");
  auto v = exact_int64(*it);
  if (!v) fail_field(key, "The " + key + " field is out of range.");
  return v;
}

std::optional<std::int64_t> exact_int64(const json& value) {
  // This case must come first: is_number_integer is also true for unsigned values, and reading a
  // large one as int64 would change it. 9223372036854775807 passes, 9223372036854775808 gives
  // nullopt.
  if (value.is_number_unsigned()) {
    auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return std::nullopt;
}

std::int64_t require_int(const json& body, const std::string& key) {
  auto v = optional_int(body, key);
  if (!v) fail_field(key, "The " + key + " field is required.");
  return *v;
}

std::optional<bool> optional_bool(const json& body, const std::string& key) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (!it->is_boolean()) fail_field(key, "The " + key + " field must be true or false.");
  return it->get<bool>();
}

std::optional<std::string> form_field(const httplib::Request& req, const std::string& key) {
  auto it = req.files.find(key);
  if (it == req.files.end()) return std::nullopt;
  if (!it->second.filename.empty()) return std::nullopt;  // a file part, not a text field
  return it->second.content;
}

const FormFile* form_file(const httplib::Request&, const std::string& key) {
  // The request argument is not read; the part comes from current_body(). Without a current body
  // the result is null, so callers need just one check.
  const RequestBody* body = current_body();
  return body ? body->part(key) : nullptr;
}

std::vector<const FormFile*> form_files(const httplib::Request&, const std::string& key) {
  const RequestBody* body = current_body();
  return body ? body->parts(key) : std::vector<const FormFile*>{};
}

void send_file(httplib::Response& res, const std::filesystem::path& path, const std::string& content_type) {
  // O_NOFOLLOW makes the open fail when the last path component is a symbolic link. That, a
  // missing file and anything but a regular file end in the same 404.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  struct stat st{};
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    fail(404, "File content is missing");
  }
  if (st.st_size == 0) {  // a provider of no bytes would leave the answer without a length
    ::close(fd);
    return res.set_content("", content_type);
  }
  // The status stays unset, so that the library answers a Range request with 206.
  // The open descriptor keeps the bytes readable even if the file is deleted meanwhile.
  res.set_content_provider(
      static_cast<std::size_t>(st.st_size), content_type,
      [fd](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        // Each call sends at most 64 KiB, and the library calls again with a higher offset until
        // the range is served. pread takes the offset as an argument, so the descriptor's own
        // position does not matter. A read error or a file that has become shorter returns false,
        // which ends the transfer.
        char buf[64 * 1024];
        ssize_t n = ::pread(fd, buf, std::min(length, sizeof buf), static_cast<off_t>(offset));
        return n > 0 && sink.write(buf, static_cast<std::size_t>(n));
      },
      [fd](bool) { ::close(fd); });
}

std::optional<std::int64_t> parse_int64(std::string_view text) {
  // Eighteen digits reach at most 999,999,999,999,999,999, below the int64 maximum of about
  // 9.22e18, so the loop cannot overflow. A minus sign uses up one of the eighteen characters.
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::int64_t v = 0;
  std::size_t i = 0;
  bool neg = false;
  if (text[0] == '-') {
    neg = true;
    i = 1;
    if (text.size() == 1) return std::nullopt;
  }
  // For "-42" the loop starts at index 1, v goes 0, 4, 42, and the result is -42. A plus sign, a
  // space or a dot gives nullopt.
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    v = v * 10 + (text[i] - '0');
  }
  return neg ? -v : v;
}

std::int64_t path_id(const httplib::Request& req, std::size_t group) {
  auto v = parse_int64(req.matches[group].str());
  if (!v) fail(404, "Resource not found");
  return *v;
}

PageRequest parse_paging(const httplib::Request& req, int default_per_page) {
  PageRequest p;
  p.per_page = default_per_page;
  if (req.has_param("page")) {
    auto v = parse_int64(req.get_param_value("page"));
    // The upper bound keeps the cast to int and the later offset in range: page 1,000,000 at 100
    // per page starts at row 99,999,900. Values outside the range are refused, not clamped.
    if (!v || *v < 1 || *v > 1'000'000) fail_field("page", "The page must be a whole number of at least 1.");
    p.page = static_cast<int>(*v);
  }
  if (req.has_param("per_page")) {
    auto v = parse_int64(req.get_param_value("per_page"));
    if (!v || *v < 1 || *v > 100) fail_field("per_page", "The per_page value must be between 1 and 100.");
    p.per_page = static_cast<int>(*v);
  }
  return p;
}

int page_count(std::size_t total, int per_page) {
  if (total == 0) return 1;
  // Rounds up: 21 rows at 10 per page give (21 + 10 - 1) / 10 = 3, and 20 rows give 2. per_page
  // must not be 0; parse_paging ensures that for a client's value but takes default_per_page as
  // given.
  return static_cast<int>((total + per_page - 1) / per_page);
}

std::string trim(std::string_view s) {
  auto is_space = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  std::size_t b = 0, e = s.size();
  while (b < e && is_space(s[b])) ++b;
  while (e > b && is_space(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values other than EOF, and bytes above 0x7f are negative
  // where char is signed, hence the unsigned cast.
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool contains_ci(std::string_view haystack, std::string_view needle) {
  // An empty needle is found at position 0, so it matches any haystack.
  return lower_ascii(haystack).find(lower_ascii(needle)) != std::string::npos;
}

bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    std::size_t n;
    // n is the number of continuation bytes the lead byte announces: 0xc3 >> 5 is 0x6, so one must
    // follow. A stray continuation byte such as 0x80 fits no case and is refused.
    if (c < 0x80) n = 0;
    else if ((c >> 5) == 0x6) n = 1;
    else if ((c >> 4) == 0xe) n = 2;
    else if ((c >> 3) == 0x1e) n = 3;
    else return false;
    // The last continuation byte sits at i + n, so this keeps the loop below from reading past the
    // end when a sequence is cut off.
    if (n > 0 && i + n >= s.size()) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    }
    i += n + 1;
  }
  return true;
}

std::string escape_for_log(std::string_view s) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    // The backslash is escaped too, so input that literally spells an escape cannot be mistaken
    // for an escaped byte. A newline comes out as \x0a, a backslash as \x5c.
    if (c < 0x20 || c >= 0x7f || c == '\\') {
      out += "\\x";
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

std::string now_timestamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  // Fills the local tm, so several threads can do this at once; plain gmtime shares one buffer.
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

std::string extension_of(std::string_view name) {
  // The last dot decides: "a.tar.GZ" gives "gz", ".profile" gives "profile" and "name." gives "".
  auto pos = name.rfind('.');
  if (pos == std::string_view::npos) return "";
  return lower_ascii(name.substr(pos + 1));
}

std::string mime_for_extension(std::string ext) {
  static const std::map<std::string, std::string> table = {
      {"mp3", "audio/mpeg"},       {"wav", "audio/wav"},        {"aac", "audio/aac"},
      {"ogg", "audio/ogg"},        {"flac", "audio/flac"},      {"m4a", "audio/mp4"},
      {"mp4", "video/mp4"},        {"mov", "video/quicktime"},  {"avi", "video/x-msvideo"},
      {"mkv", "video/x-matroska"}, {"pdf", "application/pdf"},  {"txt", "text/plain; charset=utf-8"},
      {"doc", "application/msword"},
      {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
      {"jpg", "image/jpeg"},       {"jpeg", "image/jpeg"},      {"png", "image/png"},
      {"gif", "image/gif"},        {"webp", "image/webp"},      {"zip", "application/zip"},
      {"csv", "text/csv"},         {"json", "application/json"}};
  ext = lower_ascii(ext);
  auto it = table.find(ext);
  return it == table.end() ? "application/octet-stream" : it->second;
}

std::vector<std::pair<int, int>> utf16_word_spans(std::string_view s) {
  std::vector<std::pair<int, int>> spans;
  // unit counts UTF-16 code units while i counts bytes. An "a", a space, a four-byte emoji and a
  // "b" give [0, 1) and [2, 5). Two spaces in a row give an empty span between them, and empty
  // text gives the single span [0, 0).
  int unit = 0, word_start = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    if (c == ' ') {
      spans.emplace_back(word_start, unit);
      ++unit;
      word_start = unit;
      ++i;
      continue;
    }
    // The length comes from the lead byte alone, so the text must already be valid UTF-8 for the
    // offsets to be right.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : 4;
    unit += len == 4 ? 2 : 1;  // code points above U+FFFF take a surrogate pair
    i += len;
  }
  spans.emplace_back(word_start, unit);
  return spans;
}

}  // namespace ovik
