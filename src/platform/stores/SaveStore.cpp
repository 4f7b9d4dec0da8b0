#include "platform/stores/SaveStore.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/data/Format.h"
#include "platform/engine/Log.h"
#include "platform/stores/Files.h"

namespace kg {

namespace fs = std::filesystem;

fs::path SaveStore::PathOf(const std::string& key) const {
  // Keys are file names inside the folder, never paths out of it.
  if (key.empty() || key == "." || key == ".." || key.find_first_of("/\\") != std::string::npos || key[0] == '.')
    throw std::invalid_argument("save store key \"" + key + "\" is not a plain name");
  if (folder_.empty()) throw std::runtime_error("save store has no data folder");
  return folder_ / key;
}

bool SaveStore::KeyExists(const std::string& key) const {
  if (folder_.empty()) return false;  // a store without a folder holds nothing
  std::error_code ec;
  return fs::is_regular_file(PathOf(key), ec);
}

std::string SaveStore::Load(const std::string& key) const {
  auto text = files::ReadText(PathOf(key));
  if (!text) throw KeyNotFound("save store has no key \"" + key + "\"");
  return *text;
}

float SaveStore::LoadFloat(const std::string& key) const {
  std::string text = Load(key);
  // strtof in the C locale that the program keeps (nothing calls setlocale); the web build's library
  // has no from_chars for floats. The whole text must be the number.
  char* end = nullptr;
  float value = std::strtof(text.c_str(), &end);
  bool whole = !text.empty() && !std::isspace(static_cast<unsigned char>(text[0])) && end == text.c_str() + text.size();
  if (!whole || !std::isfinite(value))
    throw std::runtime_error("save store key \"" + key + "\" holds \"" + text + "\", not a number");
  return value;
}

void SaveStore::Save(const std::string& key, const std::string& text) {
  fs::path path = PathOf(key);
  if (text.size() > files::kMaxTextBytes)  // never a value that the next start could not read
    throw std::runtime_error(Format("save store key \"{}\": {} bytes are more than the {} that can be read back", key,
                                    text.size(), files::kMaxTextBytes));
  std::optional<std::string> old;
  try {
    old = files::ReadText(path);
  } catch (const std::runtime_error& e) {
    // Something that cannot be read is there (a pipe, a folder, a file too large): it is kept, never
    // written over.
    std::string kept = KeepAside(key);
    Debug::LogError(Format("save store: {}; kept it as \"{}\"", e.what(), kept));
  }
  // An empty value is no copy worth keeping: it never replaces the previous one.
  if (old && !old->empty()) KeepPrevious(key, *old);
  files::WriteAtomic(path, text);
  storage_backend::Persist();
}

void SaveStore::KeepPrevious(const std::string& key, const std::string& old) {
  const std::string previous = key + ".prev";
  std::error_code ec;
  // A folder where the copy belongs would fail every write for ever: it is kept aside as damage is.
  if (fs::is_directory(fs::symlink_status(folder_ / previous, ec))) {
    try {
      std::string kept = KeepAside(previous);
      Debug::LogError(Format("save store: {} is a folder; kept it as \"{}\"", (folder_ / previous).string(), kept));
    } catch (const std::runtime_error& e) {
      if (!toldWithoutPrevious_)
        Debug::LogError(Format("save store: {}; \"{}\" is saved without its previous copy", e.what(), key));
      toldWithoutPrevious_ = true;
      return;
    }
  }
  storage_backend::KeepCopy(folder_ / key, folder_ / previous, old);
}

void SaveStore::Save(const std::string& key, float value) {
  if (!std::isfinite(value))
    throw std::invalid_argument("save store key \"" + key + "\": " + FloatText(value) + " is not a finite number");
  Save(key, FloatText(value));
}

std::optional<std::string> SaveStore::LoadPrevious(const std::string& key) const {
  PathOf(key);
  return files::ReadText(folder_ / (key + ".prev"));
}

std::string SaveStore::KeepAside(const std::string& key) const {
  fs::path path = PathOf(key);
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path, ec))) return "";
  std::string name = files::AsideName(folder_, key);
  fs::rename(path, folder_ / name, ec);
  if (ec) throw std::runtime_error("cannot keep " + path.string() + " aside: " + ec.message());
  storage_backend::Persist();
  storage_backend::TellSetAside();
  return name;
}

std::string SaveStore::FloatText(float value) { return Format("{}", value); }

}  // namespace kg
