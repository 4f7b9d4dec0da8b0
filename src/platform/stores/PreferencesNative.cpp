// The native preferences backend: the JSON text is the file CONFIG/preferences.json, replaced atomically.
#include "platform/stores/Files.h"
#include "platform/stores/Preferences.h"

namespace kg::preferences_backend {

std::optional<std::string> Read(const std::filesystem::path& file) { return files::ReadText(file); }

void Write(const std::filesystem::path& file, const std::string& text) { files::WriteAtomic(file, text); }

}  // namespace kg::preferences_backend
