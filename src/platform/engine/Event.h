// Events: a list of listeners called in the order they were added, with the event's arguments (none
// for a change notification). Listeners are bound to an owner object; raising the event skips (and
// forgets) listeners whose owner no longer exists, so a destroyed counter is never called. A listener
// added while the event is being raised is called from the next raise on. Raising allocates nothing.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>

#include "platform/engine/Object.h"

namespace kg {

template <class... Args>
class Event {
 public:
  void AddListener(const Object* owner, std::function<void(Args...)> listener) {
    listeners_.push_back({Ref<const Object>(owner, owner), std::move(listener)});
  }
  void Invoke(Args... args) {
    if (depth_ == 0) std::erase_if(listeners_, [](const Entry& e) { return e.dropped || !e.owner.IsAlive(); });
    struct Depth {
      int& depth;
      explicit Depth(int& d) : depth(d) { ++depth; }
      ~Depth() { --depth; }
    } depth(depth_);
    // A deque keeps its entries in place when listeners are added, so the loop may run while it grows.
    for (size_t i = 0, count = listeners_.size(); i < count; ++i) {
      Entry& e = listeners_[i];
      if (!e.dropped && e.owner.IsAlive()) e.listener(args...);
    }
  }
  // No listener is kept (listeners dropped by Clear while the event was raised count as gone).
  bool Empty() const {
    return std::all_of(listeners_.begin(), listeners_.end(), [](const Entry& e) { return e.dropped; });
  }
  // Forgets every listener; while the event is being raised, the listeners not yet called are skipped.
  void Clear() {
    if (depth_ == 0)
      listeners_.clear();
    else
      for (Entry& e : listeners_) e.dropped = true;
  }

 private:
  struct Entry {
    Ref<const Object> owner;
    std::function<void(Args...)> listener;
    bool dropped = false;
  };
  std::deque<Entry> listeners_;
  int depth_ = 0;
};

}  // namespace kg
