// The browser preferences backend: the JSON text lives in the page's local storage under
// "keelguard:" and the file's name. A browser that refuses local storage (private modes, settings)
// reads as empty and reports the failed write as an error line.
#include <emscripten/emscripten.h>

#include <stdexcept>

#include "platform/stores/Preferences.h"
#include "platform/stores/WebStorage.h"

namespace {

// clang-format off
EM_JS(int, kg_local_set, (const char* key, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

std::string KeyOf(const std::filesystem::path& file) { return "keelguard:" + file.filename().string(); }

}  // namespace

namespace kg::preferences_backend {

std::optional<std::string> Read(const std::filesystem::path& file) { return web_storage::LocalItem(KeyOf(file)); }

void Write(const std::filesystem::path& file, const std::string& text) {
  if (!kg_local_set(KeyOf(file).c_str(), text.c_str()))
    throw std::runtime_error("the browser refused to keep them in local storage");
}

}  // namespace kg::preferences_backend
