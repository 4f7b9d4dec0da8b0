#include "platform/services/Analytics.h"

#include <cstdio>
#include <filesystem>

#include "platform/data/JsonValue.h"
#include "platform/engine/Engine.h"

namespace kg {

void AnalyticsSink::OpenFile(const std::string& path) {
  if (file_) std::fclose(file_);
  std::error_code ec;
  if (!path.empty()) std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  file_ = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
  if (!path.empty() && !file_) Debug::LogError("analytics: cannot open " + path + "; events are not written");
}

AnalyticsSink::~AnalyticsSink() {
  if (file_) std::fclose(file_);
}

std::string AnalyticsSink::Line(const std::string& name, const AnalyticsParams& params, bool flush) {
  json::Json json;
  json["event"] = name;
  json["params"] = json::Json::object();
  for (auto& [key, value] : params) json["params"][key] = value;
  json["flush"] = flush;
  return json.dump();
}

void AnalyticsSink::Send(const std::string& name, const AnalyticsParams& params, bool flush) {
  if (observer_) observer_(name, params);
  analytics_backend::Publish(name, params, flush);
  if (!file_) return;
  std::string line = Line(name, params, flush);
  std::fputs(line.c_str(), file_);
  std::fputc('\n', file_);
  if (flush) std::fflush(file_);
}

void AnalyticsManager::CustomEvent(const std::string& eventName, const AnalyticsParams& parameters,
                                   bool bSendEventsBuffer) {
  try {
    Engine::Current().analytics().Send(eventName, parameters, bSendEventsBuffer);
  } catch (...) {
    // Analytics must never disturb the game.
  }
}

}  // namespace kg
