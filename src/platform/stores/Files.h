// File access shared by the stores and the content: whole-file reads of regular files of a bounded
// size, atomic replacement (temporary file in the same folder, flushed to disk, renamed over the old
// one), and emptying a folder without leaving it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kg::files {

namespace fs = std::filesystem;

// The files the app reads are small: a save, the preferences, a content table.
inline constexpr size_t kMaxTextBytes = size_t{1} << 20;

// The whole content of the regular file at `path`; nothing when there is none. Throws
// std::runtime_error naming the path when something else is there (a folder, a pipe, a device:
// opening one could block or never end), when it cannot be read, or when it is larger than
// `maxBytes`.
std::optional<std::string> ReadText(const fs::path& path, size_t maxBytes = kMaxTextBytes);
// Makes sure that `path` is a regular file that can be written, creating it (empty) when missing, so
// that an output opened there afterwards neither waits (a pipe with no reader) nor writes into nothing
// (a device such as /dev/full). Throws std::runtime_error naming the path for anything else.
void RequireOutputFile(const fs::path& path);
// Replaces `path` with `text` so that a crash leaves either the old or the new content.
// Creates the folder when missing. Throws std::runtime_error when the write fails, including a
// flush to disk or a close that reports an error: then the old content stays.
void WriteAtomic(const fs::path& path, const std::string& text);
// The first name "NAME.unreadable-N" (N from 1) that nothing in `folder` takes, not even a link to
// nothing: where damaged data is kept aside without ever overwriting what was kept before.
std::string AsideName(const fs::path& folder, const std::string& name);
// Deletes every file directly in `folder`, then every sub-folder with its contents. Links are
// removed, never followed. Returns the number of entries removed.
int EmptyFolder(const fs::path& folder);
// Why `folder` must not be emptied as the app's own data folder, or "" when it may be: an empty
// path, a filesystem root, the user's home folder or a folder holding it, a link (emptying it would act on its target)
// or something that is not a folder.
std::string UnsafeToEmpty(const fs::path& folder);

}  // namespace kg::files

// Where the data folder lives on a file system that keeps changes in memory until told (the browser's
// IndexedDB-backed folder), Persist makes the latest changes durable; natively writes are already
// flushed and it does nothing. Called after every change to the save store's folder.
namespace kg::storage_backend {
void Persist();
// Something damaged was kept aside in the data folder: the browser's page says so to the player,
// once; natively the error line that comes with it is enough.
void TellSetAside();
// Makes `copy` hold what `path` holds now, `text`, replacing it atomically. Natively the copy is a
// second name for the file already on the disk (nothing is written or flushed again) where the file
// system allows it; otherwise, and in the browser, `text` is written.
void KeepCopy(const std::filesystem::path& path, const std::filesystem::path& copy, const std::string& text);
}  // namespace kg::storage_backend
