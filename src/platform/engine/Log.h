// The debug log: ordinary lines and error lines. Natively ordinary lines go to standard error as they
// stand and error lines with the prefix "error: "; a host or a test can replace the sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kg {

class Log {
 public:
  using Sink = std::function<void(bool isError, std::string_view line)>;
  Log();
  void Write(std::string_view line) { sink_(false, line); }
  void Error(std::string_view line) { sink_(true, line); }
  void SetSink(Sink sink) { sink_ = std::move(sink); }

 private:
  Sink sink_;
};

// Game code logs through these.
namespace Debug {
void Log(std::string_view line);
void LogError(std::string_view line);
}  // namespace Debug

}  // namespace kg
