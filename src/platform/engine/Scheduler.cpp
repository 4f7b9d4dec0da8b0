#include "platform/engine/Scheduler.h"

#include <algorithm>

namespace kg {

void Scheduler::Cancel(const Behaviour* host, const std::string& name) {
  for (auto& w : waits_)
    if (!w->endsOnDisable && w->host.Address() == host && w->name == name) w->finished = true;
}

void Scheduler::RunDue(double gameTime, double unscaledTime, uint64_t frame,
                       const std::function<void(Behaviour&, const std::function<void()>&)>& run) {
  // Index loop over a snapshot: actions may add waits, which wait at least until the next frame.
  const size_t count = waits_.size();
  for (size_t i = 0; i < count; ++i) {
    Wait& w = *waits_[i];
    if (w.finished) continue;
    Behaviour* host = w.host.Get();
    bool hostGone = !host || host->gameObject()->IsDestroyed();
    bool routineEnded =
        !hostGone && w.endsOnDisable && (w.epoch != host->epoch_ || !host->gameObject()->ActiveInHierarchy());
    if (hostGone || routineEnded) {
      w.finished = true;
      continue;
    }
    // A little slack, so that a delay of exactly N steps is not missed by float rounding.
    if (w.frameMade >= frame || (w.unscaled ? unscaledTime : gameTime) + 1e-6 < w.due) continue;
    w.finished = true;
    auto action = std::move(w.action);  // out of the finished wait, which is dropped below
    run(*host, action);
  }
  std::erase_if(waits_, [](const std::unique_ptr<Wait>& w) { return w->finished; });
}

bool Scheduler::AnyUnscaled() const {
  return std::any_of(waits_.begin(), waits_.end(),
                     [](const std::unique_ptr<Wait>& w) { return w->unscaled && !w->finished; });
}

}  // namespace kg
