// The preferences store of small integer values, kept apart from the save store (it survives the
// progress reset). Natively one JSON file CONFIG/preferences.json, written when saved.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace kg {

class Preferences {
 public:
  explicit Preferences(std::filesystem::path file = {}) : file_(std::move(file)) {}
  void SetFile(std::filesystem::path file) {
    file_ = std::move(file);
    loaded_ = false;
  }

  void SetInt(const std::string& key, int value);
  int GetInt(const std::string& key, int fallback = 0);
  bool HasKey(const std::string& key);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  void Save();

 private:
  void EnsureLoaded();
  std::filesystem::path file_;
  std::map<std::string, int> values_;
  bool loaded_ = false;
};

}  // namespace kg
