/*
 * Turns a composed loop into a list of notes and plays it back from them without end. MusicScore's
 * constructor plays the composition once to collect the notes, the sound that wraps past the end
 * and the room's state there, then runs a MusicStream over one pass to find the gain. Each stream
 * copies the prepared window and room, and from then on only reads the score. In a stream, Read
 * calls Mix, which renders due notes through RenderNext, adds the wrapped sound and the room, and
 * leaves scaling to Read.
 */
#include "platform/audio/music_stream.h"

#include <algorithm>
#include <cmath>

namespace plat::synth {

MusicScore::MusicScore(size_t frames, uint64_t seed, double bpm, Compose compose, int variant,
                       RoomSettings room, float peak)
    : frames_(frames), room_(room), primedRoom_(room.feedback, room.damping) {
  // An empty loop leaves start_ unset and the gain at zero; the stream's constructor and Mix both
  // allow for that.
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
    for (size_t i = frames_ - prime; i < frames_; ++i) {
      float left = tail.Left(i), right = tail.Right(i);
      if (i < wrapLeft_.size()) {
        left += wrapLeft_[i];
        right += wrapRight_[i];
      }
      // The same mono feed, wrapped part included, that Mix gives the room, so the primed state
      // matches what a pass would leave.
      primedRoom_.Process(0.5f * (left + right));
    }
  }
  // Notes that wrote nothing inside the loop live on only in the wrapped part.
  std::erase_if(notes_, [this](const ScoredNote& n) {
    return n.first > n.last || n.first < 0 || n.first >= static_cast<int64_t>(frames_);
  });
  // Streams walk the notes in this order and stop at the first that starts too late, so the starts
  // must not decrease.
  std::stable_sort(notes_.begin(), notes_.end(),
                   [](const ScoredNote& a, const ScoredNote& b) { return a.first < b.first; });
  double work = 0.0;
  for (const ScoredNote& n : notes_) {
    longestNote_ = std::max(longestNote_, static_cast<size_t>(n.last - n.first + 1));
    work += static_cast<double>(n.last - n.first + 1);
  }
  workPerFrame_ = work / static_cast<double>(frames_);
  // Room for the worst case: the longest note, starting at the far end of the look-ahead, after a
  // full block.
  start_.emplace(frames_, longestNote_ + MusicStream::kBlock + MusicStream::kLookahead, false);
  const auto ahead = static_cast<int64_t>(std::min<size_t>(MusicStream::kLookahead, frames_));
  for (; startNotes_ < notes_.size() && notes_[startNotes_].first < ahead; ++startNotes_) {
    // Drawing from a copy keeps the stored state unchanged, so the note sounds the same on every
    // pass.
    Rng rng = notes_[startNotes_].rng;
    notes_[startNotes_].instrument(*start_, rng, notes_[startNotes_].note);
  }
  // The second play finds the peak the whole loop would have.
  MusicStream probe(*this);
  // The probe uses Mix, which does not touch gain_, but everything else in the score must be in
  // place by now.
  std::vector<float> left(1024), right(1024);
  float current = 0.0f;
  for (size_t done = 0; done < frames_;) {
    const size_t n = std::min(left.size(), frames_ - done);
    probe.Mix(left.data(), right.data(), n);
    for (size_t i = 0; i < n; ++i)
      current = std::max({current, std::fabs(left[i]), std::fabs(right[i])});
    done += n;
  }
  gain_ = current > 0.0f ? peak / current : 0.0f;
}

// The stream holds a reference to this score, which must outlive it.
std::unique_ptr<SampleStream> MusicScore::Open() const {
  return std::make_unique<MusicStream>(*this);
}

// With 5 note frames per loop frame on average, a block of 1024 may take 10240.
size_t MusicScore::WorkShare(size_t frames) const {
  return static_cast<size_t>(std::ceil(2.0 * workPerFrame_ * static_cast<double>(frames)));
}

MusicStream::MusicStream(const MusicScore& score)
    : score_(score),
      window_(score.start_ ? *score.start_ : StereoBuffer(0, 1, false)),
      room_(score.primedRoom_),
      nextNote_(score.startNotes_) {
  // If the prepared window already holds every note, the next one due is the first note of the
  // second pass. This also keeps nextNote_ a valid index.
  if (nextNote_ == score_.notes_.size() && nextNote_ > 0) {
    nextNote_ = 0;
    pass_ = 1;
  }
}

int64_t MusicStream::NextNoteStart() const {
  if (score_.notes_.empty()) return INT64_MAX;
  return pass_ * static_cast<int64_t>(score_.frames_) + score_.notes_[nextNote_].first;
}

size_t MusicStream::RenderNext() {
  const ScoredNote& note = score_.notes_[nextNote_];
  // The stored note keeps its time within the loop; the offset moves it to the pass being
  // rendered.
  window_.SetPassOffset(pass_ * static_cast<int64_t>(score_.frames_));
  Rng rng = note.rng;
  note.instrument(window_, rng, note.note);
  if (++nextNote_ == score_.notes_.size()) {
    nextNote_ = 0;
    ++pass_;
  }
  return static_cast<size_t>(note.last - note.first + 1);
}

void MusicStream::Mix(float* left, float* right, size_t frames) {
  const RoomSettings& room = score_.room_;
  const auto loopFrames = static_cast<int64_t>(score_.frames_);
  for (size_t done = 0; done < frames;) {
    if (loopFrames == 0) {
      std::fill(left + done, left + frames, 0.0f);
      std::fill(right + done, right + frames, 0.0f);
      return;
    }
    const auto local = static_cast<size_t>(played_ % loopFrames);
    // Every pass starts from the room the loop's end leaves, as the whole render does.
    if (local == 0) room_ = score_.primedRoom_;
    // Blocks also stop at the loop's end, so the room's reset falls exactly on a pass's first
    // frame. A loop of 2500 frames is mixed as 1024, 1024 and 452.
    const size_t n = std::min({frames - done, kBlock, score_.frames_ - local});
    window_.MoveWindow(played_);
    const int64_t end = played_ + static_cast<int64_t>(n);
    // Every note that starts in this block sounds whole: what was not rendered ahead is now.
    size_t work = 0;
    while (NextNoteStart() < end) work += RenderNext();
    // Then notes a little ahead, while this block's share of the work lasts.
    const size_t share = score_.WorkShare(n);
    while (work < share && NextNoteStart() < end + static_cast<int64_t>(kLookahead))
      work += RenderNext();
    // Can exceed the share, since notes due now are not limited by it and the last one rendered
    // ahead is finished whole.
    lastWork_ = work;
    for (size_t i = 0; i < n; ++i) {
      const auto at = static_cast<size_t>(played_) + i;
      float& slotLeft = window_.Left(at);
      float& slotRight = window_.Right(at);
      float dryLeft = slotLeft, dryRight = slotRight;
      // A frame is taken once and its slot left at zero, so nothing already heard stays in the
      // window.
      slotLeft = slotRight = 0.0f;
      const size_t f = local + i;
      // Added on the first pass too, which therefore sounds like all later ones.
      if (f < score_.wrapLeft_.size()) {
        dryLeft += score_.wrapLeft_[f];
        dryRight += score_.wrapRight_[f];
      }
      const auto [wetLeft, wetRight] = room_.Process(0.5f * (dryLeft + dryRight));
      left[done + i] = dryLeft + room.wet * wetLeft;
      right[done + i] = dryRight + room.wet * wetRight;
    }
    played_ += static_cast<int64_t>(n);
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
      out[2 * (done + i)] = PcmSample(left[i], gain);
      out[2 * (done + i) + 1] = PcmSample(right[i], gain);
    }
    done += n;
  }
}

}  // namespace plat::synth
