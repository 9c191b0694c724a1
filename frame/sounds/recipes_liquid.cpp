#include <cmath>

#include "frame/sounds/sound_recipes.h"

namespace Frame::recipes {

using namespace plat::synth;

namespace {

// A bubble closing at the surface rings at a pitch that rises as it shrinks.
void Bubble(StereoBuffer& out, double time, double hz, float gain, Pan pan, double decay) {
  Osc osc;
  out.Render(time, decay * 6.0, pan, [&](double t) {
    double rise = 1.0 + 1.5 * (1.0 - std::exp(-t / 0.012));
    return osc.Sine(hz * rise) * gain * AttackDecay(t, 0.0015, decay);
  });
}

}  // namespace

void Drip(StereoBuffer& out, Rng& rng, int variant) {
  const double hz = 650.0 * rng.Range(0.95, 1.05);
  Biquad splash(Biquad::Kind::Highpass, 4000.0, 0.7);
  out.Render(0.0, 0.02, 0.0f, [&](double t) {
    return splash.Process(rng.Bipolar()) * 0.08f * AttackDecay(t, 0.0005, 0.003);
  });
  Bubble(out, 0.001, hz, 1.0f, 0.0f, 0.03);
  Bubble(out, 0.07, hz * 1.3, 0.3f, 0.15f, 0.02);  // a smaller second drop from the splash
}

void Pour(StereoBuffer& out, Rng& rng, int variant) {
  const double length = out.Seconds();
  PinkNoise pink(rng.Next());
  Biquad stream(Biquad::Kind::Bandpass, 900.0, 0.6);
  Biquad body(Biquad::Kind::Lowpass, 300.0, 0.7);
  OnePole wobble(6.0);
  Rng flow(rng.Next());
  out.Render(0.0, length, 0.0f, [&](double t) {
    float n = pink.Next();
    // The stream's strength drifts a little, as a real pour never runs quite even.
    float level = 0.8f + 16.0f * wobble.Lowpass(flow.Bipolar());
    return (stream.Process(n) * 1.2f + body.Process(n) * 0.5f) * level *
           Window(t, length, 0.12, 0.6);
  });
  // Gurgles: short rising bubbles, about forty a second, fewer at the fading ends.
  for (double t = 0.05; t < length - 0.3; t += rng.Range(0.005, 0.045)) {
    float edge = Window(t, length, 0.3, 0.8);
    Bubble(out, t, rng.Range(300.0, 1400.0), static_cast<float>(rng.Range(0.05, 0.16)) * edge,
           rng.Bipolar() * 0.4f, rng.Range(0.012, 0.03));
  }
}

}  // namespace Frame::recipes
