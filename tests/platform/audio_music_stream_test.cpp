/*
 * Tests music that is rendered while it plays: first the buffer that holds a moving window of a
 * long loop, then a streamed clip on the SDL backend. The second test records the mix from SDL's
 * dummy driver and compares it with the numbers the stream wrote, so a lost, repeated or swapped
 * frame shows up as a wrong value at a known place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/music_stream.h"
#include "platform/sdl/sdl_mixer_audio.h"
#include "tests/support/mix_capture.h"

namespace {

using plat::synth::StereoBuffer;

TEST(WindowedStereoBuffer, KeepsOnlyItsWindowAndWhatRingsPastTheEnd) {
  StereoBuffer buffer(100, 10, true);
  // With a window of 10 frames this covers frames 40 to 49 of the 100.
  buffer.MoveWindow(40);
  buffer.BeginExtent();
  buffer.Add(39, 1.0f, 1.0f);   // before the window: gone
  buffer.Add(45, 2.0f, 3.0f);   // kept
  buffer.Add(50, 5.0f, 5.0f);   // just past the window: gone
  buffer.Add(103, 4.0f, 6.0f);  // past the loop's end: the overflow's fourth frame
  // The extent spans every frame that was offered, even those the window dropped, such as 39.
  EXPECT_EQ(buffer.EndExtent(), std::make_pair(int64_t{39}, int64_t{103}));
  EXPECT_EQ(buffer.Frames(), 100u);
  EXPECT_EQ(buffer.Left(45), 2.0f);
  EXPECT_EQ(buffer.Right(45), 3.0f);
  for (size_t i = 40; i < 50; ++i) {
    if (i == 45) continue;
    EXPECT_EQ(buffer.Left(i), 0.0f) << i;
  }
  // The overflow reaches as far as the last frame added: 103 - 100 is index 3, so four frames.
  ASSERT_EQ(buffer.OverflowLeft().size(), 4u);
  EXPECT_EQ(buffer.OverflowLeft()[3], 4.0f);
  EXPECT_EQ(buffer.OverflowRight()[3], 6.0f);
  // The slots are reused as the window moves on.
  buffer.Left(45) = buffer.Right(45) = 0.0f;
  // The window is now 46 to 55. Without the clearing above, the 2.0 left from frame 45 could be
  // added to the 7.0 in a reused slot.
  buffer.MoveWindow(46);
  buffer.Add(55, 7.0f, 7.0f);
  EXPECT_EQ(buffer.Left(55), 7.0f);
}

// A stream of a counting ramp, so the mixed output shows where every frame came from.
class RampStream : public plat::SampleStream {
 public:
  void Read(int16_t* out, size_t frames) override {
    for (size_t i = 0; i < frames; ++i) {
      // Left runs from 1 to 1000 and right from -1 to -1000, so the ramp never looks like silence
      // and the sides can't be mixed up. next_ carries on between calls, so the block size makes
      // no difference.
      out[2 * i] = static_cast<int16_t>(1 + next_ % 1000);
      // The remainder becomes an int first, so the subtraction is signed and doesn't wrap in
      // size_t.
      out[2 * i + 1] = static_cast<int16_t>(-1 - static_cast<int>(next_ % 1000));
      ++next_;
    }
  }

 private:
  size_t next_ = 0;
};

TEST(SdlMixerStreaming, AStreamedClipReachesTheDeviceFrameForFrameAndEndsAtItsLength) {
  const char* oldDriver = std::getenv("SDL_AUDIODRIVER");
  // Copied before setenv can overwrite it; after that, oldDriver only tells whether the variable
  // was set.
  const std::string restore = oldDriver ? oldDriver : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto audio = plat::SdlMixerAudio::Open(&error);
  // Put back before the ASSERT, so a failed open doesn't leave the dummy driver set for later
  // tests.
  if (oldDriver) {
    setenv("SDL_AUDIODRIVER", restore.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  ASSERT_NE(audio, nullptr) << error;
  auto capture = std::make_unique<testsupport::MixCapture>();
  // Atomic, because the maker might be run on another thread.
  std::atomic<bool> rendered{false};
  const size_t frames = 22050;
  plat::AudioClip clip("ramp", frames, [&] {
    rendered = true;
    return std::vector<int16_t>(frames * 2, 0);
  });
  clip.StreamWith([] {}, [] { return std::make_unique<RampStream>(); });
  const int voice = audio->Play(clip, 1.0f, false);
  ASSERT_GT(voice, 0);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (audio->IsPlaying(voice) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    audio->Advance(0.005);
  }
  EXPECT_FALSE(audio->IsPlaying(voice)) << "the one-shot never ended";
  const std::vector<int16_t> captured = capture->Samples();
  capture.reset();
  // The clip was declared after the backend and would be destroyed first, so the backend is closed
  // by hand while the clip still exists.
  audio.reset();
  EXPECT_FALSE(rendered) << "the streamed clip was rendered whole";
  // The ramp begins with a 1 on the left, so the first sample that isn't zero marks the start of
  // its first frame.
  const auto first = std::find_if(captured.begin(), captured.end(), [](int16_t v) { return v; });
  ASSERT_NE(first, captured.end()) << "nothing reached the device";
  const size_t at = static_cast<size_t>(first - captured.begin());
  ASSERT_GE(captured.size(), at + frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    ASSERT_EQ(captured[at + 2 * i], 1 + static_cast<int>(i % 1000)) << "frame " << i;
    ASSERT_EQ(captured[at + 2 * i + 1], -1 - static_cast<int>(i % 1000)) << "frame " << i;
  }
  // Then silence: a one-shot stream stops at the clip's end.
  EXPECT_TRUE(std::all_of(captured.begin() + static_cast<long>(at + frames * 2), captured.end(),
                          [](int16_t v) { return v == 0; }));
}

}  // namespace
