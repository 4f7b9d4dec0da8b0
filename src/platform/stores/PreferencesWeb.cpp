// The browser preferences backend: the JSON text lives in the page's local storage under
// "keelguard:" and the file's name. A browser that refuses local storage (private modes, settings)
// reads as empty and reports the failed write as an error line.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/stores/Preferences.h"

namespace {

// Returns a malloc'ed copy of the stored text, or null when there is none.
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

std::optional<std::string> Read(const std::filesystem::path& file) {
  std::unique_ptr<char, decltype(&std::free)> text(kg_local_get(KeyOf(file).c_str()), &std::free);
  if (!text) return std::nullopt;
  return std::string(text.get());
}

void Write(const std::filesystem::path& file, const std::string& text) {
  if (!kg_local_set(KeyOf(file).c_str(), text.c_str()))
    throw std::runtime_error("the browser refused to keep them in local storage");
}

}  // namespace kg::preferences_backend
