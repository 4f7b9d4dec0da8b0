// The state the game keeps static for the life of the process (the record, the target lists, the
// currency events, the single instances). Forgetting it all is what a new app process starts with:
// hosts that run the app more than once in one process (tests) call Reset between runs.
#pragma once

namespace kg::GameStatics {
void Reset();
}
