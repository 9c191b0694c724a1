#include <cmath>

#include "frame/sounds/sound_recipes.h"

namespace Frame::recipes {

using namespace plat::synth;

namespace {

// A short band-passed noise burst: the moment of contact.
void Contact(StereoBuffer& out, Rng& rng, double time, double hz, float gain, Pan pan,
             double decay) {
  Biquad band(Biquad::Kind::Bandpass, hz, 1.2);
  out.Render(time, decay * 8.0, pan, [&](double t) {
    return band.Process(rng.Bipolar()) * gain * AttackDecay(t, 0.0005, decay);
  });
}

// Wood rings briefly with widely spaced, quickly damped modes, over a low body thump.
void Knock(StereoBuffer& out, Rng& rng, double time, double f0, float gain, float weight,
           double damping) {
  const Pan pan(rng.Bipolar() * 0.1f);
  const Mode wood[] = {
      {f0, 1.0f, 0.045 * damping},
      {f0 * 2.37, 0.45f, 0.025 * damping},
      {f0 * 3.91, 0.22f, 0.014 * damping},
      {f0 * 5.80, 0.10f, 0.008 * damping},
  };
  out.Strike(time, wood, gain, pan);
  const Mode body[] = {{f0 * 0.28, weight, 0.06 * damping}};
  out.Strike(time, body, gain, 0.0f, 0.002);
  Contact(out, rng, time, 2200.0, 0.5f * gain, pan, 0.003);
}

}  // namespace

void WoodKnock(StereoBuffer& out, Rng& rng, int variant) {
  static constexpr double kPitch[] = {420.0, 360.0, 480.0, 400.0, 300.0};
  const double f0 = kPitch[variant % 5] * rng.Range(0.98, 1.02);
  switch (variant) {
    case 3:  // knock-knock
      Knock(out, rng, 0.002, f0, 1.0f, 0.6f, 1.0);
      Knock(out, rng, 0.142, f0 * 0.97, 0.8f, 0.6f, 1.0);
      break;
    case 4:  // one heavy blow with more body
      Knock(out, rng, 0.002, f0, 1.0f, 1.0f, 1.3);
      break;
    default:
      Knock(out, rng, 0.002, f0, 1.0f, 0.7f, 1.0);
      break;
  }
}

void PlateFall(StereoBuffer& out, Rng& rng, int variant) {
  const bool big = variant == 1;
  const double thudHz = big ? 150.0 : 190.0;
  const double clinkHz = (big ? 1500.0 : 1900.0) * rng.Range(0.98, 1.02);
  auto land = [&](double time, float gain) {
    // A light knock of the piece on the glaze: on a phone's speaker the clink is what is
    // heard, so the thud only gives it a little weight.
    const Mode thud[] = {{thudHz, 0.8f, 0.03}};
    out.Strike(time, thud, gain, 0.0f, 0.003);
    OnePole soft(2500.0);
    out.Render(time, 0.05, 0.0f, [&](double t) {
      return soft.Lowpass(rng.Bipolar()) * 0.6f * gain * AttackDecay(t, 0.0005, 0.006);
    });
    // Ceramic: a plate's inharmonic partials ringing over the knock.
    const Mode ceramic[] = {
        {clinkHz, 0.50f, 0.18},
        {clinkHz * 2.32, 0.34f, 0.10},
        {clinkHz * 4.25, 0.18f, 0.06},
        {clinkHz * 6.63, 0.08f, 0.04},
    };
    out.Strike(time + 0.002, ceramic, 0.9f * gain, rng.Bipolar() * 0.15f);
  };
  land(0.002, 1.0f);
  if (!big) land(0.085, 0.35f);  // a small bounce
}

void SelectClick(StereoBuffer& out, Rng& rng, int variant) {
  // A rounded "pop": a short tone that drops in pitch, over a soft wooden body, with a faint
  // tick on top. The body rings long enough to be heard over the music at a modest peak.
  Osc pop;
  out.Render(0.0, 0.11, 0.0f, [&](double t) {
    double hz = 650.0 + 450.0 * std::exp(-t / 0.02);
    return pop.Sine(hz) * AttackDecay(t, 0.001, 0.055);
  });
  const Mode body[] = {{980.0, 0.35f, 0.045}, {2150.0, 0.12f, 0.02}};
  out.Strike(0.004, body, 1.0f, 0.0f, 0.002);
  const Mode tick[] = {{3400.0, 0.25f, 0.006}};
  out.Strike(0.0, tick, 1.0f, 0.0f);
}

}  // namespace Frame::recipes
