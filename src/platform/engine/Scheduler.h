// Host-owned waits: routines and named invocations of behaviours. Serviced once per frame after the
// updates. A wait made in a frame never runs in that frame; waits due in the same frame run in the
// order they were made; a wait whose host is gone (or, for routines, was deactivated) is dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace kg {

class Scheduler {
 public:
  struct Wait {
    Ref<Behaviour> host;
    unsigned epoch = 0;         // host's activation epoch when made (routines only)
    bool endsOnDisable = true;  // routine (true) or named invocation (false)
    bool unscaled = false;
    double due = 0;  // on the game clock or the unscaled clock
    uint64_t frameMade = 0;
    std::string name;  // named invocations only
    std::function<void()> action;
    bool finished = false;
  };

  void Add(Wait wait) { waits_.push_back(std::make_unique<Wait>(std::move(wait))); }
  void Cancel(const Behaviour* host, const std::string& name);
  size_t PendingCount() const { return waits_.size(); }
  // Whether a wait counts unscaled time: it comes due even while game time stands still.
  bool AnyUnscaled() const;
  // Runs every wait that is due; `run` calls one action with the engine's error handling.
  void RunDue(double gameTime, double unscaledTime, uint64_t frame,
              const std::function<void(Behaviour&, const std::function<void()>&)>& run);

 private:
  // By pointer: dropping the finished waits each frame moves pointers, not the waits' names and actions.
  std::vector<std::unique_ptr<Wait>> waits_;
};

}  // namespace kg
