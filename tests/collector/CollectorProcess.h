// The collector as its users meet it: the built program started on a database, its port read from
// its `collecting at` line, and stopped (politely or killed) when the test is done with it; and the
// events of a test, as a device would send them.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace collector::test {

class CollectorProcess {
 public:
  // Starts the collector with these arguments (besides --port 0 unless they name a port), its error
  // lines going to `log`.
  CollectorProcess(std::vector<std::string> args, std::filesystem::path log) : log_(std::move(log)) {
    if (std::find(args.begin(), args.end(), "--port") == args.end()) args.insert(args.end(), {"--port", "0"});
    args.insert(args.begin(), KEELGUARD_COLLECTOR);
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    out_ = out[0];
    if (rc != 0) throw std::runtime_error("cannot start the collector");
    std::string line = ReadLine(std::chrono::seconds(20));
    const std::string prefix = "collecting at http://127.0.0.1:";
    if (line.rfind(prefix, 0) != 0) {
      Kill();
      throw std::runtime_error("the collector did not start: '" + line + "'\n" + Log());
    }
    port_ = std::stoi(line.substr(prefix.size()));
  }
  ~CollectorProcess() { Kill(); }
  CollectorProcess(const CollectorProcess&) = delete;
  CollectorProcess& operator=(const CollectorProcess&) = delete;

  int Port() const { return port_; }

  // Stops it with `signal` and returns its exit status (as waitpid gives it).
  int Stop(int signal = SIGTERM) {
    if (pid_ <= 0) return status_;
    kill(pid_, signal);
    waitpid(pid_, &status_, 0);
    pid_ = -1;
    close(out_);
    return status_;
  }
  void Kill() { Stop(SIGKILL); }

  std::string Log() const {
    std::stringstream s;
    s << std::ifstream(log_).rdbuf();
    return s.str();
  }

 private:
  std::string ReadLine(std::chrono::seconds timeout) {
    std::string line;
    auto end = std::chrono::steady_clock::now() + timeout;
    char c = 0;
    while (std::chrono::steady_clock::now() < end) {
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      if (read(out_, &c, 1) != 1) break;
      if (c == '\n') return line;
      line += c;
    }
    return line;
  }

  std::filesystem::path log_;
  pid_t pid_ = -1;
  int out_ = -1;
  int port_ = 0;
  int status_ = 0;
};

// A device's identifiers: 32 lowercase hex characters made from a number.
inline std::string Id(unsigned n) {
  char id[33];
  std::snprintf(id, sizeof id, "%032x", n);
  return id;
}

// One event as a device sends it.
inline nlohmann::ordered_json Event(const std::string& name, nlohmann::ordered_json params, const std::string& install,
                                    const std::string& session, long long seq, double gameTime = 0,
                                    long long utcMs = 1767225600000) {
  return {{"event", name},      {"params", std::move(params)},
          {"flush", false},     {"install", install},
          {"session", session}, {"seq", seq},
          {"utc_ms", utcMs},    {"game_time", gameTime},
          {"version", "0.1.0"}, {"content", "9f86d081884c7d65"}};
}

}  // namespace collector::test
