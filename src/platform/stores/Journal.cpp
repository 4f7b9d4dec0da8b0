/*
 * Turns a journal text, one JSON object of file names and contents, back into the files of a
 * folder. Restore has Read check the whole text before it touches the folder, so a damaged journal
 * only adds itself there under an aside name. A good one first removes the files it does not name,
 * then writes its own.
 */
#include "platform/stores/Journal.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "platform/data/Json.h"
#include "platform/stores/Files.h"

namespace kg::journal {

namespace fs = std::filesystem;

namespace {

// A name the save store could have written: one file directly in the folder, short enough for any
// file system with the temporary name made beside it.
bool IsPlainName(const std::string& name) {
  // The length 3 is given because the set of refused characters ends in a zero byte, which would
  // otherwise be cut off.
  return !name.empty() && name.size() <= 200 && name[0] != '.' &&
         name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// What was kept aside ("NAME.unreadable-N"): only the player's progress reset removes it.
bool IsKeptAside(const std::string& name) {
  // The marker is 12 characters long: in "journal.unreadable-3" it starts at 7, so the digits
  // start at 19, and at least one must be there.
  const size_t at = name.rfind(".unreadable-");
  return at != std::string::npos && at + 12 < name.size() &&
         name.find_first_not_of("0123456789", at + 12) == std::string::npos;
}

}  // namespace

std::optional<Files> Read(std::string_view text, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<Files> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  std::string notJson;
  std::vector<std::string> repeated;
  std::optional<json::Json> parsed = json::Parse(text, &notJson, &repeated);
  if (!parsed) return fail(notJson);
  if (!parsed->is_object()) return fail("is " + json::Excerpt(*parsed) + ", not an object of texts");
  // An empty object is refused, or Restore would remove the folder's files and write none.
  if (parsed->empty()) return fail("holds no file");
  if (!repeated.empty()) return fail("names \"" + repeated[0] + "\" twice");
  Files files;
  for (const auto& [name, value] : parsed->items()) {
    if (!IsPlainName(name)) return fail(json::Json(name).dump() + " is no file name of the folder");
    if (!value.is_string()) return fail(json::Json(name).dump() + " holds " + json::Excerpt(value) + ", not a text");
    files.emplace_back(name, value.text());
  }
  return files;
}

Restored Restore(const fs::path& folder, const std::string& text, std::string* why) {
  std::optional<Files> files = Read(text, why);
  if (!files) {
    files::WriteAtomic(folder / files::AsideName(folder, "journal"), text);
    return Restored::setAside;
  }
  std::set<std::string> names;
  for (const auto& file : *files) names.insert(file.first);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(ec) && !names.count(name) && !IsKeptAside(name)) fs::remove(entry.path(), ec);
  }
  for (const auto& [name, content] : *files) {
    const fs::path path = folder / name;
    // When the journal brings no ".prev" for a file, the stored content about to be replaced
    // becomes it, and is written before the file itself is overwritten. A ".prev" file gets no
    // ".prev" of its own.
    const bool bringsPrevious = names.count(name + ".prev") != 0 || name.ends_with(".prev");
    if (!bringsPrevious) {
      std::optional<std::string> had;
      try {
        had = files::ReadText(path);
      } catch (const std::runtime_error&) {  // nothing readable to fall back on
      }
      if (had && !had->empty() && *had != content) files::WriteAtomic(folder / (name + ".prev"), *had);
    }
    files::WriteAtomic(path, content);
  }
  return Restored::restored;
}

}  // namespace kg::journal
