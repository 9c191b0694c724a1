#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "frame/sounds/music_instruments.h"
#include "frame/sounds/sound_recipes.h"
#include "platform/audio/loop_sequencer.h"

namespace Frame::recipes {

using namespace plat::synth;

namespace {

namespace inst = Frame::instruments;

struct Song {
  double bpm;
  int tonic;                 // midi of the key's tonic in the bass-to-middle register
  std::vector<int> chords;   // one scale degree per bar
  int repeatFrom, repeatTo;  // a four-bar melody phrase heard again later
};

// Main theme in G, relaxed; level theme in C, a little brighter. Both come home to the tonic
// in their last bar and lead straight back into the first.
const Song& SongFor(int variant) {
  static const Song kMain{
      96.0, 55, {0, 5, 3, 4, 0, 5, 3, 4, 3, 4, 2, 5, 3, 4, 0, 0, 0, 5, 3, 4, 3, 4, 0, 0}, 0, 16};
  static const Song kGame{
      112.0,
      60,
      {0, 4, 5, 3, 0, 4, 5, 3, 5, 3, 0, 4, 5, 3, 0, 4, 0, 4, 5, 3, 3, 4, 2, 5, 3, 4, 0, 0},
      0,
      16};
  return variant == 1 ? kGame : kMain;
}

struct MelodyNote {
  double beat;  // from the loop's start
  double beats;
  int step;  // scale step from the tonic
};

struct Rhythm {
  std::vector<std::pair<double, double>> notes;  // start beat in the bar, length in beats
};

const std::vector<Rhythm>& Rhythms() {
  static const std::vector<Rhythm> kRhythms = {
      {{{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 1.5}, {3.5, 0.5}}},
      {{{0, 1.5}, {1.5, 0.5}, {2, 1}, {3, 1}}},
      {{{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 0.5}, {2.5, 0.5}, {3, 1}}},
      {{{0.5, 0.5}, {1, 0.5}, {1.5, 1.5}, {3, 1}}},
  };
  return kRhythms;
}

// Chord tones on strong beats and long notes, steps in between, kept inside [low, high].
std::vector<MelodyNote> ComposeMelody(const Song& song, Rng& rng, int low, int high) {
  std::vector<MelodyNote> melody;
  const int bars = static_cast<int>(song.chords.size());
  const int centre = (low + high) / 2;
  int step = centre;
  auto nearestChordTone = [&](int from, int degree) {
    for (int d = 0; d <= 7; ++d) {
      bool up = from + d <= high && MajorKey::IsChordTone(from + d, degree);
      bool down = from - d >= low && MajorKey::IsChordTone(from - d, degree);
      if (up && down) return rng.Pick(2) ? from + d : from - d;
      if (up) return from + d;
      if (down) return from - d;
    }
    return from;
  };
  for (int phrase = 0; phrase * 4 < bars; ++phrase) {
    const Rhythm& a = Rhythms()[rng.Pick(static_cast<int>(Rhythms().size()))];
    const Rhythm& b = Rhythms()[rng.Pick(static_cast<int>(Rhythms().size()))];
    for (int i = 0; i < 4 && phrase * 4 + i < bars; ++i) {
      const int bar = phrase * 4 + i;
      const int degree = song.chords[bar];
      if (bar >= song.repeatTo && bar < song.repeatTo + 4) {
        // By index over the notes so far: the copies are appended to the same list.
        const size_t written = melody.size();
        for (size_t k = 0; k < written; ++k) {
          const MelodyNote n = melody[k];
          if (n.beat >= (song.repeatFrom + i) * 4 && n.beat < (song.repeatFrom + i + 1) * 4)
            melody.push_back({n.beat + (song.repeatTo - song.repeatFrom) * 4, n.beats, n.step});
        }
        step = melody.back().step;
        continue;
      }
      const bool last = bar == bars - 1;
      // A phrase ends on a long chord tone, and the loop on the tonic.
      if (i == 3 || last) {
        const int target = last ? 0 : degree;
        int s = nearestChordTone(step, target);
        if (last) s = (std::abs(s - 7) < std::abs(s - 14)) ? 7 : 14;
        melody.push_back({bar * 4.0, 3.0, s});
        step = s;
        continue;
      }
      const Rhythm& rhythm = (i == 1) ? b : a;
      for (auto [start, length] : rhythm.notes) {
        bool strong = start == 0.0 || start == 2.0 || length >= 1.5;
        if (strong) {
          step = nearestChordTone(step, degree);
        } else {
          static constexpr int kMoves[] = {-2, -1, -1, 1, 1, 2};
          int move = kMoves[rng.Pick(6)];
          if (step + move > high || (step > centre + 2 && move > 0 && rng.Pick(2))) move = -move;
          if (step + move < low) move = -move;
          step = std::clamp(step + move, low, high);
        }
        melody.push_back({bar * 4.0 + start, length, step});
      }
    }
  }
  return melody;
}

void Accompany(LoopSequencer& seq, const Song& song, const MajorKey& key, int variant) {
  const int bars = static_cast<int>(song.chords.size());
  for (int bar = 0; bar < bars; ++bar) {
    const double b = bar * 4.0;
    const int degree = song.chords[bar];
    const auto chord = key.Voicing(degree, 59);
    int bassRoot = key.Note(degree);
    while (bassRoot >= 52) bassRoot -= 12;
    while (bassRoot < 40) bassRoot += 12;
    const int bassFifth = bassRoot + 7;
    const bool last = bar == bars - 1;
    if (last) {
      // The turnaround: everything is let go just before the loop point, so the first beat
      // comes round fresh and the loop starts from silence on its very first play too.
      for (int n : chord) seq.Play(inst::SoftKeys, b, 3.25, n, 0.3f, -0.15f);
      if (variant == 1) {
        static constexpr int kArp[] = {0, 1, 2, 3, 2, 1};
        const int tones[] = {chord[0], chord[1], chord[2], chord[0] + 12};
        for (int e = 0; e < 6; ++e)
          seq.Play(inst::Pluck, b + 0.5 * e, 0.4, tones[kArp[e]], 0.24f, -0.25f);
      }
      seq.Play(inst::Bass, b, 3.0, bassRoot, 0.5f);
      seq.Hit(inst::Kick, b, 0.5f);
      seq.Hit(inst::Kick, b + 2.0, 0.4f);
      seq.Hit(inst::Rim, b + 1.0, 0.22f, -0.2f);
      seq.Hit(inst::Rim, b + 3.0, 0.22f, -0.2f);
      for (int e = 0; e < 8; ++e) seq.Hit(inst::Shaker, b + 0.5 * e, e % 2 ? 0.16f : 0.10f, 0.3f);
      continue;
    }
    if (variant == 0) {
      for (int n : chord) {
        seq.Play(inst::SoftKeys, b, 1.8, n, 0.32f, -0.15f);
        seq.Play(inst::SoftKeys, b + 2.0, 1.8, n, 0.26f, -0.15f);
      }
      seq.Play(inst::Bass, b, 1.4, bassRoot, 0.55f);
      seq.Play(inst::Bass, b + 2.0, 0.9, bassFifth, 0.45f);
      if (bar % 2 == 1) seq.Play(inst::Bass, b + 3.5, 0.45, bassFifth + 2, 0.35f);
    } else {
      static constexpr int kArp[] = {0, 1, 2, 3, 2, 1, 2, 1};
      const int tones[] = {chord[0], chord[1], chord[2], chord[0] + 12};
      for (int e = 0; e < 8; ++e)
        seq.Play(inst::Pluck, b + 0.5 * e, 0.4, tones[kArp[e]], e % 2 ? 0.22f : 0.28f, -0.25f);
      for (int n : chord) seq.Play(inst::SoftKeys, b, 3.5, n, 0.12f, 0.2f);
      seq.Play(inst::Bass, b, 0.9, bassRoot, 0.55f);
      seq.Play(inst::Bass, b + 1.5, 0.4, bassRoot, 0.4f);
      seq.Play(inst::Bass, b + 2.0, 0.9, bassFifth, 0.5f);
      seq.Play(inst::Bass, b + 3.0, 0.4, bassRoot + 12, 0.4f);
    }
    seq.Hit(inst::Kick, b, 0.5f);
    seq.Hit(inst::Kick, b + 2.0, 0.45f);
    if (variant == 1 && bar % 2 == 1) seq.Hit(inst::Kick, b + 2.5, 0.3f);
    seq.Hit(inst::Rim, b + 1.0, 0.22f, -0.2f);
    seq.Hit(inst::Rim, b + 3.0, 0.22f, -0.2f);
    for (int e = 0; e < 8; ++e) seq.Hit(inst::Shaker, b + 0.5 * e, e % 2 ? 0.16f : 0.10f, 0.3f);
  }
}

}  // namespace

double MusicSeconds(int variant) {
  const Song& song = SongFor(variant);
  return static_cast<double>(song.chords.size()) * 4.0 * 60.0 / song.bpm;
}

double MusicBpm(int variant) { return SongFor(variant).bpm; }

const RoomSettings kMusicRoom{0.22f, 0.78f, 0.35f};

void PlayMusic(LoopSequencer& seq, Rng& rng, int variant) {
  const Song& song = SongFor(variant);
  const MajorKey key(song.tonic);
  Accompany(seq, song, key, variant);
  const Instrument lead = variant == 0 ? inst::Vibes : inst::Flute;
  const float leadLevel = variant == 0 ? 0.45f : 0.3f;
  for (const MelodyNote& n : ComposeMelody(song, rng, 7, 16))
    seq.Play(lead, n.beat, n.beats * 0.9, key.Note(n.step), leadLevel, 0.15f);
}

void Music(StereoBuffer& out, Rng& rng, int variant) {
  LoopSequencer seq(out, rng, MusicBpm(variant));
  PlayMusic(seq, rng, variant);
  ApplyRoom(out, kMusicRoom.wet, kMusicRoom.feedback, kMusicRoom.damping);
}

}  // namespace Frame::recipes
