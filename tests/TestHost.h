// A headless engine host for tests: fresh temporary data and config folders, a captured log, and the
// game's static state forgotten, as for a new app process. An error line fails the test unless the
// test looked at it: the lines logged after the test last read `Errors()` are reported when the host
// ends. A test that lets errors happen without reading them says so with `AllowErrors()`.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempFolders.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Statics.h"

namespace kg::test {

class TestHost {
 public:
  // `watched`: whether anything watches the interface (Engine::Config::watched).
  explicit TestHost(std::filesystem::path folder = {}, bool watched = true) : watched_(watched) {
    if (folder.empty()) {
      static int counter = 0;
      folder = FreshFolder("host-" + std::to_string(counter++));
    }
    folder_ = folder;
    Start();
  }
  ~TestHost() {
    engine_.reset();
    Statics::ResetAll();
    if (allowErrors_) return;
    for (size_t i = errorsSeen_; i < errors_.size(); ++i) ADD_FAILURE() << "unexpected error line: " << errors_[i];
  }

  // A new app process on the same folders; `restored`: one that brings back a process the system ended.
  void Restart(bool restored = false) {
    engine_.reset();
    Start(restored);
  }

  Engine& engine() { return *engine_; }
  void Tick(int frames = 1, float dt = 1.f / 60.f) {
    for (int i = 0; i < frames; ++i) engine_->Tick(dt);
  }
  void Seconds(float seconds, float dt = 1.f / 60.f) { Tick(static_cast<int>(seconds / dt + 0.5f), dt); }

  const std::vector<std::string>& Lines() const { return lines_; }
  // The error lines so far; reading them makes them expected.
  const std::vector<std::string>& Errors() const {
    errorsSeen_ = errors_.size();
    return errors_;
  }
  void AllowErrors() { allowErrors_ = true; }
  // Forgets the lines so far (read or not), so a test can look at a later step's lines alone.
  void ClearLog() {
    lines_.clear();
    errors_.clear();
    errorsSeen_ = 0;
  }
  bool Logged(const std::string& line) const { return std::find(lines_.begin(), lines_.end(), line) != lines_.end(); }
  const std::filesystem::path& DataDir() const { return dataDir_; }
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  void Start(bool restored = false) {
    Statics::ResetAll();
    dataDir_ = folder_ / "data";
    Engine::Config config;
    config.app.version = "1.4";
    config.app.restored = restored;
    config.dataDir = dataDir_;
    config.configDir = folder_ / "config";
    config.watched = watched_;
    engine_ = std::make_unique<Engine>(config);
    engine_->log().SetSink(
        [this](bool isError, std::string_view line) { (isError ? errors_ : lines_).emplace_back(line); });
  }

  std::filesystem::path folder_, dataDir_;
  bool watched_;
  std::unique_ptr<Engine> engine_;
  std::vector<std::string> lines_, errors_;
  mutable size_t errorsSeen_ = 0;  // errors_ before this index were read by the test
  bool allowErrors_ = false;
};

}  // namespace kg::test
