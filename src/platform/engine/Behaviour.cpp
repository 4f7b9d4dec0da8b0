/*
 * Hands a behaviour's waits to the running engine's scheduler, which Tick runs between Update and
 * LateUpdate, and passes on enabled changes.
 */
#include "platform/engine/Behaviour.h"

#include "platform/engine/Engine.h"

namespace kg {

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake the engine ignores this; Enable reads the stored flag later.
  Engine::Current().BehaviourEnabledChanged(this);
}

void Behaviour::StartRoutine(float seconds, std::function<void()> action, bool unscaledTime) {
  Engine& e = Engine::Current();
  Scheduler::Wait w;
  w.host = Ref<Behaviour>(this, this);
  // Deactivation raises epoch_, so a routine from before it stays outdated after reactivation.
  w.epoch = epoch_;
  w.endsOnDisable = true;
  w.unscaled = unscaledTime;
  w.due = (unscaledTime ? e.clock().unscaledTime : e.clock().time) + seconds;
  w.frameMade = e.clock().frameCount;
  w.action = std::move(action);
  e.scheduler().Add(std::move(w));
}

void Behaviour::Invoke(std::string name, float seconds, std::function<void()> action) {
  Engine& e = Engine::Current();
  Scheduler::Wait w;
  w.host = Ref<Behaviour>(this, this);
  w.endsOnDisable = false;
  // Always game time: at 10 s, a 0.5 s wait is due at 10.5.
  w.due = e.clock().time + seconds;
  w.frameMade = e.clock().frameCount;
  w.name = std::move(name);
  w.action = std::move(action);
  e.scheduler().Add(std::move(w));
}

void Behaviour::CancelInvoke(const std::string& name) { Engine::Current().scheduler().Cancel(this, name); }

}  // namespace kg
