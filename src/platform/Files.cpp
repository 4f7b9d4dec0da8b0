/*
 * Reads whole files, replaces a file through a temporary one renamed over it, and empties a
 * folder. EmptyFolder makes no check of its own, so a caller must ask UnsafeToEmpty first and go
 * on only when the answer is empty. Failures are told in different ways: reading returns nothing,
 * writing throws, and the folder check returns the reason as text.
 */
#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace kg::files {

// C's files rather than streams: the browser build's download is smaller without the stream library.
std::optional<std::string> ReadText(const fs::path& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return std::nullopt;
  std::string text;
  char buffer[8192];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
  // fread returns 0 both at the end and on an error; ferror tells them apart, so a half-read file
  // gives nothing instead of cut text. An empty file gives an empty text.
  bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) return std::nullopt;
  return text;
}

void WriteAtomic(const fs::path& path, const std::string& text) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  // In the same folder because a rename cannot cross file systems: saves/a.json is written as
  // saves/.a.json.tmp.
  fs::path temp = path.parent_path() / ("." + path.filename().string() + ".tmp");
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("cannot write " + temp.string() + ": " + std::strerror(errno));
  const char* data = text.data();
  size_t left = text.size();
  // write may take fewer bytes than asked, so the loop goes on from where it stopped.
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Kept before the clean-up calls, which may change errno.
      int err = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      throw std::runtime_error("cannot write " + temp.string() + ": " + std::strerror(err));
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  ::fsync(fd);
  ::close(fd);
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    throw std::runtime_error("cannot replace " + path.string() + ": " + std::strerror(err));
  }
}

int EmptyFolder(const fs::path& folder) {
  int removed = 0;
  std::error_code ec;
  // Files (and links, which are removed as links) first, then folders, as the reset promises.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      // is_directory follows links, so a link to a folder needs the second test to be treated as a
      // file.
      bool isFolder = entry.is_directory(ec) && !entry.is_symlink(ec);
      if (isFolder != (pass == 1)) continue;
      removed += static_cast<int>(fs::remove_all(entry.path(), ec));  // remove_all never follows links
    }
  }
  storage_backend::Persist();
  return removed;
}

std::string UnsafeToEmpty(const fs::path& folder) {
  if (folder.empty()) return "is not set";
  std::error_code ec;
  // Resolves links and ".." so that the comparisons below see the real place; the end of the path
  // need not exist.
  fs::path full = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (ec) return "cannot be resolved (" + ec.message() + ")";
  if (full == full.root_path()) return "is the filesystem root";
  if (const char* home = std::getenv("HOME"); home && *home) {
    fs::path homeFull = fs::weakly_canonical(home, ec);
    if (!ec && homeFull == full) return "is the home folder";
    // Compares whole path components: /home runs out first against /home/u, so it holds the home
    // folder, while /home/u/data does not.
    auto [inFull, inHome] = std::mismatch(full.begin(), full.end(), homeFull.begin(), homeFull.end());
    if (!ec && inFull == full.end()) return "holds the home folder";
  }
  // The link test needs the path as given, since `full` has its links already resolved.
  fs::path given = fs::absolute(folder, ec).lexically_normal();
  if (!given.has_filename()) given = given.parent_path();  // "data/" names the folder itself
  if (fs::is_symlink(given, ec)) return "is a link";
  if (fs::exists(full, ec) && !fs::is_directory(full, ec)) return "is not a folder";
  return "";
}

}  // namespace kg::files
