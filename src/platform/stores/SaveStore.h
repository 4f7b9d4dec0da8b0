// The save store: a persistent key-value store of text and float values, one file per key inside the
// app's persistent data folder, named exactly as the key. Every write is atomic and keeps the value it
// replaces beside it ("KEY.prev"), so a damaged value can fall back to the last good one.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace kg {

struct KeyNotFound : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SaveStore {
 public:
  explicit SaveStore(std::filesystem::path folder = {}) : folder_(std::move(folder)) {}
  const std::filesystem::path& Folder() const { return folder_; }
  void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }

  // A regular file holds the key.
  bool KeyExists(const std::string& key) const;
  // Throws KeyNotFound when the key is missing, std::runtime_error when what is there cannot be read
  // (not a regular file, unreadable, larger than files::kMaxTextBytes).
  std::string Load(const std::string& key) const;
  // Throws KeyNotFound when missing, std::runtime_error when the text is not a number.
  float LoadFloat(const std::string& key) const;
  // Throws std::runtime_error when the write fails (the old value then stays), or when `text` is
  // larger than files::kMaxTextBytes, which Load would refuse. A value that cannot be read is kept
  // aside (with an error line) before it is replaced, and so is a folder where its previous copy belongs.
  void Save(const std::string& key, const std::string& text);
  // Throws std::invalid_argument for a value that is not finite: the store never holds one.
  void Save(const std::string& key, float value);

  // The last non-empty value that a write of `key` replaced, if any; throws as Load does.
  std::optional<std::string> LoadPrevious(const std::string& key) const;
  // Keeps what stands at `key` (whatever it is: a link is moved as a link) under a new name beside it
  // ("KEY.unreadable-N") so that nothing overwrites it; returns that name, or "" when nothing is there.
  std::string KeepAside(const std::string& key) const;

  // Shortest text that reads back as the same 32-bit float.
  static std::string FloatText(float value);

 private:
  std::filesystem::path PathOf(const std::string& key) const;
  // Keeps `old`, the value a write of `key` replaces and the file holds now, as "KEY.prev".
  void KeepPrevious(const std::string& key, const std::string& old);
  std::filesystem::path folder_;
  bool toldWithoutPrevious_ = false;  // a save without the previous copy says so once
};

}  // namespace kg
