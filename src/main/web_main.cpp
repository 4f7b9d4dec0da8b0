// The browser entry point: mounts the persistent data folder (IndexedDB-backed), loads the stored copy
// of it, and only then starts the app, so that nothing is written before the saves are read; then runs
// one WebHost frame per animation frame. The content and fonts come in the page's data file.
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

void Start(bool /*storageLoaded*/) {
  kg::Content content;
  try {
    content = kg::Content::Load(kg::Content::DefaultFolder());
  } catch (const kg::ContentError& e) {
    kg_fatal((std::string("error: ") + e.what()).c_str());
    return;
  }
  kg::Engine::Config config;
  config.app.version = KEELGUARD_VERSION;
  config.dataDir = kDataFolder;
  config.configDir = kConfigFolder;
  config.seed = static_cast<uint64_t>(emscripten_get_now() * 1000.0);
  host = std::make_unique<kg::WebHost>(std::move(content), std::move(config));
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
  return 0;
}
