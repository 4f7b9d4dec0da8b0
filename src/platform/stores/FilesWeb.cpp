// The browser storage backend. The data folder is an IndexedDB-backed file system (IDBFS): it lives in
// memory and a sync copies it to the database. A sync is asynchronous and a page that closes may end
// before it has finished, so every change is first written, whole and synchronously, to a journal in
// the page's local storage (the folder holds a few small files); a finished sync clears the journal,
// and a page that finds one at start puts it back before anything reads the folder (Journal.h).
//
// Damaged storage never stops the start nor costs the stored copy: a journal that cannot be read, and
// an entry of the database that the file system cannot load (a key outside the folder, no file), are
// kept aside as files in the folder ("journal.unreadable-N", "database-entry.unreadable-N"), with an
// error line, and the page tells the player once that damaged saved data was set aside, as it does
// for anything the save store keeps aside.
//
// Persist starts a sync; while one runs, further calls ask for one more afterwards, so the last change
// always reaches the database. Until Mount has loaded the stored copy, Persist does nothing: syncing the
// still-empty folder would wipe what is stored. A failed sync (the site's storage cleared while the page
// runs) keeps the journal and is tried again with a new database; the page hears of it once
// (Module.onStorageProblem), whether that brought the progress back or not.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/data/Format.h"
#include "platform/stores/Files.h"
#include "platform/stores/Journal.h"
#include "platform/stores/WebStorage.h"

namespace {

void (*whenMounted)(bool) = nullptr;
std::string mountedFolder;

// Returns a malloc'ed copy of the local storage item, or null when there is none (or no storage).
// clang-format off
EM_JS(char*, kg_local_get, (const char* key), {
  var text = null;
  try {
    text = window.localStorage.getItem(UTF8ToString(key));
  } catch (e) {
  }
  if (text === null) return 0;
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
// clang-format on

// An error line of the storage, which speaks before the game's engine (and its log) exists.
// clang-format off
EM_JS(void, kg_storage_error, (const char* line), { console.error(UTF8ToString(line)); });
// clang-format on

// clang-format off
EM_JS(void, kg_tell_set_aside, (), {
  if (Module['kgToldSetAside']) return;
  Module['kgToldSetAside'] = true;
  if (Module['onStorageProblem'])
    Module['onStorageProblem']('Some saved game data was damaged and has been set aside. The game goes on from your last good save.');
});
// clang-format on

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
  // Entries that the file system cannot load would fail every load: each is taken out of the
  // database and described as text, for the folder to keep once it is loaded. An entry is loadable
  // when its key names a file or folder of the folder (below a folder entry) and its value is one.
  function setAsideForeign(then) {
    IDBFS.getDB(folder, function(error, db) {
      var aside = [];
      if (error) return then(aside);  // the load itself tells what is wrong
      var folders = {};
      folders[folder] = true;
      var describe = function(key, value) {
        try {
          return JSON.stringify({'key': String(key), 'value': value}, function(name, v) {
            return ArrayBuffer.isView(v) ? new TextDecoder().decode(v) : v;
          });
        } catch (e) {
          return String(key) + ': ' + String(value);
        }
      };
      try {
        var tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        // Keys come in order, so a folder's entry comes before the entries in it.
        tx.objectStore(IDBFS.DB_STORE_NAME).openCursor().onsuccess = function(e) {
          var cursor = e.target.result;
          if (!cursor) return;
          var key = cursor.key, value = cursor.value, usable = false;
          if (typeof key === 'string' && value && value['timestamp'] instanceof Date && typeof value['mode'] === 'number') {
            var cut = key.lastIndexOf('/'), name = key.slice(cut + 1);
            if (folders[key.slice(0, cut)] && name !== "" && name !== '.' && name !== '..') {
              if (FS.isDir(value['mode'])) usable = folders[key] = true;
              else if (FS.isFile(value['mode'])) usable = ArrayBuffer.isView(value['contents']) || typeof value['contents'] === 'string';
            }
          }
          if (!usable) {
            aside.push(describe(key, value));
            cursor['delete']();
          }
          cursor['continue']();
        };
        tx.oncomplete = tx.onabort = function() { then(aside); };
      } catch (e) {
        then(aside);
      }
    });
  }
  function load() {
    setAsideForeign(function(aside) { syncIn(aside); });
  }
  function syncIn(aside) {
    FS.syncfs(true, function(error) {
      if (error) {
        console.error('keelguard: the stored progress cannot be read (' + error + '); this session is not saved');
        _kg_mounted(0);
        return;
      }
      Module['kgStore'] = {folder: folder, journal: journal, busy: false, changes: 0};
      // The last page may have closed before its sync finished: its journal is the newer copy.
      var changed = _kg_restore_journal() !== 0;
      aside.forEach(function(text) {
        ccall('kg_keep_entry_aside', null, ['string'], [text]);
        changed = true;
      });
      // The folder's files, by quoted names: the minifier renames the file system's own methods.
      if (Module['onStorageLoaded'])
        Module['onStorageLoaded']({
          'exists': function(path) { return FS.analyzePath(path).exists; },
          'writeFile': function(path, text) { FS.writeFile(path, text); }
        }, folder);
      if (changed) _kg_persist_again();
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

// Puts the journal back, if there is one: 0 none, 1 put back, 2 damaged and kept aside instead.
EMSCRIPTEN_KEEPALIVE int kg_restore_journal() {
  const std::string key = "keelguard:journal:" + mountedFolder;
  std::optional<std::string> text = kg::web_storage::LocalItem(key);
  if (!text) return 0;
  std::string why;
  try {
    if (kg::journal::Restore(mountedFolder, *text, &why) == kg::journal::Restored::restored) return 1;
  } catch (const std::exception& e) {
    why = e.what();
  }
  kg_storage_error(kg::Format("storage: the journal of unsaved changes (\"{}\") could not be read ({}); kept it aside "
                              "in the data folder and went on with the stored copy",
                              key, why)
                       .c_str());
  kg::storage_backend::TellSetAside();
  return 2;
}

// Keeps an entry the database could not load, described as `text`, as a file of the folder.
EMSCRIPTEN_KEEPALIVE void kg_keep_entry_aside(const char* text) {
  std::string name = kg::files::AsideName(mountedFolder, "database-entry");
  try {
    kg::files::WriteAtomic(std::filesystem::path(mountedFolder) / name, text);
    kg_storage_error(
        kg::Format("storage: an entry of the saves' database could not be read; kept it as \"{}\"", name).c_str());
  } catch (const std::exception& e) {
    kg_storage_error(
        kg::Format("storage: an entry of the saves' database could not be read nor kept ({})", e.what()).c_str());
  }
  kg::storage_backend::TellSetAside();
}
}

namespace kg {

void storage_backend::Persist() { kg_persist(); }

void storage_backend::TellSetAside() { kg_tell_set_aside(); }

std::optional<std::string> web_storage::LocalItem(const std::string& key) {
  std::unique_ptr<char, decltype(&std::free)> text(kg_local_get(key.c_str()), &std::free);
  if (!text) return std::nullopt;
  return std::string(text.get());
}

void storage_backend::KeepCopy(const std::filesystem::path&, const std::filesystem::path& copy,
                               const std::string& text) {
  files::WriteAtomic(copy, text);
}

void web_storage::Mount(const char* folder, void (*ready)(bool loaded)) {
  whenMounted = ready;
  mountedFolder = folder;
  kg_mount(folder);
}

}  // namespace kg
