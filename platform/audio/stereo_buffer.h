#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/synth_blocks.h"

namespace plat::synth {

// Constant-power pan gains: position -1 is hard left, 1 hard right; centre keeps unit level.
struct Pan {
  Pan(float position);  // NOLINT(google-explicit-constructor): a bare float reads as a position
  float left;
  float right;
};

// A float stereo mix bus that recipes render into. A looping buffer wraps writes past its end
// back to its start, so tails that cross the loop point sound on the next pass.
class StereoBuffer {
 public:
  StereoBuffer(size_t frames, bool loop);

  size_t Frames() const { return left_.size(); }
  bool Loops() const { return loop_; }
  double Seconds() const { return static_cast<double>(Frames()) / kRate; }

  float& Left(size_t i) { return left_[i]; }
  float& Right(size_t i) { return right_[i]; }
  float Left(size_t i) const { return left_[i]; }
  float Right(size_t i) const { return right_[i]; }

  void Add(int64_t frame, float left, float right);
  void AddPanned(int64_t frame, float mono, Pan pan) {
    Add(frame, mono * pan.left, mono * pan.right);
  }

  // Calls f(t) for t in [0, length) seconds and mixes the result in at `start`, panned.
  template <class F>
  void Render(double start, double length, Pan pan, F&& f) {
    int64_t first = static_cast<int64_t>(start * kRate + 0.5);
    int64_t count = static_cast<int64_t>(length * kRate);
    for (int64_t i = 0; i < count; ++i) AddPanned(first + i, f(i / kRate), pan);
  }

  // Strikes a set of modes at `time`: decaying sines that start from zero after a tiny attack.
  void Strike(double time, std::span<const Mode> modes, float gain, Pan pan, double attack = 0.001,
              double maxLength = 4.0);

  float Peak() const;
  double Rms() const;
  void Scale(float gain);
  // Smooth fades at the ends so a one-shot starts and stops without a click.
  void FadeEdges(double fadeIn, double fadeOut);
  // Scales to the given peak and converts to interleaved 16-bit samples.
  std::vector<int16_t> ToPcm(float peak) const;

 private:
  int64_t Wrap(int64_t frame) const;

  bool loop_;
  std::vector<float> left_;
  std::vector<float> right_;
};

// A soft room (parallel combs and allpasses); on a looping buffer it runs round the loop so
// the reverb tail of the end rings into the start.
void ApplyRoom(StereoBuffer& buffer, float wet, float feedback, float damping);

}  // namespace plat::synth
