// Fault injection for the file layer. The test binary is linked with `--wrap=fsync --wrap=close`, so
// the file layer's flushes and closes pass through tests/platform/FileFaults.cpp; a test makes the
// next one fail as a full or failing disk would.
#pragma once

namespace kg::test {

struct FileFaults {
  static inline bool failNextFsync = false;
  static inline bool failNextClose = false;
};

}  // namespace kg::test
