// The browser build's persistent data folder, for the web host only: Mount waits until no other tab of
// the game holds the saves (the page hears of the wait through Module.onOtherTab), then makes `folder`
// an IndexedDB-backed folder, asks the browser to keep it (persistent storage), loads the stored copy
// into it and calls `ready` (false when the browser could not give it: the session then runs unsaved).
// From then on every save store change is synced (storage_backend::Persist). A host page that brings
// saves along (or a test) may put them into the folder in Module.onStorageLoaded(files, folder), where
// `files` has exists(path) and writeFile(path, text).
#pragma once

namespace kg::web_storage {
void Mount(const char* folder, void (*ready)(bool loaded));
}
