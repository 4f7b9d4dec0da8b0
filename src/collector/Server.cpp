/*
 * Turns each POST to kEvents into one JSON answer. Post checks the media type and the size, reads
 * the batch, asks the limiter and only then writes to the store; the first step that fails decides
 * the status. The constructor sets limits and handlers, then Bind opens the port and Run serves on
 * it. Pool threads share one Impl that has no lock of its own: the limiter and the store do their
 * own locking.
 */
#include "collector/Server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace collector {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kEvents = "/v1/events";
constexpr int kThreads = 32;  // more than the keep-alive connections a few devices hold open at once

void Log(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

void Answer(httplib::Response& res, int status, const Json& body) {
  res.status = status;
  // A refusal may quote what a request sent: bytes that are not UTF-8 become U+FFFD.
  res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

// The media type without its parameters, in lower case: "text/plain;charset=UTF-8" is "text/plain".
std::string MediaType(const httplib::Request& req) {
  // An absent header gives an empty type, which Post refuses with 415. "Text/Plain ;
  // charset=utf-8" is cut to "Text/Plain ", loses its space and ends as "text/plain".
  std::string type = req.get_header_value("Content-Type");
  type = type.substr(0, type.find(';'));
  type.erase(std::remove(type.begin(), type.end(), ' '), type.end());
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
  return type;
}

// Whether the body ended before its announced length: the sender stopped, or went too slowly.
bool Unfinished(const httplib::Request& req) {
  std::string length = req.get_header_value("Content-Length");
  char* end = nullptr;
  unsigned long long announced = std::strtoull(length.c_str(), &end, 10);
  // With 500 bytes announced and 200 received this is true. A missing header, or one with anything
  // after its digits, gives false.
  return !length.empty() && *end == '\0' && req.body.size() < announced;
}

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

struct Server::Impl {
  // The limiter reads the member `settings`, as `set` has been moved from by then; this needs
  // `settings` declared before `limiter`.
  Impl(EventStore& s, ServerSettings set) : store(s), settings(std::move(set)), limiter(settings.rate) {}

  void Post(const httplib::Request& req, httplib::Response& res) {
    std::string type = MediaType(req);
    if (type != "application/json" && type != "text/plain") {
      Answer(res, 415, {{"error", "send the batch as application/json or text/plain"}});
      return;
    }
    if (req.body.size() > settings.maxBodyBytes) {
      Answer(res, 413, {{"error", TooLarge()}});
      return;
    }
    Batch batch = ReadBatch(req.body, settings.batch);
    if (batch.refusal) {
      const Refusal& r = *batch.refusal;
      Json body{{"error", r.message}};
      // Index 0 is a position like the others and is reported; a negative one leaves the member
      // out.
      if (r.index >= 0) body["index"] = r.index;
      if (!r.event.empty()) body["event"] = r.event;
      if (!r.field.empty()) body["field"] = r.field;
      Log("refused " + std::to_string(r.status) + ": " + r.message);
      Answer(res, r.status, body);
      return;
    }
    double retryAfter = 0;
    if (!limiter.Admit(batch.events, RateLimiter::Clock::now(), retryAfter)) {
      // Admit has already rounded up to whole seconds, so the cast cuts nothing off: 150 tokens
      // short at 100 a second is 1.5, sent as 2.
      res.set_header("Retry-After", std::to_string(static_cast<long>(retryAfter)));
      Answer(res, 429, {{"error", "too many events from one install; send again later"}});
      return;
    }
    try {
      StoreResult stored = store.Store(batch.events, NowMs());
      // A batch sent again after its answer was lost still gets 200, with its events counted as
      // duplicates, so the sender need not retry.
      Answer(res, 200, Json{{"stored", stored.stored}, {"duplicates", stored.duplicates}});
    } catch (const StoreError& e) {
      Log(std::string("error: ") + e.what());
      res.set_header("Retry-After", "5");
      Answer(res, 503, {{"error", "the database is unavailable; send again later"}});
    }
  }

  std::string TooLarge() const {
    return "the body is over " + std::to_string(settings.maxBodyBytes) + " bytes; send smaller batches";
  }

  EventStore& store;
  ServerSettings settings;
  RateLimiter limiter;
  httplib::Server http;
};

Server::Server(EventStore& store, ServerSettings settings) : impl_(std::make_unique<Impl>(store, std::move(settings))) {
  httplib::Server& http = impl_->http;
  // The handlers below keep this reference. It stays valid because Impl sits on the heap and the
  // server cannot be copied.
  Impl& impl = *impl_;
  http.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
  http.set_payload_max_length(impl.settings.maxBodyBytes);
  http.set_read_timeout(impl.settings.readTimeoutSeconds);
  http.set_keep_alive_max_count(1000);
  http.set_tcp_nodelay(true);  // the answer goes out in two writes: no 40 ms wait for an ack between them
  http.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
  http.Post(kEvents, [&impl](const httplib::Request& req, httplib::Response& res) { impl.Post(req, res); });
  // A browser asks this before a cross-origin post of application/json; text/plain needs no such
  // question. The answer may be reused for 86400 s, a day.
  http.Options(kEvents, [](const httplib::Request&, httplib::Response& res) {
    res.status = 204;
    res.set_header("Access-Control-Allow-Methods", "POST, OPTIONS");
    res.set_header("Access-Control-Allow-Headers", "Content-Type");
    res.set_header("Access-Control-Max-Age", "86400");
  });
  // The library's own refusals get a JSON line too: a body over the limit, an unknown path, a request
  // whose body stopped coming (408, which a device takes as "send it again"), and one it could not read.
  http.set_error_handler([&impl](const httplib::Request& req, httplib::Response& res) {
    // The library calls this for error statuses that Post has set, too; a body means the answer is
    // already written and must stay.
    if (!res.body.empty()) return;
    std::string message;
    if (res.status == 413) {
      message = impl.TooLarge();
    } else if (res.status == 404) {
      message = std::string("the collector takes POST ") + kEvents;
    } else if (res.status == 400 && Unfinished(req)) {
      res.status = 408;
      message = "the request was not sent whole within " + std::to_string(impl.settings.readTimeoutSeconds) + " s";
    } else {
      message = "the request could not be read";
    }
    Answer(res, res.status, {{"error", message}});
  });
  http.set_exception_handler([](const httplib::Request&, httplib::Response& res, const std::exception_ptr&) {
    Answer(res, 500, {{"error", "the collector failed on this request"}});
  });
}

// Defined here because unique_ptr can delete Impl only where the type is complete.
Server::~Server() = default;

int Server::Bind() {
  const ServerSettings& s = impl_->settings;
  // One call returns the port it picked, the other only whether it got the port asked for; both
  // are brought to a port or a negative number.
  int port =
      s.port == 0 ? impl_->http.bind_to_any_port(s.host) : (impl_->http.bind_to_port(s.host, s.port) ? s.port : -1);
  if (port <= 0) {
    throw std::runtime_error("cannot listen on " + s.host + ":" + std::to_string(s.port) +
                             " (in use, or not an address of this machine)");
  }
  return port;
}

void Server::Run() { impl_->http.listen_after_bind(); }

void Server::Stop() { impl_->http.stop(); }

}  // namespace collector
