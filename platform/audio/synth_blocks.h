#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

// Small building blocks for synthesising sounds: seeded noise, oscillators,
// envelopes and filters. Everything runs at one fixed rate and is deterministic.
namespace plat::synth {

inline constexpr double kRate = 44100.0;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A small seeded generator (splitmix64), so every clip renders the same on every run.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }  // [0, 1)
  float Bipolar() { return static_cast<float>(Uniform() * 2.0 - 1.0); }       // [-1, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  int Pick(int count) { return static_cast<int>(Uniform() * count); }

 private:
  uint64_t state_;
};

// A stable seed from a clip name (FNV-1a).
uint64_t SeedFromName(std::string_view name);

// sin(2*pi*cycles) from a table; phase is in cycles, any real value.
float SineCycles(double cycles);

inline double MidiToHz(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }

// A phase accumulator; frequency may change every sample.
struct Osc {
  double phase = 0.0;  // cycles, kept in [0, 1)
  void Step(double hz) {
    phase += hz / kRate;
    phase -= std::floor(phase);
  }
  float Sine(double hz) {
    float v = SineCycles(phase);
    Step(hz);
    return v;
  }
  float Triangle(double hz) {
    float v = static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    Step(hz);
    return v;
  }
  // A sawtooth with polyBLEP edges, so low voices do not alias into a fizz.
  float Saw(double hz);
};

// Raised-cosine ramp 0..1 over [0, 1].
inline float SmoothStep01(double x) {
  if (x <= 0.0) return 0.0f;
  if (x >= 1.0) return 1.0f;
  return static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * x));
}

// A quick smooth attack then an exponential decay (time constant `decay` seconds).
inline float AttackDecay(double t, double attack, double decay) {
  if (t < 0.0) return 0.0f;
  if (t < attack) return SmoothStep01(t / attack);
  return static_cast<float>(std::exp(-(t - attack) / decay));
}

// Attack, decay to a sustain level while held, then a smooth release after `held` seconds.
float Adsr(double t, double attack, double decay, float sustain, double release, double held);

// 1 inside [0, length], with raised-cosine fades at both ends.
inline float Window(double t, double length, double fadeIn, double fadeOut) {
  if (t < 0.0 || t > length) return 0.0f;
  float in = fadeIn > 0.0 ? SmoothStep01(t / fadeIn) : 1.0f;
  float out = fadeOut > 0.0 ? SmoothStep01((length - t) / fadeOut) : 1.0f;
  return in * out;
}

// One-pole smoothing filter; Highpass returns the input minus the lowpass.
class OnePole {
 public:
  explicit OnePole(double cutoffHz = 1000.0) { SetCutoff(cutoffHz); }
  void SetCutoff(double hz) { coef_ = static_cast<float>(1.0 - std::exp(-kTwoPi * hz / kRate)); }
  float Lowpass(float x) { return state_ += coef_ * (x - state_); }
  float Highpass(float x) { return x - Lowpass(x); }

 private:
  float coef_ = 0.0f;
  float state_ = 0.0f;
};

// A second-order filter after the well-known audio cookbook formulas.
class Biquad {
 public:
  enum class Kind { Lowpass, Highpass, Bandpass };
  Biquad() = default;
  Biquad(Kind kind, double hz, double q) { Set(kind, hz, q); }
  // Retuning keeps the state, so a filter can sweep smoothly.
  void Set(Kind kind, double hz, double q);
  float Process(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A second-order section in double precision with given coefficients (a0 = 1), for filters
// whose poles sit too near the unit circle for floats: cuts far below the sample rate.
struct PreciseBiquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Process(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
  // The cookbook's second-order high-pass.
  static PreciseBiquad Highpass(double hz, double q, double rate = kRate);
};

// Pinkish noise (Paul Kellet's economy filter): softer and warmer than white noise.
class PinkNoise {
 public:
  explicit PinkNoise(uint64_t seed) : rng_(seed) {}
  float Next() {
    float white = rng_.Bipolar();
    b0_ = 0.99765f * b0_ + white * 0.0990460f;
    b1_ = 0.96300f * b1_ + white * 0.2965164f;
    b2_ = 0.57000f * b2_ + white * 1.0526913f;
    return (b0_ + b1_ + b2_ + white * 0.1848f) * 0.25f;
  }

 private:
  Rng rng_;
  float b0_ = 0, b1_ = 0, b2_ = 0;
};

// One vibrating mode of a struck object: frequency, level and decay time constant.
struct Mode {
  double hz;
  float gain;
  double decay;
};

}  // namespace plat::synth
