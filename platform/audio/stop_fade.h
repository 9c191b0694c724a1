#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// How a voice stopped while it sounds goes quiet: a short raised-cosine fade to silence, since
// a sound cut off mid-wave clicks. Applied to the samples the voice goes on giving meanwhile.
class StopFade {
 public:
  static constexpr double kSeconds = 0.06;

  explicit StopFade(int sampleRate, int channels = 2);

  // Scales the next `frames` interleaved frames in place; frames past the fade's end become
  // silence.
  void Apply(int16_t* samples, size_t frames);
  bool Done() const { return done_ >= length_; }
  size_t Frames() const { return length_; }

 private:
  size_t length_;
  int channels_;
  size_t done_ = 0;
};

}  // namespace plat
