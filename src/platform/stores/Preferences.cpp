#include "platform/stores/Preferences.h"

#include <limits>

#include "platform/data/Json.h"
#include "platform/engine/Log.h"

namespace kg {

void Preferences::EnsureLoaded() {
  if (loaded_) return;
  loaded_ = true;
  values_.clear();
  if (file_.empty()) return;
  std::optional<std::string> text;
  try {
    text = preferences_backend::Read(file_);
  } catch (const std::exception& e) {
    // Whatever is there is left alone: nothing is written over it in this run.
    Debug::LogError(std::string("preferences: ") + e.what() + "; starting with none, and they will not be kept");
    unwritable_ = true;
    return;
  }
  stored_ = text;
  if (!text) return;
  auto parsed = json::Parse(*text);
  if (!parsed || !parsed->is_object()) {
    Debug::LogError("preferences: " + file_.string() + " is not a JSON object; starting with none");
    return;
  }
  for (auto& [key, value] : parsed->items()) {
    if (auto v = json::WholeIn(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
      values_[key] = static_cast<int>(*v);
    else
      Debug::LogError("preferences: \"" + key + "\" in " + file_.string() + " is not a 32-bit integer; ignored");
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
  if (file_.empty() || unwritable_) return;
  json::Json json = json::Json::object();
  for (auto& [key, value] : values_) json[key] = value;
  std::string text = json.dump();
  if (stored_ == text) return;
  try {
    preferences_backend::Write(file_, text);
    stored_ = std::move(text);
  } catch (const std::exception& e) {
    Debug::LogError(std::string("preferences: ") + e.what());
  }
}

}  // namespace kg
