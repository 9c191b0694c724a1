#include <cmath>
#include <initializer_list>

#include "frame/sounds/sound_recipes.h"

namespace Frame::recipes {

using namespace plat::synth;

namespace {

// A small glassy bell: near-harmonic partials that die away faster the higher they are.
void Bell(StereoBuffer& out, double time, double midi, float gain, Pan pan, double decay) {
  const double hz = MidiToHz(midi);
  const Mode modes[] = {
      {hz, 1.0f, decay},
      {hz * 2.0, 0.35f, decay * 0.6},
      {hz * 3.0, 0.15f, decay * 0.4},
      {hz * 4.16, 0.08f, decay * 0.25},
  };
  out.Strike(time, modes, gain, pan, 0.002);
}

// A soft mallet tone: the fundamental and the marimba's fourth-ish overtone.
void Mallet(StereoBuffer& out, double time, double midi, float gain, Pan pan) {
  const double hz = MidiToHz(midi);
  const Mode modes[] = {{hz, 1.0f, 0.45}, {hz * 3.93, 0.22f, 0.08}, {hz * 9.2, 0.04f, 0.02}};
  out.Strike(time, modes, gain, pan, 0.003);
}

// One coin: a thin metal disc rings with bright, inharmonic partials.
void Coin(StereoBuffer& out, Rng& rng, double time, float gain) {
  const double f0 = rng.Range(2600.0, 3600.0);
  const Mode modes[] = {
      {f0, 1.0f, 0.22},        {f0 * 1.47, 0.6f, 0.16},  {f0 * 1.88, 0.45f, 0.11},
      {f0 * 2.41, 0.3f, 0.07}, {f0 * 3.02, 0.18f, 0.05},
  };
  out.Strike(time, modes, gain, rng.Bipolar() * 0.4f, 0.0008);
}

// An airy sheen: high-passed noise that swells briefly.
void Sheen(StereoBuffer& out, Rng& rng, double time, float gain, double decay) {
  Biquad high(Biquad::Kind::Highpass, 7000.0, 0.7);
  out.Render(time, decay * 7.0, 0.0f, [&](double t) {
    return high.Process(rng.Bipolar()) * gain * AttackDecay(t, 0.01, decay);
  });
}

// Tiny high plinks scattered in a time window, from the major pentatonic.
void Shimmer(StereoBuffer& out, Rng& rng, int count, double from, double to, float gain) {
  static constexpr int kPentatonic[] = {0, 2, 4, 7, 9};
  for (int i = 0; i < count; ++i) {
    double midi = 96 + 12 * rng.Pick(2) + kPentatonic[rng.Pick(5)];
    Bell(out, rng.Range(from, to), midi, gain * static_cast<float>(rng.Range(0.5, 1.0)),
         rng.Bipolar() * 0.6f, 0.08);
  }
}

}  // namespace

void GlassClick(StereoBuffer& out, Rng& rng, int variant) {
  const double f0 = 2100.0 * rng.Range(0.98, 1.02);
  const Mode glass[] = {{f0, 0.6f, 0.07}, {f0 * 2.76, 0.3f, 0.04}, {f0 * 5.40, 0.12f, 0.02}};
  out.Strike(0.0, glass, 1.0f, 0.0f, 0.0008);
}

void Coins(StereoBuffer& out, Rng& rng, int variant) {
  if (variant == 0) {
    for (double time : {0.0, 0.07, 0.13, 0.22, 0.31})
      Coin(out, rng, time + rng.Range(0.0, 0.015), static_cast<float>(rng.Range(0.6, 1.0)));
    return;
  }
  // Flying money: a rising whoosh carrying a run of plinks up to a final clink.
  Biquad band;
  out.Render(0.0, 0.45, 0.0f, [&](double t) {
    band.Set(Biquad::Kind::Bandpass, 600.0 * std::pow(6.0, t / 0.45), 1.5);
    return band.Process(rng.Bipolar()) * 0.5f * Window(t, 0.45, 0.2, 0.2);
  });
  double time = 0.08;
  for (double midi : {84.0, 86.0, 88.0, 91.0, 93.0}) {
    Bell(out, time, midi, 0.35f, static_cast<float>(time - 0.25) * 2.0f, 0.12);
    time += 0.06;
  }
  Coin(out, rng, 0.42, 0.8f);
}

void Sparkle(StereoBuffer& out, Rng& rng, int variant) {
  switch (variant) {
    case 1:  // first star: one clear chime
      Bell(out, 0.0, 88, 1.0f, -0.2f, 0.3);
      Shimmer(out, rng, 5, 0.03, 0.35, 0.18f);
      Sheen(out, rng, 0.0, 0.05f, 0.08);
      break;
    case 2:  // second star: two notes up
      Bell(out, 0.0, 86, 0.8f, -0.1f, 0.25);
      Bell(out, 0.07, 91, 1.0f, 0.1f, 0.3);
      Shimmer(out, rng, 7, 0.05, 0.4, 0.18f);
      Sheen(out, rng, 0.0, 0.06f, 0.09);
      break;
    case 3:  // third star: the full arpeggio and more glitter
      for (int i = 0; i < 4; ++i) {
        static constexpr double kNotes[] = {84, 88, 91, 96};
        Bell(out, 0.06 * i, kNotes[i], 0.75f + 0.08f * i, -0.3f + 0.2f * i, 0.35);
      }
      Shimmer(out, rng, 12, 0.1, 0.6, 0.2f);
      Sheen(out, rng, 0.05, 0.07f, 0.12);
      break;
    default:  // bling: a quick high run over a sheen
      for (int i = 0; i < 4; ++i) {
        static constexpr double kNotes[] = {91, 96, 100, 103};
        Bell(out, 0.035 * i, kNotes[i], 0.55f + 0.1f * i, -0.3f + 0.2f * i, 0.25);
      }
      Shimmer(out, rng, 10, 0.05, 0.45, 0.2f);
      Sheen(out, rng, 0.0, 0.08f, 0.1);
      break;
  }
}

void Fanfare(StereoBuffer& out, Rng& rng, int variant) {
  double time = 0.0;
  for (double midi : {72.0, 76.0, 79.0}) {
    Mallet(out, time, midi, 0.7f, static_cast<float>(midi - 76) * 0.05f);
    time += 0.11;
  }
  time += 0.03;
  for (double midi : {72.0, 76.0, 79.0, 84.0}) Mallet(out, time, midi, 0.55f, 0.0f);
  Bell(out, time, 84, 0.5f, 0.15f, 0.45);
  Bell(out, time + 0.1, 91, 0.3f, -0.15f, 0.35);
  Shimmer(out, rng, 6, time + 0.05, time + 0.6, 0.12f);
}

void BottlingDone(StereoBuffer& out, Rng& rng, int variant) {
  // The cork: a short tone dropping fast, over a puff of low noise.
  Osc pop;
  OnePole puff(900.0);
  out.Render(0.0, 0.1, 0.0f, [&](double t) {
    double hz = 250.0 + 450.0 * std::exp(-t / 0.012);
    return pop.Sine(hz) * 0.8f * AttackDecay(t, 0.001, 0.02) +
           puff.Lowpass(rng.Bipolar()) * 0.5f * AttackDecay(t, 0.001, 0.01);
  });
  const Mode glass[] = {{2400.0, 0.5f, 0.12}, {2400.0 * 2.76, 0.25f, 0.06}};
  out.Strike(0.12, glass, 0.8f, 0.1f, 0.0008);
  Bell(out, 0.3, 79, 0.6f, -0.15f, 0.3);
  Bell(out, 0.45, 84, 0.75f, 0.15f, 0.35);
  Shimmer(out, rng, 4, 0.45, 0.8, 0.12f);
}

}  // namespace Frame::recipes
