// The native storage backend: files::WriteAtomic already flushes every write to disk.
#include "platform/stores/Files.h"

namespace kg::storage_backend {

void Persist() {}

}  // namespace kg::storage_backend
