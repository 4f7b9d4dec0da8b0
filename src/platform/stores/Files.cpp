/*
 * Reads and replaces whole files through POSIX descriptors, and names, empties and vets folder
 * entries through std::filesystem. Reading and writing report trouble by throwing, while the
 * folder functions collect it in an error_code and go on, or answer in words. No state is kept
 * between calls: the name of WriteAtomic's temporary file follows from the path alone, so one left
 * by a crash is truncated and used again by the next write.
 */
#include "platform/stores/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "platform/data/Format.h"

namespace kg::files {

namespace {

// Takes the error number as an argument, since a close or unlink done before the call may
// overwrite errno.
[[noreturn]] void Fail(const std::string& what, const fs::path& path, int err) {
  throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(err));
}

}  // namespace

std::optional<std::string> ReadText(const fs::path& path, size_t maxBytes) {
  // Non-blocking, so that opening a pipe returns at once; it is refused below.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // ENOTDIR means that a parent in the path is not a folder, so the file counts as missing too.
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    Fail("cannot read", path, errno);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    int err = errno;
    ::close(fd);
    Fail("cannot read", path, err);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    throw std::runtime_error(path.string() + " is not a regular file");
  }
  // With the default limit of 1048576 bytes, a file of exactly that size is read; one byte more is
  // refused before any reading.
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    ::close(fd);
    throw std::runtime_error(Format("{} holds {} bytes; at most {} are read", path.string(), info.st_size, maxBytes));
  }
  std::string text;
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      Fail("cannot read", path, err);
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > maxBytes) {  // it grew while being read
      ::close(fd);
      throw std::runtime_error(Format("{} holds more than {} bytes", path.string(), maxBytes));
    }
  }
  ::close(fd);
  return text;
}

// Opens without O_TRUNC, so a file that is already there keeps its content.
void RequireOutputFile(const fs::path& path) {
  // Non-blocking, so that a pipe returns at once (with no reader, the open itself fails).
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot write", path, errno);
  struct stat info {};
  bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  if (!regular) throw std::runtime_error(path.string() + " is not a regular file; only one can be written to");
}

void WriteAtomic(const fs::path& path, const std::string& text) {
  std::error_code ec;
  // An error here is not looked at: if the folder is still missing, the open below fails.
  fs::create_directories(path.parent_path(), ec);
  fs::path temp = path.parent_path() / ("." + path.filename().string() + ".tmp");
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot write", temp, errno);
  // Does not return, because Fail throws. `open` is false once close has been called, so that the
  // descriptor is not closed twice.
  auto abandon = [&](const char* what, int err, bool open) {
    if (open) ::close(fd);
    ::unlink(temp.c_str());
    Fail(what, temp, err);
  };
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      abandon("cannot write", errno, true);
    }
    // A write may take only part of the text, so the loop goes on from where it stopped.
    data += n;
    left -= static_cast<size_t>(n);
  }
  // A write is only done once it is on the disk: a flush or close that fails loses it.
  if (::fsync(fd) != 0) abandon("cannot flush", errno, true);
  if (::close(fd) != 0) abandon("cannot close", errno, false);
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    Fail("cannot replace", path, err);
  }
}

std::string AsideName(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  for (int n = 1;; ++n) {
    std::string aside = Format("{}.unreadable-{}", name, n);
    if (!fs::exists(fs::symlink_status(folder / aside, ec))) return aside;
  }
}

int EmptyFolder(const fs::path& folder) {
  int removed = 0;
  std::error_code ec;
  // Files (and links, which are removed as links) first, then folders, as the reset promises.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      bool isFolder = entry.is_directory(ec) && !entry.is_symlink(ec);
      if (isFolder != (pass == 1)) continue;
      // Counts what a sub-folder held too: one file plus a folder of two files gives 1 + 3 = 4.
      removed += static_cast<int>(fs::remove_all(entry.path(), ec));  // remove_all never follows links
    }
  }
  storage_backend::Persist();
  return removed;
}

std::string UnsafeToEmpty(const fs::path& folder) {
  if (folder.empty()) return "is not set";
  std::error_code ec;
  fs::path full = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (ec) return "cannot be resolved (" + ec.message() + ")";
  if (full == full.root_path()) return "is the filesystem root";
  if (const char* home = std::getenv("HOME"); home && *home) {
    fs::path homeFull = fs::weakly_canonical(home, ec);
    if (!ec && homeFull == full) return "is the home folder";
    // Compares whole path components: with home /home/user, /home runs out first and is refused,
    // while /home/us differs in its last component and passes.
    auto [inFull, inHome] = std::mismatch(full.begin(), full.end(), homeFull.begin(), homeFull.end());
    if (!ec && inFull == full.end()) return "holds the home folder";
  }
  // `full` has its links resolved already, so the link test needs the path with its links still in
  // it.
  fs::path given = fs::absolute(folder, ec).lexically_normal();
  if (!given.has_filename()) given = given.parent_path();  // "data/" names the folder itself
  if (fs::is_symlink(given, ec)) return "is a link";
  if (fs::exists(full, ec) && !fs::is_directory(full, ec)) return "is not a folder";
  return "";
}

}  // namespace kg::files
