/*
 * Keeps a music loop as notes and renders them again in blocks. The MusicScore constructor
 * composes once to collect the notes, the wrapped overflow and the room's state, then runs a
 * MusicStream over the loop to set the gain. A stream plays the notes that start in each block,
 * adds the wrap and the room, and Read scales the mix to 16-bit samples. Streams refer to the
 * score without owning it, so it must outlive them.
 */
#include "platform/audio/music_stream.h"

#include <algorithm>
#include <cmath>

namespace plat::synth {

MusicScore::MusicScore(size_t frames, uint64_t seed, double bpm, Compose compose, int variant,
                       RoomSettings room, float peak)
    : frames_(frames), room_(room), primedRoom_(room.feedback, room.damping) {
  if (frames_ == 0) return;
  const size_t prime = RoomPrimeFrames(frames_);
  {
    // The first play keeps only the loop's last seconds, which prime the room, and what rings
    // past the end, which sounds again at the start.
    StereoBuffer tail(frames_, prime, true);
    tail.MoveWindow(static_cast<int64_t>(frames_ - prime));
    Rng rng(seed);
    LoopSequencer seq(tail, rng, bpm);
    seq.Record(&notes_);
    compose(seq, rng, variant);
    wrapLeft_ = tail.OverflowLeft();
    wrapRight_ = tail.OverflowRight();
    // Feeds the room the same half-sum that Mix uses, in frame order, so a stream starts with the
    // reverb the loop's end would leave. A long wrap can reach these frames too, so it is added
    // here as well.
    for (size_t i = frames_ - prime; i < frames_; ++i) {
      float left = tail.Left(i), right = tail.Right(i);
      if (i < wrapLeft_.size()) {
        left += wrapLeft_[i];
        right += wrapRight_[i];
      }
      primedRoom_.Process(0.5f * (left + right));
    }
  }
  // Notes that wrote nothing inside the loop live on only in the wrapped part.
  std::erase_if(notes_, [this](const ScoredNote& n) {
    // Dropping empty extents also keeps the length computed below at one frame or more.
    return n.first > n.last || n.first < 0 || n.first >= static_cast<int64_t>(frames_);
  });
  // Mix walks the notes with one forward index, so they must be ordered by first frame. The stable
  // sort keeps notes with equal starts in the order they were played.
  std::stable_sort(notes_.begin(), notes_.end(),
                   [](const ScoredNote& a, const ScoredNote& b) { return a.first < b.first; });
  for (const ScoredNote& n : notes_)
    longestNote_ = std::max(longestNote_, static_cast<size_t>(n.last - n.first + 1));
  // The second play finds the peak the whole loop would have.
  MusicStream probe(*this);
  // Mix does not apply gain_, so the probe can run while it is still zero. The longest note and
  // the primed room had to be settled before the probe was built, because its constructor uses
  // both.
  std::vector<float> left(1024), right(1024);
  float current = 0.0f;
  for (size_t done = 0; done < frames_;) {
    const size_t n = std::min(left.size(), frames_ - done);
    probe.Mix(left.data(), right.data(), n);
    for (size_t i = 0; i < n; ++i)
      current = std::max({current, std::fabs(left[i]), std::fabs(right[i])});
    done += n;
  }
  // A peak of 0.5 over a measured 2.0 gives a gain of 0.25. A silent loop gets zero instead of a
  // division by zero.
  gain_ = current > 0.0f ? peak / current : 0.0f;
}

std::unique_ptr<SampleStream> MusicScore::Open() const {
  return std::make_unique<MusicStream>(*this);
}

// The extra block lets a note that starts on a block's last frame fit whole. With a longest note
// of 5000 frames the window has 6024, and such a note ends at offset 6022.
MusicStream::MusicStream(const MusicScore& score)
    : score_(score),
      window_(score.frames_, score.longestNote_ + kBlock, false),
      room_(score.primedRoom_) {}

void MusicStream::Restart() {
  position_ = 0;
  nextNote_ = 0;
  // Going back to the primed room, not an empty one, carries the reverb across the join.
  room_ = score_.primedRoom_;
}

void MusicStream::Mix(float* left, float* right, size_t frames) {
  const std::vector<ScoredNote>& notes = score_.notes_;
  const RoomSettings& room = score_.room_;
  for (size_t done = 0; done < frames;) {
    if (score_.frames_ == 0) {
      std::fill(left + done, left + frames, 0.0f);
      std::fill(right + done, right + frames, 0.0f);
      return;
    }
    if (position_ >= score_.frames_) Restart();
    // A block never crosses the loop's end. A loop of 2500 frames is read as 1024, 1024 and 452,
    // and the next turn restarts it.
    const size_t n = std::min({frames - done, kBlock, score_.frames_ - position_});
    window_.MoveWindow(static_cast<int64_t>(position_));
    // Every note that starts in this block is rendered whole; the window holds its tail.
    const auto end = static_cast<int64_t>(position_ + n);
    while (nextNote_ < notes.size() && notes[nextNote_].first < end) {
      const ScoredNote& note = notes[nextNote_++];
      // The instrument advances this copy, so the saved state stays as it was for later passes and
      // other streams.
      Rng rng = note.rng;
      note.instrument(window_, rng, note.note);
    }
    for (size_t i = 0; i < n; ++i) {
      const size_t f = position_ + i;
      float& slotLeft = window_.Left(f);
      float& slotRight = window_.Right(f);
      float dryLeft = slotLeft, dryRight = slotRight;
      // Reading a frame also clears it, so nothing old remains if the window uses the slot again
      // for a later frame.
      slotLeft = slotRight = 0.0f;
      if (f < score_.wrapLeft_.size()) {
        dryLeft += score_.wrapLeft_[f];
        dryRight += score_.wrapRight_[f];
      }
      const auto [wetLeft, wetRight] = room_.Process(0.5f * (dryLeft + dryRight));
      left[done + i] = dryLeft + room.wet * wetLeft;
      right[done + i] = dryRight + room.wet * wetRight;
    }
    position_ += n;
    done += n;
  }
}

void MusicStream::Read(int16_t* out, size_t frames) {
  float left[kBlock], right[kBlock];
  const float gain = score_.gain_;
  for (size_t done = 0; done < frames;) {
    const size_t n = std::min(kBlock, frames - done);
    Mix(left, right, n);
    for (size_t i = 0; i < n; ++i) {
      // Samples are interleaved, so frame 5 fills out[10] and out[11], and out needs room for
      // twice `frames` values.
      out[2 * (done + i)] = PcmSample(left[i], gain);
      out[2 * (done + i) + 1] = PcmSample(right[i], gain);
    }
    done += n;
  }
}

}  // namespace plat::synth
