// The browser storage backend: the data folder is an IndexedDB-backed file system (IDBFS) that lives in
// memory and is copied to the database by a sync. Persist starts one; while one runs, further calls
// ask for one more afterwards, so the last change always reaches the database. Until the web host has
// loaded the stored copy (Module.kgStorageReady), Persist does nothing: syncing the still-empty folder
// would wipe what is stored.
#include <emscripten/emscripten.h>

#include "platform/Files.h"

namespace {

EM_JS(void, kg_persist, (), {
  if (!Module['kgStorageReady']) return;
  var sync = Module['kgSync'] || (Module['kgSync'] = {busy: false, again: false});
  if (sync.busy) {
    sync.again = true;
    return;
  }
  sync.busy = true;
  FS.syncfs(false, function(error) {
    sync.busy = false;
    if (error) console.error('keelguard: saving to the browser storage failed: ' + error);
    if (sync.again) {
      sync.again = false;
      _kg_persist_again();
    }
  });
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void kg_persist_again() { kg_persist(); }

namespace kg::storage_backend {

void Persist() { kg_persist(); }

}  // namespace kg::storage_backend
