// The collector's HTTP side: POST /v1/events takes a batch (JSON, as application/json or text/plain,
// which a page's beacon sends), checks it, guards against floods and stores it whole; every answer
// carries CORS headers so that a page from any origin may post (the events carry no secret).
// Requests are served on a pool of threads; the store is shared by them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "collector/Batch.h"
#include "collector/RateLimiter.h"
#include "collector/Store.h"

namespace collector {

struct ServerSettings {
  std::string host = "127.0.0.1";
  int port = 0;                                         // 0: any free port
  std::size_t maxBodyBytes = std::size_t{1024} * 1024;  // a larger body is refused with 413
  BatchLimits batch;
  RateLimits rate;
  int readTimeoutSeconds = 5;  // a request that sends nothing for this long is dropped
};

class Server {
 public:
  Server(EventStore& store, ServerSettings settings);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds the listening socket and returns its port; throws std::runtime_error when it cannot.
  int Bind();
  // Serves until Stop (from another thread or a signal's watcher).
  void Run();
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace collector
