// The analytics forwarder: while the player shares stats (the settings' SHARE STATS switch, which the
// sink holds: Analytics.h), each event the game sends goes to the device's outbox with
// the context the collector needs beside the event's own parameters: the install (a random id kept in
// the preferences), the session (new at each start of the app and after 30 minutes without an event),
// the device's UTC time, the game time, the app version and the hash of the content. The outbox
// numbers the events, keeps them on the device until the collector has them and sends them in batches:
// the backend chosen at build time (AnalyticsNative.cpp: a queue file and a sending thread;
// AnalyticsWeb.cpp: the page's script, web/analytics.js). Ids come from the system's random source,
// never from the engine's seeded generator, so that a seeded run plays the same with or without it.
// Runs on the main thread; nothing here waits for the network or the disk.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/Analytics.h"

namespace kg {

class Preferences;
struct Clock;
class Log;

// The install id's four 32-bit parts in the preferences: written when the player first shares stats,
// they survive the progress reset.
inline constexpr std::array<const char*, 4> kInstallPreferences{"install_id_0", "install_id_1", "install_id_2",
                                                                "install_id_3"};

struct ForwardSettings {
  std::string collector;            // native: "http://HOST:PORT"; the browser's page has its own setting
  std::filesystem::path queueFile;  // native: where the waiting events are kept
  std::string version;              // the app's version text
  std::string content;              // the content's hash
};

// Where numbered events wait and leave from: one per forwarder, the backend chosen at build time.
class AnalyticsOutbox {
 public:
  explicit AnalyticsOutbox(const ForwardSettings& settings);
  ~AnalyticsOutbox();  // closes it
  AnalyticsOutbox(const AnalyticsOutbox&) = delete;
  AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

  // `event`: a JSON object, without its number; `flush` sends what waits at once.
  void Add(json::Json event, bool flush);
  void Flush();  // the app leaves the foreground: send what waits now
  void Clear();  // the player stopped sharing: nothing that waits is sent
  // The app ends. Natively what waits is tried once more (a short, bounded wait) and stays in the queue
  // file; nothing is taken afterwards.
  void Close();
  // Lines for the log, said once each, taken on the main thread.
  std::vector<std::string> TakeProblems();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

class AnalyticsForwarder {
 public:
  // The device's UTC time in milliseconds; tests pass their own clock.
  using UtcClock = std::function<int64_t()>;
  static constexpr int64_t kSessionGapMs = int64_t{30} * 60 * 1000;

  AnalyticsForwarder(const ForwardSettings& settings, Preferences& preferences, const Clock& clock, Log& log,
                     UtcClock utc = {});
  ~AnalyticsForwarder();

  void Send(const std::string& name, const AnalyticsParams& params, bool flush);
  void Flush();
  void Clear();  // the player stopped sharing

  // The context of the next event, for tests and the docs' examples.
  const std::string& Session() const { return session_; }
  std::string Install() const;

 private:
  std::string MakeInstall();
  void LogProblems();

  ForwardSettings settings_;
  Preferences& preferences_;
  const Clock& clock_;
  Log& log_;
  UtcClock utc_;
  std::string session_;
  int64_t lastEventMs_ = 0;
  AnalyticsOutbox outbox_;
};

// 128 bits from the system's random source, as 32 lowercase hex characters.
std::string RandomId();

}  // namespace kg
