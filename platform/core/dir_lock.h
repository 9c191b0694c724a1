#pragma once

#include <filesystem>
#include <string>

namespace plat {

// An exclusive lock on one file, held for as long as this object lives (and released by the
// system when the process ends in any way, kill -9 included), so that two games never share a
// data directory.
class DirLock {
 public:
  enum class Result { Locked, InUse, Failed };

  DirLock() = default;
  ~DirLock();
  DirLock(const DirLock&) = delete;
  DirLock& operator=(const DirLock&) = delete;

  // Creates file if needed and locks it without waiting; on Failed, why says what went wrong.
  Result Acquire(const std::filesystem::path& file, std::string* why = nullptr);
  bool held() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace plat
