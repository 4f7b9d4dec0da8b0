// The native storage backend: files::WriteAtomic already flushes every write to disk, a copy of a
// file already written is a hard link to it, and what is kept aside is said in the error line that
// comes with it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/stores/Files.h"

namespace kg::storage_backend {

void Persist() {}

void TellSetAside() {}

void KeepCopy(const std::filesystem::path& path, const std::filesystem::path& copy, const std::string& text) {
  // The new name is made beside the copy and renamed over it, so that a crash leaves the old copy or
  // the new one. Only a regular file is linked (a link to a link would not hold the text).
  struct stat info {};
  std::filesystem::path temp = copy.parent_path() / ("." + copy.filename().string() + ".link");
  ::unlink(temp.c_str());
  if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::link(path.c_str(), temp.c_str()) == 0) {
    if (std::rename(temp.c_str(), copy.c_str()) == 0) return;
    ::unlink(temp.c_str());
  }
  files::WriteAtomic(copy, text);
}

}  // namespace kg::storage_backend
