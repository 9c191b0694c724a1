/*
 * Turns names into noise seeds, and phases, times and cutoffs into samples, levels and filter
 * coefficients. The oscillator and the filters carry state from one sample to the next, so they
 * need one call per sample, in order. The envelope depends on its arguments alone and can be
 * evaluated at any time.
 */
#include "platform/audio/synth_blocks.h"

#include <algorithm>
#include <array>

namespace plat::synth {
namespace {

constexpr int kTableSize = 4096;

// Built on first use and then shared. The extra entry closes the cycle, so interpolating from slot
// 4095 has a right-hand neighbour.
const std::array<float, kTableSize + 1>& SineTable() {
  static const auto table = [] {
    std::array<float, kTableSize + 1> t{};
    for (int i = 0; i <= kTableSize; ++i)
      t[i] = static_cast<float>(std::sin(kTwoPi * i / kTableSize));
    return t;
  }();
  return table;
}

// Correction that rounds off a sawtooth's jump within one step dt of the wrap. It runs from -1 at
// t = 0 up to 0 at t = dt, and from 0 up to 1 as t nears 1.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

uint64_t SeedFromName(std::string_view name) {
  uint64_t h = 1469598103934665603ull;
  // Unsigned bytes keep the hash the same whether or not plain char is signed.
  for (unsigned char c : name) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

float SineCycles(double cycles) {
  const auto& table = SineTable();
  double pos = (cycles - std::floor(cycles)) * kTableSize;
  int i = static_cast<int>(pos);
  float frac = static_cast<float>(pos - i);
  return table[i] + (table[i + 1] - table[i]) * frac;
}

float Osc::Saw(double hz) {
  // At half a cycle per sample the two corrected edge zones just meet; a larger dt would make them
  // overlap.
  double dt = std::min(hz / kRate, 0.5);
  double v = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
  Step(hz);
  return static_cast<float>(v);
}

float Adsr(double t, double attack, double decay, float sustain, double release, double held) {
  auto level = [&](double x) -> double {
    if (x < 0.0) return 0.0;
    if (x < attack) return SmoothStep01(x / attack);
    return sustain + (1.0 - sustain) * std::exp(-(x - attack) / decay);
  };
  if (t < held) return static_cast<float>(level(t));
  double after = t - held;
  if (after >= release) return 0.0f;
  // The release starts from the level reached at `held`, even mid-attack: with attack 0.01 and
  // held 0.005 it fades from 0.5, so there is no jump.
  return static_cast<float>(level(held) * (1.0 - SmoothStep01(after / release)));
}

void Biquad::Set(Kind kind, double hz, double q) {
  hz = std::clamp(hz, 10.0, kRate * 0.45);
  double w = kTwoPi * hz / kRate;
  double cosw = std::cos(w);
  double alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
  double b0, b1, b2;
  switch (kind) {
    case Kind::Lowpass:
      b0 = (1.0 - cosw) / 2.0;
      b1 = 1.0 - cosw;
      b2 = b0;
      break;
    case Kind::Highpass:
      b0 = (1.0 + cosw) / 2.0;
      b1 = -(1.0 + cosw);
      b2 = b0;
      break;
    case Kind::Bandpass:
    default:
      b0 = alpha;  // 0 dB at the centre
      b1 = 0.0;
      b2 = -alpha;
      break;
  }
  double a0 = 1.0 + alpha;
  b0_ = static_cast<float>(b0 / a0);
  b1_ = static_cast<float>(b1 / a0);
  b2_ = static_cast<float>(b2 / a0);
  a1_ = static_cast<float>(-2.0 * cosw / a0);
  a2_ = static_cast<float>((1.0 - alpha) / a0);
}

PreciseBiquad PreciseBiquad::Highpass(double hz, double q, double rate) {
  const double w = kTwoPi * hz / rate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double c = std::cos(w);
  const double a0 = 1.0 + alpha;
  // Positional order is b0, b1, b2, a1, a2; the history fields keep their zero defaults, so the
  // section starts at rest.
  return {(1.0 + c) / 2.0 / a0, -(1.0 + c) / a0, (1.0 + c) / 2.0 / a0, -2.0 * c / a0,
          (1.0 - alpha) / a0};
}

}  // namespace plat::synth
