// The browser build's storage, for the web host and the browser backends. Mount waits until no other
// tab of the game holds the saves (the page hears of the wait through Module.onOtherTab), then makes
// `folder` an IndexedDB-backed folder, asks the browser to keep it (persistent storage), loads the
// stored copy into it and calls `ready` (false when the browser could not give it: the session then
// runs unsaved). From then on every save store change is synced (storage_backend::Persist). A host page
// that brings saves along (or a test) may put them into the folder in Module.onStorageLoaded(files,
// folder), where `files` has exists(path) and writeFile(path, text).
#pragma once

#include <optional>
#include <string>

namespace kg::web_storage {
void Mount(const char* folder, void (*ready)(bool loaded));
// The page's local storage item `key`; nothing when there is none or the browser refuses local storage.
std::optional<std::string> LocalItem(const std::string& key);
}  // namespace kg::web_storage
