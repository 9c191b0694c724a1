/*
 * Applies the stop fade to a voice's samples block by block, with the position kept between calls
 * so block size does not matter.
 */
#include "platform/audio/stop_fade.h"

#include <cmath>
#include <numbers>

namespace plat {

StopFade::StopFade(int sampleRate, int channels)
    : length_(static_cast<size_t>(std::lround(kSeconds * sampleRate))),
      channels_(channels > 0 ? channels : 1) {}

void StopFade::Apply(int16_t* samples, size_t frames) {
  for (size_t f = 0; f < frames; ++f, ++done_) {
    // Testing the end first also avoids dividing by a zero length; halfway through the gain is
    // 0.5.
    const double gain =
        done_ >= length_ ? 0.0 : 0.5 + 0.5 * std::cos(std::numbers::pi * done_ / length_);
    for (int c = 0; c < channels_; ++c) {
      int16_t& s = samples[f * channels_ + c];
      s = static_cast<int16_t>(std::lround(s * gain));
    }
  }
}

}  // namespace plat
