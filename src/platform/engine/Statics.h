// Statics: the state a program keeps static for the life of the process (the player record, the
// target lists, the events, the single instances) says here, beside its own definition, how it is
// forgotten and how to tell that it is. Forgetting it all is what a new app process starts with: hosts
// that run the app more than once in one process (tests, benchmarks, the fuzzers, the runner's
// restarts) call ResetAll between runs. Registration happens at static initialisation, so no list is
// kept by hand; the statics test asks every registration whether its reset left it empty.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace kg::Statics {

// A namespace-scope registration, defined beside the static it forgets:
//   const Statics::OnReset resetTargets{"TargetManager", [] { TargetManager::ResetStatics(); },
//                                       [] { return TargetManager::IsReset(); }};
struct OnReset {
  // `reset` forgets the static; `isReset` says whether it holds nothing now; `name` names it in reports.
  OnReset(const char* name, std::function<void()> reset, std::function<bool()> isReset);
};

// The common case, a single instance forgotten by emptying its handle:
//   Ref<UiScript> UiScript::instance;
//   const Statics::OnResetInstance resetUiScript{"UiScript::instance", UiScript::instance};
template <class T>
struct OnResetInstance : OnReset {
  OnResetInstance(const char* name, Ref<T>& instance)
      : OnReset(
            name, [&instance] { instance = nullptr; }, [&instance] { return instance == nullptr; }) {}
};

// Runs every registered reset, in the order they were registered.
void ResetAll();
// Every registration's name, in registration order.
std::vector<std::string> Names();
// The names of the registrations that hold something now, in registration order.
std::vector<std::string> Held();

}  // namespace kg::Statics
