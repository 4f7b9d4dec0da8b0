/*
 * Gives a new log its standard error sink and passes Debug calls to the current engine's log.
 */
#include "platform/engine/Log.h"

#include <cstdio>

#include "platform/engine/Engine.h"

namespace kg {

Log::Log()
    : sink_([](bool isError, std::string_view line) {
        // A string_view need not end in a null byte, so its length bounds the print.
        std::fprintf(stderr, "%s%.*s\n", isError ? "error: " : "", static_cast<int>(line.size()), line.data());
      }) {}

namespace Debug {
void Log(std::string_view line) { Engine::Current().log().Write(line); }
void LogError(std::string_view line) { Engine::Current().log().Error(line); }
}  // namespace Debug

}  // namespace kg
