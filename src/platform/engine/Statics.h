// Statics: the state a program keeps static for the life of the process (the player record, the
// target lists, the events, the single instances) says here, beside its own definition, how it is
// forgotten. Forgetting it all is what a new app process starts with: hosts that run the app more
// than once in one process (tests, benchmarks, the fuzzers, the runner's restarts) call ResetAll
// between runs. Registration happens at static initialisation, so no list is kept by hand.
#pragma once

#include <cstddef>

namespace kg::Statics {

// A namespace-scope registration, defined beside the static it forgets:
//   Ref<UiScript> UiScript::instance;
//   const Statics::OnReset resetUiScript{[] { UiScript::instance = nullptr; }};
struct OnReset {
  explicit OnReset(void (*reset)());
};

// Runs every registered reset, in the order they were registered.
void ResetAll();
size_t Count();

}  // namespace kg::Statics
