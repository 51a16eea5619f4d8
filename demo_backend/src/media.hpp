#pragma once
// Where bytes live on disk. Nothing here joins a client-supplied text onto a folder:
// resources are found through a registry of known names, uploads get generated names.
#include "request_body.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ovik {

namespace fs = std::filesystem;

// A resource or download name is a relative path of plain segments: no "..", ".", empty
// segments, backslashes, control characters or leading "/".
bool is_safe_relative(std::string_view path);

// Lower-cased extension of an uploaded file name when it is 1-8 ASCII letters or digits,
// else "bin". The upload's name is never used beyond this.
std::string safe_extension(std::string_view filename);

// "jpg", "png", "gif" or "webp" when the bytes start like such an image.
std::optional<std::string> sniff_image(std::string_view bytes);

// Display name for Content-Disposition: ASCII letters, digits, "-", "_", "." and spaces kept.
std::string ascii_download_name(std::string_view name);

// True when `p` (resolved through symlinks) lies inside `root` (also resolved).
bool is_within(const fs::path& root, const fs::path& p);

class ResourceRegistry {
 public:
  void add(const std::string& name, const fs::path& disk_path) { entries_[name] = disk_path; }
  std::optional<fs::path> find(const std::string& name) const;
  bool contains(const std::string& name) const { return entries_.count(name) != 0; }
  void remove(const std::string& name) { entries_.erase(name); }
  // Registers every regular file below `dir` (not following symlinks out of it) as prefix + relative path.
  std::size_t add_tree(const fs::path& dir, const std::string& prefix);

 private:
  std::map<std::string, fs::path> entries_;
};

// The server's upload folder. Files are created with fresh random names and never overwrite.
class UploadStore {
 public:
  explicit UploadStore(fs::path root);
  const fs::path& root() const { return root_; }
  // Writes the bytes to <root>/<subdir>/<random>.<ext>; gives the path relative to root.
  std::string save(const std::string& subdir, const std::string& ext, std::string_view bytes);
  // The same for a form part: a spooled file is linked into place, not copied.
  std::string save(const std::string& subdir, const std::string& ext, const FormFile& part);
  fs::path absolute(const std::string& relative) const { return root_ / relative; }

 private:
  fs::path folder(const std::string& subdir, const std::string& ext) const;
  fs::path root_;
};

}  // namespace ovik
