/*
 * Takes an flock on an opened file and keeps its descriptor, so the lock lasts until Release
 * closes it; acquiring again first gives up a lock already held.
 */
#include "platform/core/dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plat {

DirLock::~DirLock() { Release(); }

void DirLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor drops the lock
  fd_ = -1;
}

DirLock::Result DirLock::Acquire(const std::filesystem::path& file, std::string* why) {
  Release();
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (why) *why = std::strerror(errno);
    return Result::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // The close below may overwrite errno, so its value is saved first.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Result::InUse;
    if (why) *why = std::strerror(error);
    return Result::Failed;
  }
  fd_ = fd;
  return Result::Locked;
}

}  // namespace plat
