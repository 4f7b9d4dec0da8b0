/*
 * Keeps integer settings in a map that is filled from the backend on first use and goes back only
 * through Save. Nearly every access passes EnsureLoaded first, so building a store or naming its
 * file reads nothing. Changes stay in memory until Save, which compares the new text with the last
 * one read or written and skips an identical write. Load and save failures become error lines, not
 * exceptions.
 */
#include "platform/stores/Preferences.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/data/Format.h"
#include "platform/data/Json.h"
#include "platform/engine/Log.h"
#include "platform/stores/Files.h"

namespace kg {

void Preferences::EnsureLoaded() {
  if (loaded_) return;
  // Set before the read, so a failed load is not tried again until SetFile clears the flag.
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
  // Remembered before parsing: text that turns out damaged still differs from what Save produces,
  // so the next Save replaces it.
  stored_ = text;
  if (!text) return;
  auto parsed = json::Parse(*text);
  if (!parsed || !parsed->is_object()) {
    Debug::LogError("preferences: " + file_.string() + " is not a JSON object; starting with none");
    return;
  }
  json::Problems problems;
  for (auto& [key, value] : parsed->items()) {
    if (!Kept(key))
      problems.Add(key, "not a preference of the game; left out");
    else if (auto v = json::WholeIn(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
      values_[key] = static_cast<int>(*v);
    else
      problems.Add(key, "not a 32-bit integer; ignored");
  }
  if (!problems.Empty()) Debug::LogError("preferences: " + file_.string() + ": " + problems.Joined());
}

bool Preferences::Kept(const std::string& key) const {
  return keys_.empty() || std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

// Works on either side of the load: values already in memory are filtered here, later ones by Kept
// as they are read.
void Preferences::KeepOnly(std::span<const std::string_view> keys) {
  keys_.assign(keys.begin(), keys.end());
  std::erase_if(values_, [this](const auto& entry) { return !Kept(entry.first); });
}

void Preferences::SetInt(const std::string& key, int value) {
  if (!Kept(key)) throw std::invalid_argument("preferences: \"" + key + "\" is not among the keys the game keeps");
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
  for (auto& [key, value] : values_) json.items().emplace_back(key, value);  // the map's keys are unique
  try {
    std::string text = json.dump();
    if (stored_ == text) return;
    if (text.size() > files::kMaxTextBytes)  // the next start could not read it
      throw std::runtime_error(Format("{} bytes are more than the {} that can be read back; not written", text.size(),
                                      files::kMaxTextBytes));
    preferences_backend::Write(file_, text);
    // Reached only when Write did not throw, so a failed save leaves the old text here and the
    // next Save tries again.
    stored_ = std::move(text);
  } catch (const std::exception& e) {
    Debug::LogError(std::string("preferences: ") + e.what());
  }
}

}  // namespace kg
