#include "platform/audio/stereo_buffer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/room_reverb.h"

namespace plat::synth {

// The position becomes an angle from 0 to a quarter turn. Centre gives 1 in both channels, hard
// left gives about 1.414 and 0, and the squares of the two gains sum to 2 at every position.
Pan::Pan(float position) {
  double angle = (std::clamp(position, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
  // sqrt(2) keeps a centred sound at the same level in each channel as the mono input.
  left = static_cast<float>(std::cos(angle) * std::numbers::sqrt2);
  right = static_cast<float>(std::sin(angle) * std::numbers::sqrt2);
}

StereoBuffer::StereoBuffer(size_t frames, bool loop)
    : frames_(frames), loop_(loop), left_(frames, 0.0f), right_(frames, 0.0f) {}

// At least one slot is kept even for a capacity of 0, because slots are found by a remainder over
// the vector's size.
StereoBuffer::StereoBuffer(size_t frames, size_t capacity, bool keepOverflow)
    : frames_(frames),
      loop_(true),
      windowed_(true),
      keepOverflow_(keepOverflow),
      left_(std::max<size_t>(capacity, 1), 0.0f),
      right_(std::max<size_t>(capacity, 1), 0.0f) {}

void StereoBuffer::AddWindowed(int64_t frame, float left, float right) {
  const auto n = static_cast<int64_t>(frames_);
  if (frame >= n) {
    if (!keepOverflow_) return;
    const auto i = static_cast<size_t>(frame - n);
    if (i >= overflowLeft_.size()) {
      overflowLeft_.resize(i + 1, 0.0f);
      overflowRight_.resize(i + 1, 0.0f);
    }
    overflowLeft_[i] += left;
    overflowRight_[i] += right;
    return;
  }
  if (frame < 0) return;
  const int64_t at = frame + passOffset_;
  const size_t capacity = left_.size();
  if (at < origin_ || at >= origin_ + static_cast<int64_t>(capacity)) return;
  // The slot of frame `at`, as at % capacity, without a division per sample.
  size_t i = originSlot_ + static_cast<size_t>(at - origin_);
  if (i >= capacity) i -= capacity;
  left_[i] += left;
  right_[i] += right;
}

// Gives -1 for a frame to drop. In a loop of 100 frames, 230 becomes 30 and -30 becomes 70; the
// last step is needed because a C++ remainder keeps the sign of a negative frame.
int64_t StereoBuffer::Wrap(int64_t frame) const {
  const auto n = static_cast<int64_t>(Frames());
  if (n == 0) return -1;
  if (frame >= 0 && frame < n) return frame;
  if (!loop_) return -1;
  frame %= n;
  return frame < 0 ? frame + n : frame;
}

void StereoBuffer::Strike(double time, std::span<const Mode> modes, float gain, Pan pan,
                          double attack, double maxLength) {
  const int64_t first = static_cast<int64_t>(time * kRate + 0.5);
  const double attackFrames = std::max(attack * kRate, 1.0);
  for (const Mode& m : modes) {
    // Modes from 19845 Hz up are too close to half the sample rate to render, and a decay of zero
    // would divide by zero below.
    if (m.hz <= 0.0 || m.hz >= kRate * 0.45 || m.decay <= 0.0) continue;
    // A damped two-pole recurrence: one multiply-add per sample instead of sin and exp.
    const double w = kTwoPi * m.hz / kRate;
    // r is the loss per sample: after `decay` seconds the mode is down to 1/e. The recurrence
    // yields r^i * sin(i * w), starting from 0 at i = 0.
    const double r = std::exp(-1.0 / (m.decay * kRate));
    const double c1 = 2.0 * r * std::cos(w);
    const double c2 = -r * r;
    // After 9.2 time constants a mode is down to about a ten-thousandth, so the rest is left out.
    // A one-shot strike placed past the end gets a negative count and the loop does not run.
    int64_t count = static_cast<int64_t>(std::min(m.decay * 9.2, maxLength) * kRate);
    // A one-shot ends at its buffer's end: shorten the mode so its own fade lands there.
    if (!loop_) count = std::min(count, static_cast<int64_t>(Frames()) - first);
    // For 1000 frames the fade begins after frame 800 and reaches zero at 999. A frame past
    // tailStart is at most count - 1, so the fade's divisor is positive whenever it is used.
    const double tailStart = count * 0.8;
    double yPrev = 0.0;
    double y = 0.0;
    for (int64_t i = 0; i < count; ++i) {
      const double out = y;
      const double next = i == 0 ? r * std::sin(w) : c1 * y + c2 * yPrev;
      yPrev = y;
      y = next;
      float env = i < attackFrames ? SmoothStep01(i / attackFrames) : 1.0f;
      // The last fifth of a cut-short mode fades, so it ends exactly at zero.
      if (i > tailStart) env *= 1.0f - SmoothStep01((i - tailStart) / (count - 1 - tailStart));
      AddPanned(first + i, static_cast<float>(out) * m.gain * gain * env, pan);
    }
  }
}

float StereoBuffer::Peak() const {
  float peak = 0.0f;
  for (size_t i = 0; i < left_.size(); ++i)
    peak = std::max({peak, std::fabs(left_[i]), std::fabs(right_[i])});
  return peak;
}

double StereoBuffer::Rms() const {
  if (Frames() == 0) return 0.0;
  double sum = 0.0;
  for (size_t i = 0; i < left_.size(); ++i) sum += left_[i] * left_[i] + right_[i] * right_[i];
  return std::sqrt(sum / (2.0 * Frames()));
}

void StereoBuffer::Scale(float gain) {
  for (size_t i = 0; i < left_.size(); ++i) {
    left_[i] *= gain;
    right_[i] *= gain;
  }
}

void StereoBuffer::FadeEdges(double fadeIn, double fadeOut) {
  const double n = static_cast<double>(Frames());
  // Each fade is held to half the buffer, so in a very short sound the two meet in the middle
  // instead of overlapping.
  const double in = std::min(fadeIn * kRate, n / 2.0);
  const double out = std::min(fadeOut * kRate, n / 2.0);
  for (size_t i = 0; i < left_.size(); ++i) {
    float g = 1.0f;
    if (in > 0.0 && i < in) g *= SmoothStep01(i / in);
    // The last frame is the one that must reach zero.
    double fromEnd = n - 1.0 - i;
    if (out > 0.0 && fromEnd < out) g *= SmoothStep01(fromEnd / out);
    left_[i] *= g;
    right_[i] *= g;
  }
}

void StereoBuffer::HighPass(double hz) {
  const size_t n = left_.size();
  if (n == 0) return;
  // Two second-order sections with the Butterworth Qs of the fourth order, in double: the
  // poles of a cut this low sit too near the unit circle for floats.
  for (std::vector<float>* channel : {&left_, &right_}) {
    std::vector<float>& v = *channel;
    if (loop_) {
      double mean = 0.0;
      for (float x : v) mean += x;
      mean /= static_cast<double>(n);
      for (float& x : v) x = static_cast<float>(x - mean);
    }
    PreciseBiquad low = PreciseBiquad::Highpass(hz, 0.5411961);
    PreciseBiquad high = PreciseBiquad::Highpass(hz, 1.3065630);
    // A loop's filter starts in the state its own end leaves it in.
    if (loop_) {
      for (float x : v) high.Process(low.Process(x));
    }
    for (float& x : v) x = static_cast<float>(high.Process(low.Process(x)));
  }
}

std::vector<int16_t> StereoBuffer::ToPcm(float peak) const {
  const float current = Peak();
  return ToPcmScaled(current > 0.0f ? peak / current : 0.0f);
}

std::vector<int16_t> StereoBuffer::ToPcmScaled(float gain) const {
  std::vector<int16_t> pcm(left_.size() * 2);
  for (size_t i = 0; i < left_.size(); ++i) {
    pcm[2 * i] = PcmSample(left_[i], gain);
    pcm[2 * i + 1] = PcmSample(right_[i], gain);
  }
  return pcm;
}

size_t RoomPrimeFrames(size_t frames) {
  // Four seconds are 176400 frames; the cap at the buffer's length keeps the start index in
  // ApplyRoom from going below zero.
  return std::min<size_t>(frames, static_cast<size_t>(4.0 * kRate));
}

void ApplyRoom(StereoBuffer& buffer, float wet, float feedback, float damping) {
  const size_t n = buffer.Frames();
  if (n == 0) return;
  RoomReverb room(feedback, damping);
  // A loop primes the room with its own last seconds, so the state at the start is what the
  // end leaves behind.
  if (buffer.Loops()) {
    for (size_t i = n - RoomPrimeFrames(n); i < n; ++i)
      room.Process(0.5f * (buffer.Left(i) + buffer.Right(i)));
  }
  // Each dry frame is read before its wet part is added, so the reverb is not fed back through the
  // buffer. Priming has to come first for the same reason: it needs the end still dry.
  for (size_t i = 0; i < n; ++i) {
    auto [left, right] = room.Process(0.5f * (buffer.Left(i) + buffer.Right(i)));
    buffer.Left(i) += wet * left;
    buffer.Right(i) += wet * right;
  }
}

}  // namespace plat::synth
