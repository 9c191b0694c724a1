#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/stereo_buffer.h"

namespace plat::synth {

// One note for an instrument: start and held length in seconds, pitch, loudness and place.
struct NoteEvent {
  double start;
  double hold;
  double midi;
  float velocity;
  float pan;
};

// Plays one note into a buffer, drawing any randomness from `rng`.
using Instrument = void (*)(StereoBuffer& out, Rng& rng, const NoteEvent& note);

// A major key; scale steps count from the tonic (7 steps an octave, negative goes down).
class MajorKey {
 public:
  explicit MajorKey(int tonicMidi) : tonic_(tonicMidi) {}
  int Note(int step) const;
  // The triad on a scale degree (0 is the tonic chord), as scale steps.
  static std::array<int, 3> Triad(int degree) { return {degree, degree + 2, degree + 4}; }
  static bool IsChordTone(int step, int degree);
  // The chord's tones moved by octaves into [low, low + 12), lowest first.
  std::array<int, 3> Voicing(int degree, int low) const;

 private:
  int tonic_;
};

// One note as played into a sequence, with what it needs to be rendered again on its own:
// the random state its instrument started from and the frames it wrote.
struct ScoredNote {
  Instrument instrument;
  NoteEvent note;
  Rng rng;
  int64_t first;
  int64_t last;
};

// Places notes on a beat grid over a looping buffer. A note that runs past the loop's end
// sounds at its start, so the loop joins itself. Timing and loudness are humanised a little,
// deterministically.
class LoopSequencer {
 public:
  LoopSequencer(StereoBuffer& out, Rng& rng, double bpm, int beatsPerBar = 4);

  double BeatSeconds() const { return 60.0 / bpm_; }
  int BeatsPerBar() const { return beatsPerBar_; }
  int Bars() const;

  void Play(Instrument instrument, double beat, double beats, double midi, float velocity,
            float pan = 0.0f);
  // From now on every note played is also written down in `score`.
  void Record(std::vector<ScoredNote>* score) { score_ = score; }

  // Percussion: no pitch, no length.
  void Hit(Instrument instrument, double beat, float velocity, float pan = 0.0f) {
    Play(instrument, beat, 0.0, 0.0, velocity, pan);
  }

 private:
  StereoBuffer& out_;
  Rng& rng_;
  double bpm_;
  int beatsPerBar_;
  std::vector<ScoredNote>* score_ = nullptr;
};

}  // namespace plat::synth
