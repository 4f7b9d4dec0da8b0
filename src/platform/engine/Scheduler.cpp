#include "platform/engine/Scheduler.h"

#include <algorithm>

namespace kg {

namespace {
bool Later(const std::unique_ptr<Scheduler::Wait>& a, const std::unique_ptr<Scheduler::Wait>& b) {
  return a->due > b->due;
}
}  // namespace

// A host once gone or deactivated stays so for the wait (a deactivation raises the epoch), so a wait
// that held at its first pass needs the check again only when it comes due.
bool Scheduler::Holds(const Wait& w) {
  const Behaviour* host = w.host.Get();
  if (!host || host->gameObject()->IsDestroyed()) return false;
  return !w.endsOnDisable || (w.epoch == host->epoch_ && host->gameObject()->ActiveInHierarchy());
}

void Scheduler::Add(Wait wait) {
  wait.made = nextMade_++;
  fresh_.push_back(std::make_unique<Wait>(std::move(wait)));
}

void Scheduler::Enqueue(std::unique_ptr<Wait> w) {
  Queue& queue = QueueOf(*w);
  queue.push_back(std::move(w));
  std::push_heap(queue.begin(), queue.end(), Later);
}

void Scheduler::Cancel(const Behaviour* host, const std::string& name) {
  auto cancelled = [&](const std::unique_ptr<Wait>& w) {
    return !w->endsOnDisable && w->host.Address() == host && w->name == name;
  };
  // Those of a running pass are only marked; the rest go now, with what their actions hold.
  for (auto& w : candidates_)
    if (w && cancelled(w)) w->finished = true;
  std::erase_if(fresh_, cancelled);
  for (Queue* queue : {&byGameTime_, &byUnscaledTime_})
    if (std::erase_if(*queue, cancelled) > 0) std::make_heap(queue->begin(), queue->end(), Later);
}

void Scheduler::RunDue(double gameTime, double unscaledTime, uint64_t frame,
                       const std::function<void(Behaviour&, const std::function<void()>&)>& run) {
  // This pass looks at a snapshot: the waits made since the last pass and those due now, in the order
  // made. Actions may add waits, which wait at least until the next frame.
  Queue& candidates = candidates_;
  candidates.clear();
  for (auto& w : fresh_) candidates.push_back(std::move(w));
  fresh_.clear();
  // A little slack, so that a delay of exactly N steps is not missed by float rounding.
  auto isDue = [&](const Wait& w) { return (w.unscaled ? unscaledTime : gameTime) + 1e-6 >= w.due; };
  for (Queue* queue : {&byGameTime_, &byUnscaledTime_})
    while (!queue->empty() && isDue(*queue->front())) {
      std::pop_heap(queue->begin(), queue->end(), Later);
      candidates.push_back(std::move(queue->back()));
      queue->pop_back();
    }
  std::sort(candidates.begin(), candidates.end(),
            [](const std::unique_ptr<Wait>& a, const std::unique_ptr<Wait>& b) { return a->made < b->made; });
  for (size_t i = 0; i < candidates.size(); ++i) {
    Wait& w = *candidates[i];
    if (w.finished || !Holds(w)) continue;
    if (w.frameMade >= frame || !isDue(w)) {
      Enqueue(std::move(candidates[i]));
      continue;
    }
    w.finished = true;
    Behaviour* host = w.host.Get();
    auto action = std::move(w.action);  // out of the finished wait, which is dropped below
    run(*host, action);
  }
  candidates.clear();
}

bool Scheduler::AnyUnscaled() const {
  auto live = [](const std::unique_ptr<Wait>& w) { return w->unscaled && !w->finished && Holds(*w); };
  return std::any_of(fresh_.begin(), fresh_.end(), live) ||
         std::any_of(byUnscaledTime_.begin(), byUnscaledTime_.end(), live);
}

}  // namespace kg
