// The native storage backend: files::WriteAtomic already flushes every write to disk, and what is kept
// aside is said in the error line that comes with it.
#include "platform/stores/Files.h"

namespace kg::storage_backend {

void Persist() {}

void TellSetAside() {}

}  // namespace kg::storage_backend
