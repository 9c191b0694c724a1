#include <cmath>

#include "frame/sounds/sound_recipes.h"

namespace Frame::recipes {

using namespace plat::synth;

namespace {

// Noise through a band-pass whose centre and pan follow the given curves of u = t / length.
template <class Centre, class Place>
void Swept(StereoBuffer& out, Rng& rng, double start, double length, float gain, double q,
           Centre centre, Place place, double fadeIn, double fadeOut) {
  Biquad band;
  const auto first = static_cast<int64_t>(start * kRate);
  const auto count = static_cast<int64_t>(length * kRate);
  for (int64_t i = 0; i < count; ++i) {
    double t = i / kRate;
    double u = t / length;
    if (i % 32 == 0) band.Set(Biquad::Kind::Bandpass, centre(u), q);
    float v = band.Process(rng.Bipolar()) * gain * Window(t, length, fadeIn, fadeOut);
    out.AddPanned(first + i, v, Pan(static_cast<float>(place(u))));
  }
}

}  // namespace

void Spray(StereoBuffer& out, Rng& rng, int variant) {
  const double length = out.Seconds() - 0.02;
  const double brightness[] = {5500.0, 6500.0, 7500.0};
  Biquad high(Biquad::Kind::Highpass, 2500.0, 0.7);
  Biquad colour(Biquad::Kind::Bandpass, brightness[variant % 3], 0.8);
  OnePole soft(11000.0);
  out.Render(0.0, length, 0.0f, [&](double t) {
    float n = high.Process(rng.Bipolar());
    float hiss = soft.Lowpass(0.5f * n + colour.Process(n));
    // The first puff is a little stronger than the rest of the spray.
    float puff = 1.0f + 0.3f * static_cast<float>(std::exp(-t / 0.04));
    return hiss * puff * Window(t, length, 0.01, length * 0.45);
  });
  const Mode pump[] = {{180.0, 0.3f, 0.015}};
  out.Strike(0.0, pump, 1.0f, 0.0f, 0.002);
}

void Whoosh(StereoBuffer& out, Rng& rng, int variant) {
  const double length = out.Seconds() - 0.01;
  switch (variant) {
    case 0:
      Swept(
          out, rng, 0.0, length, 1.0f, 1.2,
          [](double u) { return 350.0 * std::pow(2600.0 / 350.0, u); },
          [](double u) { return -0.4 + 0.8 * u; }, length * 0.45, length * 0.45);
      break;
    case 1:
      Swept(
          out, rng, 0.0, length, 1.0f, 1.2,
          [](double u) { return 2600.0 * std::pow(350.0 / 2600.0, u); },
          [](double u) { return 0.4 - 0.8 * u; }, length * 0.3, length * 0.6);
      break;
    default: {
      // A slow turn: up and back down, with a faint low swell beneath.
      Swept(
          out, rng, 0.0, length, 1.0f, 0.9,
          [](double u) { return 250.0 + 1150.0 * std::sin(std::numbers::pi * u); },
          [](double u) { return 0.5 * std::sin(kTwoPi * u); }, length * 0.45, length * 0.5);
      Osc low;
      out.Render(0.0, length, 0.0f,
                 [&](double t) { return low.Sine(110.0) * 0.15f * Window(t, length, 0.3, 0.35); });
      break;
    }
  }
}

void Grind(StereoBuffer& out, Rng& rng, int variant) {
  const double length = out.Seconds();
  constexpr int kStrokes = 4;
  const double stroke = length / kStrokes;
  // Each stroke swells from nothing and back, so the loop point falls in a quiet moment.
  auto swell = [stroke](double t) {
    double u = std::fmod(t, stroke) / stroke;
    return static_cast<float>(std::pow(std::sin(std::numbers::pi * u), 1.5));
  };
  PinkNoise pink(rng.Next());
  Biquad rasp;
  Biquad rumble(Biquad::Kind::Lowpass, 250.0, 0.7);
  const auto frames = static_cast<int64_t>(out.Frames());
  for (int64_t i = 0; i < frames; ++i) {
    double t = i / kRate;
    int k = static_cast<int>(t / stroke);
    double u = (t - k * stroke) / stroke;
    // The rasp brightens on the push and darkens on the pull.
    double centre = (k % 2 == 0) ? 1200.0 + 600.0 * u : 1800.0 - 600.0 * u;
    if (i % 32 == 0) rasp.Set(Biquad::Kind::Bandpass, centre, 0.9);
    float n = pink.Next();
    out.AddPanned(i, (rasp.Process(n) * 0.9f + rumble.Process(n) * 0.3f) * swell(t), 0.0f);
  }
  // Grit: tiny resonant cracks, denser where the stroke presses hardest.
  for (double t = 0.0; t < length; t += rng.Range(0.002, 0.008)) {
    float level = swell(t);
    if (rng.Uniform() > level) continue;
    Biquad crack(Biquad::Kind::Bandpass, rng.Range(2000.0, 4500.0), 4.0);
    double decay = rng.Range(0.001, 0.003);
    float gain = static_cast<float>(rng.Range(0.2, 0.6)) * level;
    out.Render(t, decay * 6.0, rng.Bipolar() * 0.5f, [&](double s) {
      return crack.Process(rng.Bipolar()) * gain * AttackDecay(s, 0.0003, decay);
    });
  }
}

void Ambience(StereoBuffer& out, Rng& rng, int variant) {
  const double length = out.Seconds();
  // One slow breath per loop, silent at the loop point, so the join never shows.
  auto breath = [length](double t) {
    return static_cast<float>(0.5 - 0.5 * std::cos(kTwoPi * t / length));
  };
  if (variant == 0) {
    // A warm pad: a C major ninth of soft sines, each with its own slow tremolo.
    static constexpr double kNotes[] = {48, 55, 64, 67, 71, 74};
    for (int n = 0; n < 6; ++n) {
      Osc osc;
      Osc detuned;
      const double hz = MidiToHz(kNotes[n]);
      const double wobble = (n % 3 + 1) / length;
      const float gain = n == 0 ? 0.5f : 0.3f;
      out.Render(0.0, length, -0.5f + 0.2f * n, [&](double t) {
        float trem = 0.75f + 0.25f * SineCycles(wobble * t + n * 0.17);
        return (osc.Sine(hz) + 0.5f * detuned.Sine(hz + 0.125)) * gain * trem * breath(t);
      });
    }
    PinkNoise air(rng.Next());
    OnePole warm(700.0);
    out.Render(0.0, length, 0.0f,
               [&](double t) { return warm.Lowpass(air.Next()) * 0.2f * breath(t); });
    return;
  }
  // The shop's room tone: low soft noise, a little air and three distant chimes.
  PinkNoise room(rng.Next());
  OnePole low(500.0);
  Biquad air(Biquad::Kind::Highpass, 3000.0, 0.7);
  out.Render(0.0, length, 0.0f, [&](double t) {
    float n = room.Next();
    return (low.Lowpass(n) * 1.0f + air.Process(n) * 0.05f) * breath(t);
  });
  for (double time : {1.5, 4.2, 6.1}) {
    const double hz = MidiToHz(84 + 2 * rng.Pick(4));
    const Mode chime[] = {{hz, 0.12f, 0.3}, {hz * 2.0, 0.04f, 0.2}, {hz * 3.0, 0.02f, 0.1}};
    out.Strike(time, chime, 1.0f, rng.Bipolar() * 0.6f, 0.003, 1.4);
  }
  ApplyRoom(out, 0.3f, 0.78f, 0.4f);
}

}  // namespace Frame::recipes
