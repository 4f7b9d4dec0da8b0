// The browser entry point: mounts the persistent data folder (IndexedDB-backed) and runs the WebHost's
// main loop. The host spreads the start over short tasks (content, context, renderer) and boots the
// app only once the browser has loaded the stored saves, so that nothing is written before they are
// read. The content and fonts come in the page's data file.
#include <emscripten/emscripten.h>

#include <memory>

#include "main/WebHost.h"
#include "platform/stores/WebStorage.h"

namespace {

constexpr const char* kDataFolder = "/data";
constexpr const char* kConfigFolder = "/config";  // preferences: the page's local storage

std::unique_ptr<kg::WebHost> host;

// The browser discarded the page in the background and reloads it now that the player is back. Quoted:
// the minifier knows no such property and would rename it.
EM_JS(int, kg_page_was_discarded, (), { return document['wasDiscarded'] ? 1 : 0; });

}  // namespace

extern "C" {

// For the page's tests and tools; the text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* kg_inspect(const char* what) {
  static std::string answer;
  answer = host ? host->Inspect(what) : "null";
  return answer.c_str();
}

}  // extern "C"

int main() {
  kg::Engine::Config config;
  config.app.version = KEELGUARD_VERSION;
  config.app.restored = kg_page_was_discarded() != 0;
  config.dataDir = kDataFolder;
  config.configDir = kConfigFolder;
  config.seed = static_cast<uint64_t>(emscripten_get_now() * 1000.0);
  host = std::make_unique<kg::WebHost>(std::move(config));
  kg::web_storage::Mount(kDataFolder, [](bool /*loaded*/) { host->StorageLoaded(); });
  host->Run();
  return 0;
}
