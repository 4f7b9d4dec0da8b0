// The browser storage backend. The data folder is an IndexedDB-backed file system (IDBFS): it lives in
// memory and a sync copies it to the database. A sync is asynchronous and a page that closes may end
// before it has finished, so every change is first written, whole and synchronously, to a journal in
// the page's local storage (the folder holds a few small files); a finished sync clears the journal,
// and a page that finds one at start puts it back before anything reads the folder.
//
// Persist starts a sync; while one runs, further calls ask for one more afterwards, so the last change
// always reaches the database. Until Mount has loaded the stored copy, Persist does nothing: syncing the
// still-empty folder would wipe what is stored. A failed sync (the site's storage cleared while the page
// runs) keeps the journal and is tried again with a new database; the page hears of it once
// (Module.onStorageProblem), whether that brought the progress back or not.
#include <emscripten/emscripten.h>

#include "platform/stores/Files.h"
#include "platform/stores/WebStorage.h"

namespace {

void (*whenMounted)(bool) = nullptr;

// clang-format off
EM_JS(void, kg_persist, (), {
  var store = Module['kgStore'];
  if (!store) return;
  var files = {};
  FS.readdir(store.folder).forEach(function(name) {
    var path = store.folder + '/' + name;
    if (name !== '.' && name !== '..' && FS.isFile(FS.stat(path).mode)) files[name] = FS.readFile(path, {encoding: 'utf8'});
  });
  try {
    window.localStorage.setItem(store.journal, JSON.stringify(files));
  } catch (e) {
  }
  store.changes++;
  if (store.busy) return;
  store.busy = true;
  var changes = store.changes;
  FS.syncfs(false, function(error) {
    store.busy = false;
    var tell = function(text) {
      if (store.told) return;
      store.told = true;
      // Double quotes for the empty text: the preprocessor reads this code too, and warns at two single ones.
      console.warn('keelguard: ' + text + (error ? ' (' + error + ')' : ""));
      if (Module['onStorageProblem']) Module['onStorageProblem'](text);
    };
    if (error) {
      // The database may have gone away under the page (the site's storage cleared): the next sync
      // opens a new one and writes the whole folder again. It is tried once at once; while it fails,
      // the journal stays as the copy that the next start puts back.
      delete IDBFS.dbs[store.folder];
      if (!store.failed) {
        store.failed = true;
        store.changes++;
      } else {
        tell("Progress cannot be saved in this browser's storage now; this tab keeps a copy and tries again at each save.");
      }
    } else {
      if (store.failed) tell("This browser's storage was cleared while the game ran; the progress is saved again.");
      store.failed = false;
      if (changes === store.changes) try { window.localStorage.removeItem(store.journal); } catch (e) {}
    }
    if (changes !== store.changes) _kg_persist_again();
  });
});
// clang-format on

// clang-format off
EM_JS(void, kg_mount, (const char* folderText), {
  var folder = UTF8ToString(folderText);
  var journal = 'keelguard:journal:' + folder;
  function mount() {
    if (navigator['storage'] && navigator['storage']['persist']) navigator['storage']['persist']().catch(function() {});
    try {
      FS.mkdir(folder);
      FS.mount(IDBFS, {}, folder);
    } catch (e) {
      console.error('keelguard: the browser storage cannot be mounted (' + e + '); this session is not saved');
      _kg_mounted(0);
      return;
    }
    // The page may have opened the folder's database already, while the downloads ran: the file
    // system takes that connection over if it is the one it would open itself.
    var take = function(db) {
      if (db && db.version === IDBFS.DB_VERSION && db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)) {
        if (!IDBFS.dbs[folder]) IDBFS.dbs[folder] = db;
      } else if (db) {
        db.close();
      }
      load();
    };
    (Module['kgDatabase'] || Promise.resolve(null)).then(take, function() { take(null); });
  }
  function load() {
    FS.syncfs(true, function(error) {
      if (error) {
        console.error('keelguard: the stored progress cannot be read (' + error + '); this session is not saved');
        _kg_mounted(0);
        return;
      }
      Module['kgStore'] = {folder: folder, journal: journal, busy: false, changes: 0};
      var pending = null;
      try {
        pending = JSON.parse(window.localStorage.getItem(journal) || 'null');
      } catch (e) {
      }
      if (pending) {
        // The last page closed before its sync finished: the journal is the newer copy.
        FS.readdir(folder).forEach(function(name) {
          if (name !== '.' && name !== '..' && !(name in pending)) FS.unlink(folder + '/' + name);
        });
        for (var name in pending) FS.writeFile(folder + '/' + name, pending[name]);
      }
      // The folder's files, by quoted names: the minifier renames the file system's own methods.
      if (Module['onStorageLoaded'])
        Module['onStorageLoaded']({
          'exists': function(path) { return FS.analyzePath(path).exists; },
          'writeFile': function(path, text) { FS.writeFile(path, text); }
        }, folder);
      if (pending) _kg_persist_again();
      _kg_mounted(1);
    });
  }
  // One tab of the game at a time reads and writes the saves, holding a lock for its life: a second
  // one tells the page so (Module.onOtherTab(true)), reads and writes nothing, and goes on once the
  // first has closed (onOtherTab(false)), with what that one saved. Browsers without locks (and plain
  // http, which has none) play in every tab.
  var locks = navigator['locks'];
  if (!locks) return mount();
  var lockName = 'keelguard:' + folder;
  var hold = function() {
    mount();
    return new Promise(function() {});
  };
  locks['request'](lockName, {'ifAvailable': true}, function(lock) {
    if (lock) return hold();
    if (Module['onOtherTab']) Module['onOtherTab'](true);
    locks['request'](lockName, function() {
      if (Module['onOtherTab']) Module['onOtherTab'](false);
      return hold();
    });
  });
});
// clang-format on

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void kg_persist_again() { kg_persist(); }
EMSCRIPTEN_KEEPALIVE void kg_mounted(int loaded) {
  if (whenMounted) whenMounted(loaded != 0);
}
}

namespace kg {

void storage_backend::Persist() { kg_persist(); }

void storage_backend::KeepCopy(const std::filesystem::path&, const std::filesystem::path& copy,
                               const std::string& text) {
  files::WriteAtomic(copy, text);
}

void web_storage::Mount(const char* folder, void (*ready)(bool loaded)) {
  whenMounted = ready;
  kg_mount(folder);
}

}  // namespace kg
