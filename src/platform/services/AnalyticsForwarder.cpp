/*
 * Stamps each event with its context (install, session, times, version, content) and hands it to
 * the outbox, which does the waiting and sending. The install id lives in the preferences, the
 * session only in memory. Problems the outbox gathers are logged on the caller's thread, at the
 * next Send or Flush or at destruction.
 */
#include "platform/services/AnalyticsForwarder.h"

#include <sys/random.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

#include "platform/data/JsonValue.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/stores/Preferences.h"

namespace kg {

namespace {

int64_t SystemUtcMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

using Bits = std::array<uint32_t, 4>;

Bits RandomBits() {
  Bits parts{};
  if (getentropy(parts.data(), sizeof parts) != 0) {
    std::random_device device;  // the system's source too, should the call be refused
    for (uint32_t& part : parts) part = device();
  }
  return parts;
}

// Each part is padded to eight digits, so the id has 32 characters whatever the values: 0x2a
// becomes "0000002a".
std::string HexOf(const Bits& parts) {
  std::string id;
  for (uint32_t part : parts) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", part);
    id += text;
  }
  return id;
}

}  // namespace

std::string RandomId() { return HexOf(RandomBits()); }

AnalyticsForwarder::AnalyticsForwarder(const ForwardSettings& settings, Preferences& preferences, const Clock& clock,
                                       Log& log, UtcClock utc)
    : settings_(settings),
      preferences_(preferences),
      clock_(clock),
      log_(log),
      utc_(utc ? std::move(utc) : UtcClock(SystemUtcMs)),
      outbox_(settings) {}

AnalyticsForwarder::~AnalyticsForwarder() {
  // Closing first lets the problems of the last sending attempt reach the log below.
  outbox_.Close();
  LogProblems();
}

void AnalyticsForwarder::Clear() { outbox_.Clear(); }

std::string AnalyticsForwarder::Install() const {
  Bits parts{};
  for (size_t i = 0; i < parts.size(); ++i) {
    // One missing part voids the whole id, and Send then makes a new one.
    if (!preferences_.HasKey(kInstallPreferences[i])) return {};
    parts[i] = static_cast<uint32_t>(preferences_.GetInt(kInstallPreferences[i]));
  }
  return HexOf(parts);
}

std::string AnalyticsForwarder::MakeInstall() {
  Bits parts = RandomBits();
  // The preferences hold ints, and the casts keep the bits: 0xffffffff is stored as -1 and Install
  // reads it back as ffffffff.
  for (size_t i = 0; i < parts.size(); ++i) preferences_.SetInt(kInstallPreferences[i], static_cast<int>(parts[i]));
  preferences_.Save();
  return HexOf(parts);
}

void AnalyticsForwarder::Send(const std::string& name, const AnalyticsParams& params, bool flush) {
  LogProblems();
  int64_t now = utc_();
  // The gap counts from the previous event, not from the session's start: exactly 1,800,000 ms of
  // silence begins a new session, one millisecond less does not.
  if (session_.empty() || now - lastEventMs_ >= kSessionGapMs) session_ = RandomId();
  lastEventMs_ = now;
  std::string install = Install();
  if (install.empty()) install = MakeInstall();
  json::Json event = AnalyticsSink::Record(name, params, flush);
  event["install"] = install;
  event["session"] = session_;
  event["utc_ms"] = now;
  // A negative game time counts as 0; 12.34567 becomes 12.346.
  event["game_time"] = std::round(std::max(0.0, clock_.time) * 1000) / 1000;  // to the millisecond
  event["version"] = settings_.version;
  event["content"] = settings_.content;
  outbox_.Add(std::move(event), flush);
}

void AnalyticsForwarder::Flush() {
  outbox_.Flush();
  LogProblems();
}

void AnalyticsForwarder::LogProblems() {
  for (const std::string& line : outbox_.TakeProblems()) log_.Error(line);
}

}  // namespace kg
