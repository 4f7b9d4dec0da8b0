// Temporary folders of a test process: each is fresh when made and removed, with everything in it,
// when the process ends, so that test runs leave nothing behind in the system's temporary folder.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kg::test {

// An empty folder of its own, named after `name` and the process; made again empty when asked twice.
inline std::filesystem::path FreshFolder(const std::string& name) {
  namespace fs = std::filesystem;
  struct Made {
    std::vector<fs::path> folders;
    ~Made() {
      std::error_code ignored;
      for (const fs::path& f : folders) fs::remove_all(f, ignored);
    }
  };
  static Made made;
  fs::path dir = fs::temp_directory_path() / ("keelguard-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  made.folders.push_back(dir);
  return dir;
}

}  // namespace kg::test
