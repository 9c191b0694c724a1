#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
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
//
// A windowed buffer stands for a long loop but keeps only `capacity` frames from a movable
// origin, so a minute of music can be rendered a few seconds at a time: writes outside the
// window go nowhere, and writes past the loop's end go to the overflow when it is kept.
// The window lies on a timeline of passes round the loop: writes are placed a pass offset on,
// so the start of the next pass can be written while this one still plays.
class StereoBuffer {
 public:
  StereoBuffer(size_t frames, bool loop);
  StereoBuffer(size_t frames, size_t capacity, bool keepOverflow);

  size_t Frames() const { return frames_; }
  bool Loops() const { return loop_; }
  double Seconds() const { return static_cast<double>(Frames()) / kRate; }

  // Frame i; in a windowed buffer i is on the timeline and must lie inside the window.
  float& Left(size_t i) { return left_[Slot(i)]; }
  float& Right(size_t i) { return right_[Slot(i)]; }
  float Left(size_t i) const { return left_[Slot(i)]; }
  float Right(size_t i) const { return right_[Slot(i)]; }

  size_t Capacity() const { return left_.size(); }
  int64_t Origin() const { return origin_; }
  // The window's slots are reused in turn: frames leaving it must have been zeroed.
  void MoveWindow(int64_t origin) {
    origin_ = origin;
    originSlot_ = windowed_ ? static_cast<size_t>(origin) % left_.size() : 0;
  }
  // Where frame 0 of the loop lies on the timeline for the writes that follow.
  void SetPassOffset(int64_t offset) { passOffset_ = offset; }
  // What was written past the loop's end, from its first frame on (windowed buffers only).
  const std::vector<float>& OverflowLeft() const { return overflowLeft_; }
  const std::vector<float>& OverflowRight() const { return overflowRight_; }

  // Records the first and last frame written from now on, whether or not they are kept.
  void BeginExtent() {
    extentFirst_ = INT64_MAX;
    extentLast_ = INT64_MIN;
    tracking_ = true;
  }
  // {first, last} written since BeginExtent; first > last when nothing was.
  std::pair<int64_t, int64_t> EndExtent() {
    tracking_ = false;
    return {extentFirst_, extentLast_};
  }

  void Add(int64_t frame, float left, float right) {
    if (tracking_) Track(frame);
    if (windowed_) {
      AddWindowed(frame, left, right);
      return;
    }
    int64_t i = Wrap(frame);
    if (i < 0) return;
    left_[i] += left;
    right_[i] += right;
  }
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
  // Takes out everything below `hz` (a fourth-order Butterworth high-pass). A loop loses its
  // mean first and is filtered round and round, so it still joins itself; a one-shot is
  // filtered from rest.
  void HighPass(double hz);
  // Scales to the given peak and converts to interleaved 16-bit samples.
  std::vector<int16_t> ToPcm(float peak) const;
  // Scales by `gain` and converts to interleaved 16-bit samples.
  std::vector<int16_t> ToPcmScaled(float gain) const;
  // Every frame of an unwindowed buffer.
  std::span<const float> LeftSamples() const { return left_; }
  std::span<const float> RightSamples() const { return right_; }

 private:
  int64_t Wrap(int64_t frame) const;
  size_t Slot(size_t i) const { return windowed_ ? i % left_.size() : i; }
  void Track(int64_t frame) {
    extentFirst_ = std::min(extentFirst_, frame);
    extentLast_ = std::max(extentLast_, frame);
  }
  void AddWindowed(int64_t frame, float left, float right);

  size_t frames_;
  bool loop_;
  bool windowed_ = false;
  bool keepOverflow_ = false;
  bool tracking_ = false;
  int64_t origin_ = 0;
  size_t originSlot_ = 0;  // the slot of the window's first frame
  int64_t passOffset_ = 0;
  int64_t extentFirst_ = 0;
  int64_t extentLast_ = 0;
  std::vector<float> left_;
  std::vector<float> right_;
  std::vector<float> overflowLeft_;
  std::vector<float> overflowRight_;
};

// One mix value scaled by gain as a 16-bit sample, clipped to full scale.
inline int16_t PcmSample(float v, float gain) {
  return static_cast<int16_t>(std::lround(std::clamp(v * gain, -1.0f, 1.0f) * 32767.0f));
}

// How much room a sound gets: the wet level and the room's feedback and damping.
struct RoomSettings {
  float wet;
  float feedback;
  float damping;
};

// The frames that prime a looping buffer's room: its last few seconds, so the room's state at
// the loop's start is what the end leaves behind.
size_t RoomPrimeFrames(size_t frames);

// A soft room (parallel combs and allpasses); on a looping buffer it runs round the loop so
// the reverb tail of the end rings into the start.
void ApplyRoom(StereoBuffer& buffer, float wet, float feedback, float damping);

}  // namespace plat::synth
