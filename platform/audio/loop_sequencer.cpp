/*
 * Turns scale steps into MIDI notes and beats into seconds, then calls an instrument to write each
 * note into the shared buffer. Play draws twice from the shared random generator before the
 * instrument runs, so the order of calls shapes the result. When a score is set, Play also stores
 * what a later replay of the note needs.
 */
#include "platform/audio/loop_sequencer.h"

#include <algorithm>
#include <cmath>

namespace plat::synth {
namespace {

constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};

// Rounds down for negative a too, given b above zero. Step -1 gives octave -1 and index 6, one
// semitone below the tonic.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

int MajorKey::Note(int step) const {
  int octave = FloorDiv(step, 7);
  return tonic_ + 12 * octave + kMajor[step - 7 * octave];
}

bool MajorKey::IsChordTone(int step, int degree) {
  int d = ((step - degree) % 7 + 7) % 7;
  return d == 0 || d == 2 || d == 4;
}

std::array<int, 3> MajorKey::Voicing(int degree, int low) const {
  std::array<int, 3> notes{};
  auto triad = Triad(degree);
  for (int i = 0; i < 3; ++i) {
    int midi = Note(triad[i]);
    while (midi < low) midi += 12;
    while (midi >= low + 12) midi -= 12;
    notes[i] = midi;
  }
  std::sort(notes.begin(), notes.end());
  return notes;
}

LoopSequencer::LoopSequencer(StereoBuffer& out, Rng& rng, double bpm, int beatsPerBar)
    : out_(out), rng_(rng), bpm_(bpm), beatsPerBar_(beatsPerBar) {}

// The small addend keeps a whole number of bars from being floored to one less when the division
// lands just short.
int LoopSequencer::Bars() const {
  return static_cast<int>(std::floor(out_.Seconds() / (BeatSeconds() * beatsPerBar_) + 1e-6));
}

void LoopSequencer::Play(Instrument instrument, double beat, double beats, double midi,
                         float velocity, float pan) {
  // A few milliseconds late at most, never early, so the first beat never starts before zero.
  double start = beat * BeatSeconds() + rng_.Range(0.0, 0.004);
  float loudness = velocity * static_cast<float>(rng_.Range(0.92, 1.0));
  const NoteEvent note{start, beats * BeatSeconds(), midi, loudness, pan};
  if (!score_) {
    instrument(out_, rng_, note);
    return;
  }
  // Copied after the two draws above and before the instrument's own, so a replay starts from the
  // same state.
  const Rng before = rng_;
  out_.BeginExtent();
  instrument(out_, rng_, note);
  const auto [first, last] = out_.EndExtent();
  score_->push_back({instrument, note, before, first, last});
}

}  // namespace plat::synth
