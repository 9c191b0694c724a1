#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/loop_sequencer.h"
#include "platform/audio/room_reverb.h"
#include "platform/audio/sample_stream.h"
#include "platform/audio/stereo_buffer.h"

namespace plat::synth {

// A music loop kept as its notes instead of its samples: a minute of stereo would be ten
// megabytes, the notes are a few dozen kilobytes. Streams render the notes a block at a time
// and give the same samples as rendering the whole loop and then its room.
//
// A note is rendered whole, and notes bunch where bars begin, so a stream renders notes a
// little ahead of where they sound, a share at a time: each block takes about twice its
// average share of the work, and no block gets the whole of a bar's first beat. The notes of
// the first seconds are rendered once with the score, so a stream starts with nothing to do.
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
  // The note frames (what a note writes, summed over notes) a block of `frames` may render
  // ahead of need.
  size_t WorkShare(size_t frames) const;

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
  double workPerFrame_ = 0.0;          // note frames per frame of the loop, on average
  std::optional<StereoBuffer> start_;  // a stream's window with the first seconds rendered
  size_t startNotes_ = 0;              // the notes rendered into it
};

// Renders a score block by block into a window a little longer than its longest note and
// the stretch it looks ahead.
class MusicStream final : public SampleStream {
 public:
  static constexpr size_t kBlock = 1024;
  // How far ahead of the block being played notes may be rendered: about two seconds.
  static constexpr size_t kLookahead = 88200;

  explicit MusicStream(const MusicScore& score);
  void Read(int16_t* out, size_t frames) override;

  // The next `frames` frames of the wet mix before scaling, into left and right.
  void Mix(float* left, float* right, size_t frames);
  // The note frames rendered for the last block mixed (at most kBlock frames).
  size_t LastBlockWork() const { return lastWork_; }

 private:
  // Where the next note to render starts on the timeline (passes round the loop, one after
  // the other), or INT64_MAX when the score has none.
  int64_t NextNoteStart() const;
  // Renders the next note into the window; its frames written.
  size_t RenderNext();

  const MusicScore& score_;
  StereoBuffer window_;
  RoomReverb room_;
  int64_t played_ = 0;  // timeline frames mixed so far
  int64_t pass_ = 0;    // the pass of the next note to render
  size_t nextNote_ = 0;
  size_t lastWork_ = 0;
};

}  // namespace plat::synth
