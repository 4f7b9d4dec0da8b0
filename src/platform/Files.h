// File access shared by the stores: whole-file reads, atomic replacement (temporary file in the same
// folder, flushed to disk, renamed over the old one), and emptying a folder without leaving it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kg::files {

namespace fs = std::filesystem;

std::optional<std::string> ReadText(const fs::path& path);
// Replaces `path` with `text` so that a crash leaves either the old or the new content.
// Creates the folder when missing. Throws std::runtime_error when the write fails.
void WriteAtomic(const fs::path& path, const std::string& text);
// Deletes every file directly in `folder`, then every sub-folder with its contents. Links are
// removed, never followed. Returns the number of entries removed.
int EmptyFolder(const fs::path& folder);
// Why `folder` must not be emptied as the app's own data folder, or "" when it may be: an empty
// path, a filesystem root, the user's home folder or a folder holding it, a link (emptying it would act on its target) or
// something that is not a folder.
std::string UnsafeToEmpty(const fs::path& folder);

}  // namespace kg::files
