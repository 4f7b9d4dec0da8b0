// Argument-less change notifications. Listeners are bound to an owner object; raising the event skips
// (and forgets) listeners whose owner no longer exists, so a destroyed counter is never called.
#pragma once

#include <functional>
#include <vector>

#include "platform/Object.h"

namespace kg {

class Event {
 public:
  void AddListener(const Object* owner, std::function<void()> listener) {
    listeners_.push_back({Ref<const Object>(owner, owner), std::move(listener)});
  }
  void Invoke() {
    std::erase_if(listeners_, [](const Entry& e) { return !e.owner.IsAlive(); });
    auto snapshot = listeners_;  // listeners may add or drop listeners
    for (auto& e : snapshot)
      if (e.owner.IsAlive()) e.listener();
  }
  void Clear() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }

 private:
  struct Entry {
    Ref<const Object> owner;
    std::function<void()> listener;
  };
  std::vector<Entry> listeners_;
};

}  // namespace kg
