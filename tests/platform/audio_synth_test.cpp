/*
 * Tests the clip library and the synth's stereo buffer without a sound device. The library test
 * counts how often samples are made, which shows when that work is done and that it isn't done
 * twice. The buffer tests give a loop and a one-shot the same sound close to their end: what rings
 * on must come round to the loop's start and must not appear at the one-shot's.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/sound_library.h"
#include "platform/audio/stereo_buffer.h"

namespace {

using namespace std::chrono_literals;

// A clip whose samples take a moment to make and count how often they were made.
std::unique_ptr<plat::AudioClip> CountedClip(const char* name, std::atomic<int>& made) {
  // 4410 frames make 8820 samples. The counter is held by reference and may be raised by the
  // worker, so it is atomic and must outlive the clip.
  return std::make_unique<plat::AudioClip>(name, 4410, [&made] {
    ++made;
    std::this_thread::sleep_for(5ms);
    return std::vector<int16_t>(8820, 7);
  });
}

TEST(SoundLibrary, FindsClipsByExactNameAndMakesAheadOnlyWhatIsMarkedSo) {
  std::atomic<int> made{0};
  plat::SoundLibrary library;
  library.Add(CountedClip("tap", made));
  library.Add(CountedClip("bed", made), false);
  library.Add(CountedClip("Tap", made));
  EXPECT_EQ(library.ClipNames(), (std::vector<std::string>{"tap", "bed", "Tap"}));
  ASSERT_NE(library.Get("Tap"), nullptr);
  EXPECT_EQ(library.Get("Tap")->Name(), "Tap");
  // Covers an empty name, wrong case, a trailing space and a mere beginning of "bed".
  for (const char* wrong : {"", "TAP", "tap ", "be"})
    EXPECT_EQ(library.Get(wrong), nullptr) << wrong;
  EXPECT_EQ(made, 0) << "adding a clip made its samples";

  library.PrepareInBackground();
  library.PrepareInBackground();  // a second call must not start a second worker
  // The game thread may race the worker for a clip: it gets the finished samples, made once.
  EXPECT_EQ(library.Get("Tap")->Samples(), std::vector<int16_t>(8820, 7));
  // Polls for at most 500 * 10 ms = 5 s, so a stuck worker fails the test instead of hanging it.
  for (int i = 0; i < 500 && !library.AheadPrepared(); ++i) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(library.AheadPrepared());
  EXPECT_FALSE(library.Get("bed")->Prepared());
  EXPECT_FALSE(library.AllPrepared());
  // "tap" and "Tap", once each; a clip made by both the worker and this thread would give 3.
  EXPECT_EQ(made, 2);
  EXPECT_EQ(library.Get("bed")->Samples().size(), 8820u)
      << "a clip left behind is made when asked for";
  EXPECT_TRUE(library.AllPrepared());
}

TEST(StereoBuffer, ALoopCarriesTailsPastItsEndRoundToItsStart) {
  const plat::synth::Mode ring[] = {{440.0, 1.0f, 0.05}};
  plat::synth::StereoBuffer loop(4410, true);
  plat::synth::StereoBuffer oneShot(4410, false);
  // Frame 4000 of 4410 leaves 410 frames, about 9 ms, so the ring is still sounding at the end.
  for (auto* buffer : {&loop, &oneShot}) buffer->Strike(4000 / 44100.0, ring, 1.0f, 0.0f);
  auto energyBefore = [](const plat::synth::StereoBuffer& b, size_t frames) {
    double sum = 0.0;
    for (size_t i = 0; i < frames; ++i) sum += b.Left(i) * b.Left(i);
    return sum;
  };
  EXPECT_GT(energyBefore(loop, 2000), 1.0);
  EXPECT_EQ(energyBefore(oneShot, 2000), 0.0);
  EXPECT_EQ(oneShot.Left(4409), 0.0f) << "a one-shot's cut tail must fade to zero by its end";
}

TEST(StereoBuffer, TheRoomOfALoopRingsFromItsEndIntoItsStart) {
  plat::synth::StereoBuffer loop(44100, true);
  plat::synth::StereoBuffer oneShot(44100, false);
  for (auto* buffer : {&loop, &oneShot}) {
    // A single click 100 frames before the end, so echoes later than that fall past it.
    buffer->Add(44000, 1.0f, 1.0f);
    plat::synth::ApplyRoom(*buffer, 0.5f, 0.8f, 0.3f);
  }
  double loopStart = 0.0, oneShotStart = 0.0;
  for (size_t i = 0; i < 4410; ++i) {
    // Absolute values, so that positive and negative samples can't cancel out.
    loopStart += std::fabs(loop.Left(i));
    oneShotStart += std::fabs(oneShot.Left(i));
  }
  EXPECT_GT(loopStart, 0.01);
  EXPECT_EQ(oneShotStart, 0.0);
}

}  // namespace
