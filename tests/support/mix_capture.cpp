#include "tests/support/mix_capture.h"

#include <SDL_mixer.h>

namespace testsupport {

MixCapture::MixCapture() { Mix_SetPostMix(Hook, this); }

// Unhooking takes the sound thread's lock, so no buffer arrives after this.
MixCapture::~MixCapture() { Mix_SetPostMix(nullptr, nullptr); }

std::vector<int16_t> MixCapture::Samples() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return samples_;
}

void MixCapture::Hook(void* self, uint8_t* stream, int bytes) {
  auto* capture = static_cast<MixCapture*>(self);
  const auto* s = reinterpret_cast<const int16_t*>(stream);
  std::lock_guard<std::mutex> lock(capture->mutex_);
  capture->samples_.insert(capture->samples_.end(), s, s + bytes / 2);
}

}  // namespace testsupport
