// The browser entry point: mounts the persistent data folder (IndexedDB-backed) and, while the browser
// loads the stored copy of it, reads the content and makes the WebHost (context and renderer). Only once
// the saves are in does the app start, so that nothing is written before they are read; then one
// WebHost frame runs per animation frame. The content and fonts come in the page's data file.
#include <memory>

#include <emscripten/emscripten.h>

#include "main/WebHost.h"
#include "platform/WebStorage.h"

namespace {

constexpr const char* kDataFolder = "/data";
constexpr const char* kConfigFolder = "/config";  // preferences: the page's local storage

std::unique_ptr<kg::WebHost> host;

EM_JS(void, kg_fatal, (const char* message), {
  var text = UTF8ToString(message);
  console.error(text);
  if (Module['onFatal']) Module['onFatal'](text);
});

// The browser discarded the page in the background and reloads it now that the player is back.
EM_JS(int, kg_page_was_discarded, (), { return document.wasDiscarded ? 1 : 0; });

void Start(bool /*storageLoaded*/) {
  if (!host) return;  // the content was refused
  kg::Engine::Config config;
  config.app.version = KEELGUARD_VERSION;
  config.app.restored = kg_page_was_discarded() != 0;
  config.dataDir = kDataFolder;
  config.configDir = kConfigFolder;
  config.seed = static_cast<uint64_t>(emscripten_get_now() * 1000.0);
  host->Start(std::move(config));
  host->Frame();  // the first frame now, not at the next animation frame
  emscripten_set_main_loop([] { host->Frame(); }, 0, false);
}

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
  kg::web_storage::Mount(kDataFolder, Start);
  // While the browser reads the stored saves: the content, the WebGL context and the renderer.
  try {
    host = std::make_unique<kg::WebHost>(kg::Content::Load(kg::Content::DefaultFolder()));
  } catch (const kg::ContentError& e) {
    kg_fatal((std::string("error: ") + e.what()).c_str());
  }
  return 0;
}
