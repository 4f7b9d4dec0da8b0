// The browser's journal of the data folder (FilesWeb.cpp writes it): every file of the folder, whole,
// as one JSON object of texts by file name, kept in the page's local storage until the database has the
// change; a start that finds one puts it back before anything reads the folder. This file reads a
// journal back and puts it into the folder; it runs in every build, so that tests and the fuzzers read
// journals as the page does.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kg::journal {

using Files = std::vector<std::pair<std::string, std::string>>;  // file name, text

// The files a journal's text holds, in its order; nothing, with the reason in `why`, for anything
// else: text that is not JSON, a value that is no object of texts, no file at all (a journal always
// holds the folder's files), a name that is no plain file name of the folder ("a/b", "..", ".hidden")
// or a name given twice.
std::optional<Files> Read(std::string_view text, std::string* why = nullptr);

enum class Restored { restored, setAside };

// Puts the journal `text` into `folder`: the folder's files become the journal's, and a file the
// journal replaces with other text is kept as its "NAME.prev" when the journal brings none, so that
// the copy the folder had stays the one to fall back on should the journal's be damaged; folders in
// the folder, and what was kept aside there ("NAME.unreadable-N"), stay as they are. A damaged journal
// changes nothing but is kept aside as the file "journal.unreadable-N" (setAside, with the reason in
// `why`). Throws std::runtime_error when a file cannot be written.
Restored Restore(const std::filesystem::path& folder, const std::string& text, std::string* why = nullptr);

}  // namespace kg::journal
