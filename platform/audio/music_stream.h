#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/loop_sequencer.h"
#include "platform/audio/room_reverb.h"
#include "platform/audio/sample_stream.h"
#include "platform/audio/stereo_buffer.h"

namespace plat::synth {

// A music loop kept as its notes instead of its samples: a minute of stereo would be ten
// megabytes, the notes are a few dozen kilobytes. Streams render the notes a block at a time
// and give the same samples as rendering the whole loop and then its room.
class MusicScore {
 public:
  using Compose = void (*)(LoopSequencer& seq, Rng& rng, int variant);

  // Plays the loop once to write its notes down and a second time to learn its peak; this
  // costs about two whole renders, on whichever thread builds it.
  MusicScore(size_t frames, uint64_t seed, double bpm, Compose compose, int variant,
             RoomSettings room, float peak);

  size_t Frames() const { return frames_; }
  const std::vector<ScoredNote>& Notes() const { return notes_; }
  // The scale that brings the loop to its peak level.
  float Gain() const { return gain_; }

  // A new stream from the loop's first frame; many may play at once.
  std::unique_ptr<SampleStream> Open() const;

 private:
  friend class MusicStream;
  size_t frames_;
  RoomSettings room_;
  std::vector<ScoredNote> notes_;  // by first frame written
  size_t longestNote_ = 0;         // frames from a note's first write to its last
  std::vector<float> wrapLeft_;    // what notes ringing past the end add to the start
  std::vector<float> wrapRight_;
  RoomReverb primedRoom_;  // the room as the loop's end leaves it
  float gain_ = 0.0f;
};

// Renders a score block by block into a window a little longer than its longest note.
class MusicStream final : public SampleStream {
 public:
  explicit MusicStream(const MusicScore& score);
  void Read(int16_t* out, size_t frames) override;

  // The next `frames` frames of the wet mix before scaling, into left and right.
  void Mix(float* left, float* right, size_t frames);

 private:
  static constexpr size_t kBlock = 1024;
  void Restart();

  const MusicScore& score_;
  StereoBuffer window_;
  RoomReverb room_;
  size_t position_ = 0;
  size_t nextNote_ = 0;
};

}  // namespace plat::synth
