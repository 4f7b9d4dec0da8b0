// The native analytics outbox: a thread of its own keeps the waiting events in the queue file (in the
// data folder, replaced atomically as the stores write) and posts them to the collector with
// cpp-httplib, so that neither the disk nor the network ever holds up a frame. A batch leaves when 20
// events wait, 5 s after the oldest came in, when an event asks for it (its flush flag), when the app
// goes to the background, and once more when it ends. An answer of 200 removes the batch; 408, 429,
// 5xx or no answer keep it for a retry after a pause that doubles up to a minute (longer when the
// collector's Retry-After asks); a 422 naming one event drops that one and sends the rest again; any
// other refusal drops the batch (it would be refused again), with an error line. The collector drops
// what it has already stored, so a batch whose answer was lost is sent again safely. Trouble is said
// once, until it clears, through the main thread's log; a full disk keeps the events in memory and the
// game plays on.
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/data/Format.h"
#include "platform/data/Json.h"
#include "platform/services/AnalyticsForwarder.h"
#include "platform/services/AnalyticsQueue.h"
#include "platform/stores/Files.h"
#include "platform/stores/SaveStore.h"

namespace kg {

namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr size_t kBatchCount = 20;        // a batch leaves when this many wait...
constexpr milliseconds kBatchWait{5000};  // ...or when the oldest has waited this long
constexpr size_t kBatchMost = 100;        // events in one request
constexpr milliseconds kFirstRetry{500}, kLastRetry{60000};
constexpr milliseconds kClosingTime{2000};  // how long the end of the app waits for a last send

}  // namespace

struct AnalyticsOutbox::State {
  ForwardSettings settings;
  std::string host, path;  // the collector's "scheme://host:port" and where its events go

  std::mutex mutex;  // guards what the main thread hands over, and the problems it takes
  std::condition_variable wake;
  std::vector<std::pair<json::Json, bool>> incoming;
  bool flush = false, clear = false, closing = false;
  std::vector<std::string> problems;

  // The sending thread's own.
  AnalyticsQueue queue;
  SteadyClock::time_point waitingSince{}, retryAt{};
  milliseconds retry = kFirstRetry;
  bool unreachableSaid = false, unwritableSaid = false;
  std::thread thread;

  void Say(std::string line) {
    std::lock_guard lock(mutex);
    problems.push_back(std::move(line));
  }
  void Load();
  void Keep();
  // One request; false when the collector did not take it and the batch waits for a retry.
  bool Post(httplib::Client& client);
  void Run();
};

void AnalyticsOutbox::State::Load() {
  const std::filesystem::path& file = settings.queueFile;
  if (file.empty()) return;
  try {
    if (auto text = files::ReadText(file)) queue = AnalyticsQueue::Read(*text);
  } catch (const std::exception& e) {
    std::string kept = "it could not be kept aside";
    try {
      kept = "kept it as \"" + SaveStore(file.parent_path()).KeepAside(file.filename().string()) + "\"";
    } catch (const std::exception& aside) {
      kept = aside.what();
    }
    Say(Format("analytics: the queue file {} cannot be read ({}); {}, and the queue starts empty", file.string(),
               e.what(), kept));
  }
}

void AnalyticsOutbox::State::Keep() {
  if (settings.queueFile.empty()) return;
  try {
    files::WriteAtomic(settings.queueFile, queue.Text());
    unwritableSaid = false;
  } catch (const std::exception& e) {
    if (!unwritableSaid)
      Say(Format("analytics: the waiting events cannot be kept on disk ({}); they wait in memory while the game runs",
                 e.what()));
    unwritableSaid = true;
  }
}

bool AnalyticsOutbox::State::Post(httplib::Client& client) {
  size_t count = std::min(kBatchMost, queue.Size());
  std::string body = queue.BeginBatch(kBatchMost);
  httplib::Result answer = client.Post(path.c_str(), body, "application/json");
  int status = answer ? answer->status : 0;
  if (status >= 200 && status < 300) {
    queue.BatchDone();
    retry = kFirstRetry;
    retryAt = {};
    unreachableSaid = false;
    return true;
  }
  if (status >= 400 && status < 500 && status != 408 && status != 429) {
    // A 422 names the one event it refused: only that one goes, the others are sent again.
    auto refusal = status == 422 ? json::Parse(answer->body) : std::nullopt;
    const json::Json* index = refusal && refusal->is_object() ? refusal->Find("index") : nullptr;
    auto at = index ? json::WholeIn(*index, 0, static_cast<long long>(count) - 1) : std::nullopt;
    if (at)
      queue.BatchRefused(static_cast<size_t>(*at));
    else
      queue.BatchDone();
    Say(Format("analytics: the collector at {} refused {} (HTTP {}: {}); dropped", settings.collector,
               at ? "an event" : Format("a batch of {} events", count), status, answer->body.substr(0, 200)));
    return true;
  }
  queue.BatchFailed();
  if (!unreachableSaid)
    Say(
        Format("analytics: the collector at {} does not take events ({}); they wait on the device and are sent once "
               "it does",
               settings.collector, answer ? "HTTP " + std::to_string(status) : httplib::to_string(answer.error())));
  unreachableSaid = true;
  // A pause that doubles, or as long as the collector asks for (a flood's 429, a database's 503).
  milliseconds pause = retry;
  if (answer && answer->has_header("Retry-After")) {
    long long asked = std::atoll(answer->get_header_value("Retry-After").c_str());
    pause = std::max(pause, milliseconds(1000 * std::clamp(asked, 0LL, 60LL)));
  }
  retryAt = SteadyClock::now() + pause;
  retry = std::min(retry * 2, kLastRetry);
  return false;
}

void AnalyticsOutbox::State::Run() {
  httplib::Client client(host);
  client.set_connection_timeout(2);
  client.set_read_timeout(3);
  client.set_write_timeout(3);
  client.set_keep_alive(true);
  Load();
  bool flushing = false;
  SteadyClock::time_point deadline = SteadyClock::time_point::max();
  std::unique_lock lock(mutex);
  for (;;) {
    bool changed = false;
    if (clear) {
      queue.Clear();
      clear = flushing = false;
      changed = true;
    }
    for (auto& [event, wanted] : incoming) {
      if (queue.Empty()) waitingSince = SteadyClock::now();
      queue.Push(std::move(event));
      flushing = flushing || wanted;
      changed = true;
    }
    incoming.clear();
    flushing = flushing || std::exchange(flush, false);
    if (closing && deadline == SteadyClock::time_point::max()) deadline = SteadyClock::now() + kClosingTime;
    lock.unlock();

    if (changed) Keep();
    auto now = SteadyClock::now();
    bool due = !queue.Empty() && now >= retryAt &&
               (queue.Size() >= kBatchCount || flushing || deadline != SteadyClock::time_point::max() ||
                now - waitingSince >= kBatchWait);
    if (due && now < deadline) {
      if (Post(client)) {
        if (!queue.Empty()) waitingSince = SteadyClock::now();
        flushing = flushing && !queue.Empty();
        Keep();
      } else {
        flushing = false;
      }
      lock.lock();
      continue;
    }
    if (deadline != SteadyClock::time_point::max()) break;
    lock.lock();
    auto until = queue.Empty() ? SteadyClock::time_point::max() : std::max(retryAt, waitingSince + kBatchWait);
    auto woken = [&] { return !incoming.empty() || flush || clear || closing; };
    if (until == SteadyClock::time_point::max())
      wake.wait(lock, woken);
    else
      wake.wait_until(lock, until, woken);
  }
}

AnalyticsOutbox::AnalyticsOutbox(const ForwardSettings& settings) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.settings = settings;
  // "http://host:port/prefix": the client takes the part before the path, the events go to the path.
  size_t scheme = settings.collector.find("://");
  size_t slash = settings.collector.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  s.host = settings.collector.substr(0, slash);
  std::string prefix = slash == std::string::npos ? "" : settings.collector.substr(slash);
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  s.path = prefix + "/v1/events";
  s.thread = std::thread([&s] {
    try {
      s.Run();
    } catch (const std::exception& e) {
      s.Say(std::string("analytics: forwarding stopped: ") + e.what());
    }
  });
}

AnalyticsOutbox::~AnalyticsOutbox() { Close(); }

void AnalyticsOutbox::Add(json::Json event, bool flush) {
  {
    std::lock_guard lock(state_->mutex);
    if (state_->closing) return;
    state_->incoming.emplace_back(std::move(event), flush);
  }
  state_->wake.notify_one();
}

void AnalyticsOutbox::Flush() {
  {
    std::lock_guard lock(state_->mutex);
    state_->flush = true;
  }
  state_->wake.notify_one();
}

void AnalyticsOutbox::Clear() {
  {
    std::lock_guard lock(state_->mutex);
    state_->incoming.clear();
    state_->clear = true;
  }
  state_->wake.notify_one();
}

void AnalyticsOutbox::Close() {
  if (!state_->thread.joinable()) return;
  {
    std::lock_guard lock(state_->mutex);
    state_->closing = true;
  }
  state_->wake.notify_one();
  state_->thread.join();
}

std::vector<std::string> AnalyticsOutbox::TakeProblems() {
  std::lock_guard lock(state_->mutex);
  return std::exchange(state_->problems, {});
}

}  // namespace kg
