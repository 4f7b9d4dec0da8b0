// The collector's entry point: `keelguard-collector --db PATH-or-URL [--port N] [--host H]` opens the
// database (creating or upgrading its schema), listens, prints `collecting at http://HOST:PORT` and
// serves until SIGINT or SIGTERM, after which it closes the database cleanly.
#include <pthread.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <thread>

#include "collector/Server.h"
#include "collector/Store.h"

namespace {

int Run(int argc, char** argv) {
  CLI::App app{"Keelguard's analytics collector: stores the events that games post to /v1/events",
               "keelguard-collector"};
  std::string db;
  collector::ServerSettings settings;
  app.add_option("--db", db, "an SQLite file (created when missing) or a postgresql:// URL")->required();
  app.add_option("--port", settings.port, "the port to listen on; 0 picks a free one")->check(CLI::Range(0, 65535));
  app.add_option("--host", settings.host, "the address to listen on (0.0.0.0: every network of this machine)")
      ->capture_default_str();
  app.add_option("--rate", settings.rate.eventsPerSecond, "events per second one install may send, sustained")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_option("--burst", settings.rate.burst, "events one install may send at once")
      ->check(CLI::Range(double(settings.batch.maxEvents), 1e9))
      ->capture_default_str();
  app.add_option("--read-timeout", settings.readTimeoutSeconds,
                 "seconds a request may send nothing before it is dropped")
      ->check(CLI::Range(1, 3600))
      ->capture_default_str();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }

  // SIGINT and SIGTERM are taken by one thread, which stops the server; the others never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);  // a device that hangs up mid-answer must not end the collector

  std::unique_ptr<collector::EventStore> store = collector::OpenStore(db);
  collector::Server server(*store, settings);
  int port = server.Bind();
  std::string host = settings.host.find(':') == std::string::npos ? settings.host : "[" + settings.host + "]";
  std::printf("collecting at http://%s:%d\n", host.c_str(), port);
  std::fflush(stdout);
  std::atomic<bool> served{false};
  std::thread watcher([&] {
    timespec tick{0, 200'000'000};
    while (!served && sigtimedwait(&stopSignals, nullptr, &tick) < 0) {
    }
    server.Stop();
  });
  server.Run();
  served = true;
  watcher.join();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
}
