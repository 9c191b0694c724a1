#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace testsupport {

// Everything SDL_mixer hands the sound device while alive, after mixing (its post-mix hook).
// Open the device first; one capture at a time.
class MixCapture {
 public:
  MixCapture();
  ~MixCapture();
  MixCapture(const MixCapture&) = delete;
  MixCapture& operator=(const MixCapture&) = delete;

  // Interleaved 16-bit stereo, from the first buffer mixed since construction.
  std::vector<int16_t> Samples() const;

 private:
  static void Hook(void* self, uint8_t* stream, int bytes);
  mutable std::mutex mutex_;
  std::vector<int16_t> samples_;
};

}  // namespace testsupport
