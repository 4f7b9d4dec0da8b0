// Host-owned waits: routines and named invocations of behaviours. Serviced once per frame after the
// updates. A wait made in a frame never runs in that frame; waits due in the same frame run in the
// order they were made; a wait whose host is gone (or, for routines, was deactivated) is dropped.
// A frame looks only at the waits that come due in it and at those made since the last frame: the
// rest wait in a queue by due time, one per clock.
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
    uint64_t made = 0;  // the order of making, set by Add
  };

  void Add(Wait wait);
  void Cancel(const Behaviour* host, const std::string& name);
  size_t PendingCount() const { return fresh_.size() + byGameTime_.size() + byUnscaledTime_.size(); }
  // Whether a wait counts unscaled time: it comes due even while game time stands still.
  bool AnyUnscaled() const;
  // Runs every wait that is due; `run` calls one action with the engine's error handling.
  void RunDue(double gameTime, double unscaledTime, uint64_t frame,
              const std::function<void(Behaviour&, const std::function<void()>&)>& run);

 private:
  using Queue = std::vector<std::unique_ptr<Wait>>;  // a heap, soonest due on top
  Queue& QueueOf(const Wait& w) { return w.unscaled ? byUnscaledTime_ : byGameTime_; }
  void Enqueue(std::unique_ptr<Wait> w);
  // Whether the wait may still run: its host lives and, for a routine, was not deactivated since.
  static bool Holds(const Wait& w);

  // By pointer: the queues move pointers, not the waits' names and actions.
  Queue fresh_;  // made since the last pass, in the order made: each is checked at its first pass
  Queue byGameTime_, byUnscaledTime_;
  Queue candidates_;  // the pass's scratch list, kept with its storage
  uint64_t nextMade_ = 0;
};

}  // namespace kg
