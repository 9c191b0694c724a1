#include <cmath>
#include <functional>

#include "frame/sounds/sound_recipes.h"

namespace Frame::recipes {

using namespace plat::synth;

namespace {

struct Formants {
  double f1, f2, f3;
  float g1, g2, g3;
};

Formants Mix(const Formants& a, const Formants& b, double u) {
  auto lerp = [u](double x, double y) { return x + (y - x) * u; };
  return {lerp(a.f1, b.f1),
          lerp(a.f2, b.f2),
          lerp(a.f3, b.f3),
          static_cast<float>(lerp(a.g1, b.g1)),
          static_cast<float>(lerp(a.g2, b.g2)),
          static_cast<float>(lerp(a.g3, b.g3))};
}

// Closed lips hum through the nose: one low resonance, little above it.
constexpr Formants kHum{270, 1100, 2400, 1.0f, 0.15f, 0.06f};
// An open, relaxed "uh".
constexpr Formants kUh{650, 1250, 2700, 1.0f, 0.5f, 0.2f};

struct Syllable {
  double start;
  double length;
  std::function<double(double u)> pitch;       // Hz over u = t / length
  std::function<Formants(double u)> formants;  // the mouth over u
  float breath;                                // aspiration noise, mostly at the onset
};

// A voiced syllable: soft sawtooth pulses with a little jitter, shaped by three formants.
void Voice(StereoBuffer& out, Rng& rng, const Syllable& s, float gain) {
  Osc glottis;
  OnePole tilt(1800.0);
  OnePole jitter(8.0);
  Biquad f1, f2, f3;
  Formants f{};
  int64_t frame = 0;
  out.Render(s.start, s.length, 0.0f, [&](double t) {
    double u = t / s.length;
    // The mouth moves slowly: retune the formants every 32 samples.
    if (frame++ % 32 == 0) {
      f = s.formants(u);
      f1.Set(Biquad::Kind::Bandpass, f.f1, f.f1 / 90.0);
      f2.Set(Biquad::Kind::Bandpass, f.f2, f.f2 / 110.0);
      f3.Set(Biquad::Kind::Bandpass, f.f3, f.f3 / 170.0);
    }
    double hz = s.pitch(u) * (1.0 + 0.3 * jitter.Lowpass(rng.Bipolar()));
    float source = tilt.Lowpass(glottis.Saw(hz));
    float air = rng.Bipolar() * s.breath * static_cast<float>(std::exp(-u * 4.0));
    float x = source + air;
    float voiced = f1.Process(x) * f.g1 + f2.Process(x) * f.g2 + f3.Process(x) * f.g3;
    return voiced * gain * Window(t, s.length, 0.035, s.length * 0.35);
  });
}

}  // namespace

void Grunt(StereoBuffer& out, Rng& rng, int variant) {
  const double lift = rng.Range(0.98, 1.02);
  if (variant == 0) {
    // "hm-hm?": two hummed syllables opening slightly, the second rising like a question.
    Voice(out, rng,
          {0.02, 0.18, [=](double u) { return lift * (235.0 + 10.0 * u); },
           [](double u) { return Mix(kHum, kUh, 0.3 * u); }, 0.02f},
          1.0f);
    Voice(out, rng,
          {0.27, 0.30, [=](double u) { return lift * (240.0 + 70.0 * u * u); },
           [](double u) { return Mix(kHum, kUh, 0.7 * u); }, 0.02f},
          1.0f);
    return;
  }
  // "uh-huh": an open syllable, then a breathy one that falls contentedly.
  Voice(out, rng,
        {0.02, 0.18, [=](double u) { return lift * (260.0 - 10.0 * u); },
         [](double u) { return Mix(kHum, kUh, 0.4 + 0.6 * u); }, 0.03f},
        1.0f);
  Voice(out, rng,
        {0.28, 0.29, [=](double u) { return lift * (270.0 - 55.0 * u); },
         [](double u) { return Mix(kUh, kHum, 0.6 * u); }, 0.25f},
        1.0f);
}

void Negative(StereoBuffer& out, Rng& rng, int variant) {
  const double length = out.Seconds() - 0.06;
  auto pitch = [](double u) { return 175.0 - 50.0 * u; };
  Voice(out, rng, {0.03, length, pitch, [](double) { return kHum; }, 0.0f}, 1.0f);
  // A plain hum under the voice gives the "hmm" its rounded body.
  Osc body;
  out.Render(0.03, length, 0.0f, [&](double t) {
    return body.Sine(pitch(t / length)) * 0.35f * Window(t, length, 0.06, length * 0.35);
  });
}

}  // namespace Frame::recipes
