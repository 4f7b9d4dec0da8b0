// The wrapped flush and close of the test binary (see FileFaults.h): the real call, unless a test
// asked for a failure, which still closes the file so that nothing leaks.
#include "FileFaults.h"

#include <cerrno>

extern "C" {
int __real_fsync(int fd);
int __real_close(int fd);

int __wrap_fsync(int fd) {
  if (!kg::test::FileFaults::failNextFsync) return __real_fsync(fd);
  kg::test::FileFaults::failNextFsync = false;
  errno = EIO;
  return -1;
}

int __wrap_close(int fd) {
  if (!kg::test::FileFaults::failNextClose) return __real_close(fd);
  kg::test::FileFaults::failNextClose = false;
  __real_close(fd);
  errno = EIO;
  return -1;
}
}
