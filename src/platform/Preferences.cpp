/*
 * Keeps integer preferences in a map that is read from the file on first use and written back only
 * by Save. The public methods here load first, so a newly set file takes effect at the next call.
 * With an empty path the values live in memory only.
 */
#include "platform/Preferences.h"

#include "platform/JsonValue.h"
#include "platform/Log.h"

namespace kg {

void Preferences::EnsureLoaded() {
  if (loaded_) return;
  // Set before reading, so a missing or malformed file is not tried again on each call.
  loaded_ = true;
  values_.clear();
  if (file_.empty()) return;
  auto text = preferences_backend::Read(file_);
  if (!text) return;
  // With exceptions off, bad text yields a discarded value, which fails the object test below.
  auto json = json::Json::parse(*text, nullptr, false);
  if (!json.is_object()) {
    Debug::LogError("preferences: " + file_.string() + " is not a JSON object; starting with none");
    return;
  }
  for (auto& [key, value] : json.items()) {
    // Skipped entries such as 1.5 or "3" also vanish from the file at the next Save.
    if (value.is_number_integer()) values_[key] = value.get<int>();
    else Debug::LogError("preferences: \"" + key + "\" in " + file_.string() + " is not an integer; ignored");
  }
}

void Preferences::SetInt(const std::string& key, int value) {
  EnsureLoaded();
  values_[key] = value;
}

int Preferences::GetInt(const std::string& key, int fallback) {
  EnsureLoaded();
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool Preferences::HasKey(const std::string& key) {
  EnsureLoaded();
  return values_.count(key) != 0;
}

void Preferences::DeleteKey(const std::string& key) {
  EnsureLoaded();
  values_.erase(key);
}

void Preferences::DeleteAll() {
  EnsureLoaded();
  values_.clear();
}

void Preferences::Save() {
  EnsureLoaded();
  if (file_.empty()) return;
  json::Json json = json::Json::object();
  for (auto& [key, value] : values_) json[key] = value;
  try {
    preferences_backend::Write(file_, json.dump());
  } catch (const std::exception& e) {
    Debug::LogError(std::string("preferences: ") + e.what());
  }
}

}  // namespace kg
