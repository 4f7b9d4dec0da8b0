/*
 * Fans each named event out to up to three takers: an observer, a local file that gets one JSON
 * line per event, and a forwarder that gets it only while the player shares stats. The game enters
 * through the static call at the end, which finds the running engine's sink and swallows any
 * exception. File and forwarder are independent, so either can be absent.
 */
#include "platform/services/Analytics.h"

#include <cstdio>
#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/services/AnalyticsForwarder.h"
#include "platform/stores/Preferences.h"

namespace kg {

AnalyticsSink::AnalyticsSink(Preferences& preferences) : preferences_(preferences) {}

AnalyticsSink::~AnalyticsSink() {
  Close();
  if (file_) std::fclose(file_);
}

void AnalyticsSink::OpenFile(const std::string& path) {
  if (file_) std::fclose(file_);
  std::error_code ec;
  // The error code keeps this from throwing: a bare file name has an empty parent, and what counts
  // is whether fopen succeeds.
  if (!path.empty()) std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  file_ = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
  path_ = path;
  if (!path.empty() && !file_) Debug::LogError("analytics: cannot open " + path + "; events are not written");
}

void AnalyticsSink::Forward(const ForwardSettings& settings, const Clock& clock, Log& log) {
  // Destroyed before its successor is built: natively this joins the old sending thread, so two
  // threads never share one queue file.
  forwarder_.reset();
  forwarder_ = std::make_unique<AnalyticsForwarder>(settings, preferences_, clock, log);
}

json::Json AnalyticsSink::Record(const std::string& name, const AnalyticsParams& params, bool flush) {
  json::Json json;
  json["event"] = name;
  json["params"] = json::Json::object();
  // A name listed twice keeps its last value.
  for (auto& [key, value] : params) json["params"][key] = value;
  json["flush"] = flush;
  return json;
}

std::string AnalyticsSink::Line(const std::string& name, const AnalyticsParams& params, bool flush) {
  return Record(name, params, flush).dump();
}

void AnalyticsSink::Send(const std::string& name, const AnalyticsParams& params, bool flush) {
  if (observer_) observer_(name, params);
  if (file_) {
    std::string line = Line(name, params, flush);
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
    if (flush) std::fflush(file_);
    if (std::ferror(file_)) {  // a full disk: said once, and nothing more is tried
      Debug::LogError("analytics: cannot write " + path_ + "; events are no longer written");
      std::fclose(file_);
      file_ = nullptr;
    }
  }
  // The switch is read for each event, so a change takes effect with the next one.
  if (forwarder_ && Sharing()) forwarder_->Send(name, params, flush);
}

bool AnalyticsSink::Sharing() const { return preferences_.GetInt(kShareStatsPreference, 0) == 1; }

void AnalyticsSink::SetSharing(bool on) {
  preferences_.SetInt(kShareStatsPreference, on ? 1 : 0);
  preferences_.Save();
  // The forwarder itself stays, so switching sharing on again needs no new Forward call.
  if (!on && forwarder_) forwarder_->Clear();
}

void AnalyticsSink::Flush() {
  if (forwarder_) forwarder_->Flush();
}

void AnalyticsSink::Close() { forwarder_.reset(); }

void AnalyticsManager::CustomEvent(const std::string& eventName, const AnalyticsParams& parameters,
                                   bool bSendEventsBuffer) {
  try {
    Engine::Current().analytics().Send(eventName, parameters, bSendEventsBuffer);
  } catch (...) {
    // Analytics must never disturb the game.
  }
}

}  // namespace kg
