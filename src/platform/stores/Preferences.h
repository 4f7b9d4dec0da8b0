// The preferences store of small integer values, kept apart from the save store (it survives the
// progress reset), kept as one JSON object written when saved: natively the file
// CONFIG/preferences.json, in the browser the page's local storage.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kg {

class Preferences {
 public:
  explicit Preferences(std::filesystem::path file = {}) : file_(std::move(file)) {}
  void SetFile(std::filesystem::path file) {
    file_ = std::move(file);
    loaded_ = false;
    unwritable_ = false;
    stored_.reset();
  }

  // The keys the app keeps. Once given, reading leaves every other key out (with one error line) and
  // SetInt of another throws std::invalid_argument; without, every key is kept.
  void KeepOnly(std::span<const std::string_view> keys);

  void SetInt(const std::string& key, int value);
  int GetInt(const std::string& key, int fallback = 0);
  bool HasKey(const std::string& key);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  void Save();

 private:
  void EnsureLoaded();
  bool Kept(const std::string& key) const;
  std::filesystem::path file_;
  std::vector<std::string> keys_;  // empty: every key
  std::map<std::string, int> values_;
  bool loaded_ = false;
  bool unwritable_ = false;  // the file is there but cannot be read: it is not written over
  // The text the file holds, as read or last written by this store: a save that would write the
  // same text again writes nothing (a write is a flush to the disk).
  std::optional<std::string> stored_;
};

// Where the JSON text is kept; the backend chosen at build time.
namespace preferences_backend {
std::optional<std::string> Read(const std::filesystem::path& file);      // throws when it is there but unreadable
void Write(const std::filesystem::path& file, const std::string& text);  // throws when it cannot
}  // namespace preferences_backend

}  // namespace kg
