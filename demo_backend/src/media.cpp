/*
 * Checks names and paths, and manages two kinds of files: known resources found by name, and
 * uploads stored under random names. ResourceRegistry maps names to disk paths; add_tree fills it
 * with resolved ones, and find looks a name up without touching the disk. UploadStore resolves its
 * root once, and its save methods go through folder(), which checks and creates the target folder.
 * Neither class locks, so callers must keep changes to a registry from overlapping with other use
 * of it.
 */
#include "media.hpp"

#include "crypto.hpp"
#include "http_util.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace ovik {

bool is_safe_relative(std::string_view path) {
  if (path.empty() || path.size() > 512 || path.front() == '/') return false;
  std::size_t start = 0;
  // The bound is <= so that a trailing slash is seen as an empty last segment: for "a/" start
  // becomes 2, the segment is empty and the path is refused.
  while (start <= path.size()) {
    auto pos = path.find('/', start);
    auto seg = path.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    for (unsigned char c : seg) {
      if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
    }
    if (pos == std::string_view::npos) break;
    start = pos + 1;
  }
  return true;
}

std::string safe_extension(std::string_view filename) {
  auto slash = filename.find_last_of("/\\");
  if (slash != std::string_view::npos) filename = filename.substr(slash + 1);
  std::string ext = extension_of(filename);
  // An extension one shorter than the whole name means the only dot comes first, so ".png" gives
  // "bin" while "photo.PNG" gives "png". The empty test comes first because size() - 1 would wrap
  // around for an empty name.
  if (ext.empty() || ext.size() > 8 || ext.size() == filename.size() - 1) return "bin";
  for (char c : ext) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return "bin";
  }
  return ext;
}

std::optional<std::string> sniff_image(std::string_view b) {
  if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xff &&
      static_cast<unsigned char>(b[1]) == 0xd8 && static_cast<unsigned char>(b[2]) == 0xff)
    return "jpg";
  // Each size test comes before the bytes are looked at, so short input falls through to nullopt.
  if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return "png";
  if (b.size() >= 6 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a")) return "gif";
  // Bytes 4 to 7 of a RIFF file hold its size and vary, so they are skipped.
  if (b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WEBP") return "webp";
  return std::nullopt;
}

std::string ascii_download_name(std::string_view name) {
  std::string out;
  for (unsigned char c : name) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '-' || c == '_' || c == '.' || c == ' ';
    // Works byte by byte, so a two-byte UTF-8 letter becomes "__". Quotes and line breaks become
    // "_" too, so the result cannot end a quoted header value early.
    out.push_back(keep ? static_cast<char>(c) : '_');
  }
  if (trim(out).empty()) out = "download";
  return out;
}

bool is_within(const fs::path& root, const fs::path& p) {
  std::error_code ec;
  auto r = fs::weakly_canonical(root, ec);
  if (ec) return false;
  auto q = fs::weakly_canonical(p, ec);
  if (ec) return false;
  auto rit = r.begin();
  auto qit = q.begin();
  // Compares whole path components, not characters, so /data/upload is not inside /data/up. A path
  // equal to the root counts as inside.
  for (; rit != r.end(); ++rit, ++qit) {
    if (rit->empty()) continue;  // trailing separator
    if (qit == q.end() || *rit != *qit) return false;
  }
  return true;
}

std::optional<fs::path> ResourceRegistry::find(const std::string& name) const {
  if (!is_safe_relative(name)) return std::nullopt;
  auto it = entries_.find(name);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

std::size_t ResourceRegistry::add_tree(const fs::path& dir, const std::string& prefix) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return 0;
  std::size_t n = 0;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Links are skipped even when they point inside dir. The iterator does not enter linked
    // folders by default either.
    if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
    if (!is_within(dir, it->path())) continue;
    auto rel = fs::relative(it->path(), dir, ec).generic_string();
    if (ec || !is_safe_relative(rel)) continue;
    // Storing the resolved path means later lookups do not depend on the working directory. A name
    // that is already registered is replaced, yet still counted in n.
    add(prefix + rel, fs::canonical(it->path(), ec));
    ++n;
  }
  return n;
}

UploadStore::UploadStore(fs::path root) : root_(std::move(root)) {
  fs::create_directories(root_);
  // canonical needs an existing path, so the folder is created first. The other methods then build
  // on an absolute root without links.
  root_ = fs::canonical(root_);
}

fs::path UploadStore::folder(const std::string& subdir, const std::string& ext) const {
  if (!is_safe_relative(subdir) || !is_safe_relative(ext)) throw std::runtime_error("bad upload target");
  fs::path dir = root_ / subdir;
  fs::create_directories(dir);
  // The text check on subdir cannot see links on disk; this compares resolved paths, so a linked
  // subfolder that leads out of the root throws.
  if (!is_within(root_, dir)) throw std::runtime_error("upload folder escapes storage");
  return dir;
}

std::string UploadStore::save(const std::string& subdir, const std::string& ext, std::string_view bytes) {
  fs::path dir = folder(subdir, ext);
  for (int attempt = 0; attempt < 5; ++attempt) {
    std::string name = random_hex(16) + "." + ext;
    fs::path target = dir / name;
    // O_EXCL|O_NOFOLLOW: never reuse or follow an existing entry.
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      // The name is taken, so another random one is tried, up to five times. Other errors would
      // not go away with a new name and throw at once.
      if (errno == EEXIST) continue;
      throw std::runtime_error(std::string("cannot create upload: ") + std::strerror(errno));
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
      // write may take fewer bytes than asked, so done moves on by what was taken and the loop
      // sends the rest. An interrupted call is repeated; another error removes the partial file
      // before throwing.
      auto w = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (w < 0) {
        if (errno == EINTR) continue;
        ::close(fd);
        fs::remove(target);
        throw std::runtime_error("cannot write upload");
      }
      done += static_cast<std::size_t>(w);
    }
    ::close(fd);
    return subdir + "/" + name;
  }
  throw std::runtime_error("cannot pick an upload name");
}

std::string UploadStore::save(const std::string& subdir, const std::string& ext, const FormFile& part) {
  // A part that is not a file has its content in memory, so it takes the byte-writing overload.
  if (!part.is_file) return save(subdir, ext, part.text);
  fs::path dir = folder(subdir, ext);
  for (int attempt = 0; attempt < 5; ++attempt) {
    std::string name = random_hex(16) + "." + ext;
    // Like O_EXCL, link() never replaces or follows an existing entry.
    if (::link(part.path.c_str(), (dir / name).c_str()) == 0) return subdir + "/" + name;
    // A hard link needs both names on one filesystem; across two, link fails with EXDEV and this
    // throws. Once linked, the bytes stay even if the spooled name is removed.
    if (errno != EEXIST) throw std::runtime_error(std::string("cannot store upload: ") + std::strerror(errno));
  }
  throw std::runtime_error("cannot pick an upload name");
}

}  // namespace ovik
