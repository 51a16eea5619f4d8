#pragma once
// JSON answers, request parsing and small text helpers shared by every route file.
#include "request_body.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ovik {

using json = nlohmann::ordered_json;

// Thrown by handlers and helpers; the route wrapper turns it into the JSON error answer.
struct ApiError : std::runtime_error {
  int status;
  json errors;  // field -> [messages], only for 422
  ApiError(int status_, std::string message, json errors_ = nullptr)
      : std::runtime_error(std::move(message)), status(status_), errors(std::move(errors_)) {}
};

[[noreturn]] void fail(int status, const std::string& message);
// 422 with {"errors": {field: [message]}}; the first message is also the top-level message.
[[noreturn]] void fail_field(const std::string& field, const std::string& message);

void send_json(httplib::Response& res, int status, const json& body);
void send_ok(httplib::Response& res, const std::string& message, json data, int status = 200);
void send_api_error(httplib::Response& res, const ApiError& err);

// Request bodies.
json parse_json_object(const httplib::Request& req);  // 415 unless sent as JSON, 400 unless a JSON object
std::string require_text(const json& body, const std::string& key, bool allow_empty = false);
std::optional<std::string> optional_text(const json& body, const std::string& key);
std::optional<std::int64_t> optional_int(const json& body, const std::string& key);
std::int64_t require_int(const json& body, const std::string& key);
std::optional<bool> optional_bool(const json& body, const std::string& key);

// Multipart text fields ("" when absent).
std::optional<std::string> form_field(const httplib::Request& req, const std::string& key);
// The first part named `key` of the form being handled (a file part lies on disk), or null.
const FormFile* form_file(const httplib::Request& req, const std::string& key);
std::vector<const FormFile*> form_files(const httplib::Request& req, const std::string& key);

// Paging of list requests: page >= 1, 1 <= per_page <= 100.
struct PageRequest {
  int page = 1;
  int per_page = 10;
  std::size_t offset() const { return static_cast<std::size_t>(page - 1) * per_page; }
};
PageRequest parse_paging(const httplib::Request& req, int default_per_page);
int page_count(std::size_t total, int per_page);  // at least 1

std::optional<std::int64_t> parse_int64(std::string_view text);
// A JSON integer that fits in 64 signed bits; nullopt for anything else.
std::optional<std::int64_t> exact_int64(const json& value);
std::int64_t path_id(const httplib::Request& req, std::size_t group = 1);

// Answers with a file's bytes, read from disk as they are sent: no copy in memory and no
// lock held. 404 when the file is missing.
void send_file(httplib::Response& res, const std::filesystem::path& path, const std::string& content_type);

// Text helpers.
std::string trim(std::string_view s);
std::string lower_ascii(std::string_view s);
bool contains_ci(std::string_view haystack, std::string_view needle);
bool valid_utf8(std::string_view s);
// For the request log: control bytes, backslashes and non-ASCII bytes as \xNN.
std::string escape_for_log(std::string_view s);
std::string now_timestamp();  // "YYYY-MM-DD HH:MM:SS", UTC
std::string mime_for_extension(std::string ext);
std::string extension_of(std::string_view name);  // lower-cased text after the last '.', or ""

// Splits text at every single space and gives each word's UTF-16 [start, end).
std::vector<std::pair<int, int>> utf16_word_spans(std::string_view utf8);

}  // namespace ovik
