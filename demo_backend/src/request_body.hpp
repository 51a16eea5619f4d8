#pragma once
// Request bodies, read by the route wrapper from the connection as they arrive: held to a
// size limit after transfer and content decoding, with the file parts of a form written to
// disk as they come instead of being gathered in memory.
#include <httplib.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace ovik {

namespace fs = std::filesystem;

struct BodyLimits {
  std::uint64_t max_upload_bytes = 64u * 1024u * 1024u;  // a multipart body, decoded
  std::uint64_t max_json_bytes = 8u * 1024u * 1024u;     // any other body, held in memory
  std::size_t max_parts = 100;
  std::size_t max_field_bytes = 1024 * 1024;  // one text field of a form
  std::size_t max_part_header_bytes = 8 * 1024;
};

// How a body is framed and coded, read from the headers alone. inspect_body throws ApiError
// for framings that cannot be read safely (400), unknown transfer codings (501) and content
// codings other than gzip and deflate (415).
struct BodyHead {
  bool present = false;
  bool chunked = false;
  std::uint64_t length = 0;  // when not chunked
  bool compressed = false;   // gzip or deflate, inflated as it is read
};
BodyHead inspect_body(const httplib::Request& req);

// One part of a multipart form. A part sent with a file name lies in the spool folder;
// the others keep their text in memory.
struct FormFile {
  std::string name, filename, content_type;
  bool is_file = false;  // sent with a filename parameter (which may be empty)
  fs::path path;         // a file part's bytes
  std::string text;      // a text part's bytes
  std::uint64_t size = 0;
  // The bytes in memory; only for parts whose size has been checked against a small limit.
  [[nodiscard]] std::string bytes() const;
};

class RequestBody {
 public:
  explicit RequestBody(fs::path spool_dir) : spool_dir_(std::move(spool_dir)) {}
  ~RequestBody();  // removes the spooled files; what a route keeps it has linked elsewhere
  RequestBody(const RequestBody&) = delete;
  RequestBody& operator=(const RequestBody&) = delete;

  // Reads the body of `req` from the connection: a multipart body into req.files (its text
  // fields) and this object's parts, any other into req.body; `limit` bounds the decoded
  // bytes. Throws ApiError: 413 past a limit, 408 when the peer stalls, 400 or 422 for a
  // body that cannot be read.
  void read(httplib::Request& req, std::uint64_t limit, const BodyLimits& limits);

  [[nodiscard]] const FormFile* part(const std::string& name) const;
  [[nodiscard]] std::vector<const FormFile*> parts(const std::string& name) const;

 private:
  friend class MultipartReader;
  fs::path spool_dir_;
  std::deque<FormFile> parts_;
};

// The body of the request whose route runs on this thread, for form_file().
const RequestBody* current_body();

class CurrentBody {
 public:
  explicit CurrentBody(const RequestBody& body);
  ~CurrentBody();
  CurrentBody(const CurrentBody&) = delete;
  CurrentBody& operator=(const CurrentBody&) = delete;

 private:
  const RequestBody* previous_;
};

}  // namespace ovik
