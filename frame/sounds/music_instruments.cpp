/*
 * Synthesizes single notes into a buffer, taking start, hold, velocity and pan from the note
 * event. Sustained voices run a per-sample function under an envelope, while struck ones hand a
 * table of decaying partials to Strike. Oscillators and filters are local to each call, so
 * overlapping notes never disturb each other's phase. Only the noisy voices draw from the caller's
 * rng, so the order of notes affects their samples.
 */
#include "frame/sounds/music_instruments.h"

#include <cmath>

namespace Frame::instruments {

using namespace plat::synth;

void SoftKeys(StereoBuffer& out, Rng& rng, const NoteEvent& note) {
  constexpr double kRelease = 0.35;
  const double hz = MidiToHz(note.midi);
  Osc carrier;
  Osc modulator;
  OnePole soft(4000.0);
  // The rendered span includes the release; Adsr gets the same kRelease, so the tail is not cut
  // short.
  out.Render(note.start, note.hold + kRelease, note.pan, [&](double t) {
    // Falls from 1.05 at the onset to about 0.48 after 0.3 s, which mellows the tone.
    double index = 0.9 * std::exp(-t / 0.3) + 0.15;  // radians of phase modulation
    // Dividing by kTwoPi turns radians into cycles, the unit of the carrier's phase.
    double m = modulator.Sine(hz) * index / kTwoPi;
    float v = SineCycles(carrier.phase + m);
    carrier.Step(hz);
    return soft.Lowpass(v) * note.velocity * Adsr(t, 0.004, 0.7, 0.25f, kRelease, note.hold);
  });
}

void Vibes(StereoBuffer& out, Rng& rng, const NoteEvent& note) {
  const double hz = MidiToHz(note.midi);
  const Mode bars[] = {{hz, 1.0f, 0.9}, {hz * 4.0, 0.18f, 0.15}, {hz * 10.0, 0.03f, 0.03}};
  out.Strike(note.start, bars, note.velocity, note.pan, 0.003, note.hold + 0.6);
}

void Pluck(StereoBuffer& out, Rng& rng, const NoteEvent& note) {
  const double hz = MidiToHz(note.midi);
  // Higher harmonics start weaker and die sooner, so the pluck dulls as it rings.
  const Mode strings[] = {
      {hz, 1.0f, 0.35}, {hz * 2.0, 0.5f, 0.2}, {hz * 3.0, 0.25f, 0.12}, {hz * 4.0, 0.12f, 0.08}};
  out.Strike(note.start, strings, note.velocity, note.pan, 0.002, note.hold + 0.5);
}

void Flute(StereoBuffer& out, Rng& rng, const NoteEvent& note) {
  constexpr double kRelease = 0.12;
  const double hz = MidiToHz(note.midi);
  Osc tone;
  Osc vibrato;
  Biquad breath(Biquad::Kind::Bandpass, hz * 2.0, 2.0);
  out.Render(note.start, note.hold + kRelease, note.pan, [&](double t) {
    // Vibrato waits 0.15 s, then deepens to 0.3% of the pitch by 0.45 s: about 1.3 Hz either way
    // at 440 Hz.
    double depth = 0.003 * SmoothStep01((t - 0.15) / 0.3);
    double f = hz * (1.0 + depth * vibrato.Sine(5.0));
    // One phase drives all three harmonics, keeping them locked together through the vibrato.
    double p = tone.phase;
    float v = SineCycles(p) + 0.2f * SineCycles(2.0 * p) + 0.05f * SineCycles(3.0 * p);
    tone.Step(f);
    v += breath.Process(rng.Bipolar()) * 0.15f;
    return v * note.velocity * Adsr(t, 0.04, 0.2, 0.8f, kRelease, note.hold);
  });
}

void Bass(StereoBuffer& out, Rng& rng, const NoteEvent& note) {
  constexpr double kRelease = 0.08;
  const double hz = MidiToHz(note.midi);
  Osc osc;
  OnePole soft(800.0);
  out.Render(note.start, note.hold + kRelease, note.pan, [&](double t) {
    double p = osc.phase;
    float v = SineCycles(p) + 0.25f * SineCycles(2.0 * p);
    osc.Step(hz);
    return soft.Lowpass(v) * note.velocity * Adsr(t, 0.01, 0.25, 0.7f, kRelease, note.hold);
  });
}

void Kick(StereoBuffer& out, Rng& rng, const NoteEvent& note) {
  Osc osc;
  out.Render(note.start, 0.6, note.pan, [&](double t) {
    // The pitch drops from 118 Hz at the onset to about 74 Hz after 0.03 s, giving the thump.
    return osc.Sine(48.0 + 70.0 * std::exp(-t / 0.03)) * note.velocity *
           AttackDecay(t, 0.002, 0.12);
  });
}

void Shaker(StereoBuffer& out, Rng& rng, const NoteEvent& note) {
  Biquad high(Biquad::Kind::Highpass, 6000.0, 0.7);
  out.Render(note.start, 0.15, note.pan, [&](double t) {
    return high.Process(rng.Bipolar()) * note.velocity * AttackDecay(t, 0.004, 0.025);
  });
}

void Rim(StereoBuffer& out, Rng& rng, const NoteEvent& note) {
  const Mode block[] = {{1700.0, 0.6f, 0.02}, {3100.0, 0.3f, 0.01}};
  out.Strike(note.start, block, note.velocity, note.pan, 0.001);
}

}  // namespace Frame::instruments
