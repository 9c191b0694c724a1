/*
 * Runs two sound backends through the same voice calls: a silent one whose clock moves by Advance,
 * and the SDL_mixer one on SDL's dummy driver. The silent tests can assert exact positions because
 * no real time is involved, while the SDL tests sleep or poll, since their voices end on the audio
 * thread's schedule. OpenSoundDevice is tried both ways by naming a driver in the environment
 * before the device is opened: one that exists and one that doesn't.
 */
#include "platform/audio/audio_backend.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/null_audio.h"
#include "platform/core/log.h"
#include "platform/sdl/sdl_mixer_audio.h"
#include "tests/support/mix_capture.h"

namespace {

// A ready-made clip of the given length: a quiet tone, so real playback is harmless.
std::unique_ptr<plat::AudioClip> Tone(const std::string& name, double seconds) {
  // Each frame is a left and a right sample side by side, so 0.5 s gives 22050 frames and 44100
  // samples. The cast drops a part of a frame.
  const size_t frames = static_cast<size_t>(seconds * 44100);
  std::vector<int16_t> s(frames * 2);
  // A sawtooth that climbs from 0 to 990 every 100 frames, which is 441 Hz, the same on both sides
  // and far below the 16-bit limit of 32767.
  for (size_t i = 0; i < frames; ++i)
    s[2 * i] = s[2 * i + 1] = static_cast<int16_t>((i % 100) * 10);
  return std::make_unique<plat::AudioClip>(name, std::move(s));
}

// Every test gets its own NullAudio, so voice counts and the Played log start empty. The times in
// the tests are worked out from the clip's 0.5 s.
class NullAudioTest : public ::testing::Test {
 protected:
  plat::NullAudio audio;
  std::unique_ptr<plat::AudioClip> half = Tone("half", 0.5);
};

TEST_F(NullAudioTest, AOneShotPlaysForItsLengthOfGameTime) {
  const int voice = audio.Play(*half, 0.8f, false);
  // Ids of real voices are above zero; a refused Play answers -1.
  ASSERT_GT(voice, 0);
  EXPECT_TRUE(audio.IsPlaying(voice));
  audio.Advance(0.3);
  EXPECT_TRUE(audio.IsPlaying(voice));
  EXPECT_NEAR(audio.Position(voice), 0.3, 1e-9);
  // 0.3 + 0.25 = 0.55 s, clearly past the 0.5 s end, so rounding can't decide the result.
  audio.Advance(0.25);
  EXPECT_FALSE(audio.IsPlaying(voice));
  EXPECT_FALSE(audio.Restart(voice)) << "an ended voice cannot be restarted";
}

TEST_F(NullAudioTest, ALoopPlaysUntilStoppedAndWrapsItsPosition) {
  const int voice = audio.Play(*half, 1.0f, true);
  // Steps of 0.3 s don't divide the 0.5 s loop, so the wraps fall inside a step and the rest has
  // to be carried over. Going back to zero at each wrap would end at 0.3 instead of 0.1.
  for (int i = 0; i < 7; ++i) audio.Advance(0.3);
  EXPECT_TRUE(audio.IsPlaying(voice));
  EXPECT_NEAR(audio.Position(voice), 0.1, 1e-9);  // 2.1 s into a 0.5 s loop
  audio.Stop(voice);
  EXPECT_FALSE(audio.IsPlaying(voice));
}

TEST_F(NullAudioTest, OverlappingCopiesAreSeparateVoicesAndIdsAreNeverReused) {
  const int a = audio.Play(*half, 1.0f, false);
  audio.Advance(0.2);
  const int b = audio.Play(*half, 1.0f, false);
  EXPECT_NE(a, b);
  // Now 0.55 s have passed for the first voice but only 0.35 s for the second.
  audio.Advance(0.35);
  EXPECT_FALSE(audio.IsPlaying(a));
  EXPECT_TRUE(audio.IsPlaying(b));
  audio.Stop(b);
  // Both earlier voices are over here, which is when an id could be handed out again. A caller
  // still holding the old id would then control a stranger's sound.
  const int c = audio.Play(*half, 1.0f, false);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_FALSE(audio.IsPlaying(b));
}

TEST_F(NullAudioTest, RestartPlaysFromTheStartAndExtendsTheVoice) {
  const int voice = audio.Play(*half, 0.5f, false);
  audio.Advance(0.4);
  ASSERT_TRUE(audio.Restart(voice));
  EXPECT_EQ(audio.Position(voice), 0.0);
  // 0.8 s since Play: without the restart the voice would have ended at 0.5 s.
  audio.Advance(0.4);
  EXPECT_TRUE(audio.IsPlaying(voice));
  // 0.4 + 0.1 = 0.5: a voice that has reached exactly its length counts as ended.
  audio.Advance(0.1);
  EXPECT_FALSE(audio.IsPlaying(voice));
  // A restart is logged as an entry of its own, with the clip and volume the voice got from Play.
  ASSERT_EQ(audio.Played().size(), 2u);
  EXPECT_FALSE(audio.Played()[0].restart);
  EXPECT_TRUE(audio.Played()[1].restart);
  EXPECT_EQ(audio.Played()[1].clip, "half");
  EXPECT_EQ(audio.Played()[1].volume, 0.5f);
}

TEST_F(NullAudioTest, PauseFreezesTimeForEveryVoice) {
  const int voice = audio.Play(*half, 1.0f, false);
  audio.PauseAll(true);
  // Ten times the clip's length, so any time leaking through the pause would end the voice.
  audio.Advance(5.0);
  EXPECT_TRUE(audio.IsPlaying(voice));
  EXPECT_EQ(audio.Position(voice), 0.0);
  audio.PauseAll(false);
  audio.Advance(0.5);
  EXPECT_FALSE(audio.IsPlaying(voice));
}

TEST_F(NullAudioTest, VolumeIsKeptInRangeAndStopAllEndsEverything) {
  // Both ways in have to clamp: Play gets a value above the range and SetVolume one below it.
  const int a = audio.Play(*half, 2.0f, true);
  const int b = audio.Play(*half, 0.3f, false);
  EXPECT_EQ(audio.Volume(a), 1.0f);
  audio.SetVolume(b, -1.0f);
  EXPECT_EQ(audio.Volume(b), 0.0f);
  audio.SetVolume(b, 0.25f);
  EXPECT_EQ(audio.Volume(b), 0.25f);
  audio.StopAll();
  EXPECT_FALSE(audio.IsPlaying(a));
  EXPECT_FALSE(audio.IsPlaying(b));
  EXPECT_EQ(audio.VoiceCount(), 0);
  audio.SetVolume(b, 0.5f);  // a stale voice is ignored
  // -1 lies outside the 0 to 1 range, so it can't be confused with a live voice that is turned
  // down to 0.
  EXPECT_EQ(audio.Volume(b), -1.0f);
}

TEST_F(NullAudioTest, AnEmptyClipDoesNotPlay) {
  plat::AudioClip empty("empty", std::vector<int16_t>{});
  EXPECT_EQ(audio.Play(empty, 1.0f, false), -1);
  // Looping is tried as well, because a loop has no end at which an empty voice would be dropped.
  EXPECT_EQ(audio.Play(empty, 1.0f, true), -1);
  EXPECT_TRUE(audio.Played().empty());
}

// A clip made on first use, which notes whether anyone asked for its samples.
std::unique_ptr<plat::AudioClip> Made(const std::string& name, double seconds, bool& made) {
  const size_t frames = static_cast<size_t>(seconds * 44100);
  // The clip is told its frame count up front, so its length is known without running the maker.
  // The maker holds `made` by reference, so the flag must outlive the clip.
  return std::make_unique<plat::AudioClip>(name, frames, [frames, &made] {
    made = true;
    return std::vector<int16_t>(frames * 2, 100);
  });
}

TEST(NullAudioWithMadeClips, PlayingNeverMakesTheSamples) {
  bool musicMade = false, knockMade = false;
  const auto music = Made("music", 60.0, musicMade);
  const auto knock = Made("knock", 0.35, knockMade);
  plat::NullAudio audio;
  const int m = audio.Play(*music, 1.0f, true);
  const int h = audio.Play(*knock, 1.0f, false);
  // 0.36 s is just past the knock's end. Length() is asked here as well and must not make the
  // samples either.
  audio.Advance(knock->Length() + 0.01);
  EXPECT_TRUE(audio.IsPlaying(m));
  EXPECT_FALSE(audio.IsPlaying(h));
  EXPECT_FALSE(musicMade);
  EXPECT_FALSE(knockMade);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string, since setenv may overwrite the storage that getenv points to. If the
    // variable was not set, old_ stays without a value and the destructor unsets it again.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

// Collects warnings while it is in scope, then hands the log back to the earlier sink. The sink
// holds `this`, so the object has to stay at its address for as long as it is installed.
class LogLines {
 public:
  LogLines() {
    previous_ = plat::Log::SetCapture([this](plat::LogLevel level, const std::string& text) {
      if (level == plat::LogLevel::Warning) warnings.push_back(text);
    });
  }
  ~LogLines() { plat::Log::SetCapture(std::move(previous_)); }
  std::vector<std::string> warnings;

 private:
  plat::Log::Sink previous_;
};

TEST(OpenSoundDevice, FallsBackToSilenceWithOneWarningWhenThereIsNoDevice) {
  // Set before the open, because SDL chooses its driver from this variable when audio is
  // initialised.
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  LogLines log;
  auto audio = plat::OpenSoundDevice();
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->IsSilent());
  ASSERT_EQ(log.warnings.size(), 1u);
  EXPECT_NE(log.warnings[0].find("No sound device"), std::string::npos) << log.warnings[0];
  auto clip = Tone("tone", 0.2);
  EXPECT_GT(audio->Play(*clip, 1.0f, false), 0) << "the silent fallback still keeps time";
}

// SDL's dummy driver consumes audio in real time without a sound card.
class SdlMixerAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    audio = plat::SdlMixerAudio::Open(&error);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use `audio`
    // without checking it.
    ASSERT_NE(audio, nullptr) << error;
  }

  // Waits (real time) for a condition the audio thread brings about.
  template <class F>
  bool WaitFor(F done, double seconds = 5.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      // The condition is tested before the clock, so one that already holds passes whatever the
      // time limit.
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      // Passes the backend the same 5 ms that were slept, as a game's frame loop would.
      audio->Advance(0.005);
    }
    return true;
  }

  // Declared before `audio` on purpose: the driver is chosen before SetUp opens the device, and
  // since members are destroyed in reverse order, the device closes before the old value comes
  // back.
  ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  std::unique_ptr<plat::SdlMixerAudio> audio;
};

TEST_F(SdlMixerAudioTest, PlaysOneShotsToTheirEndAndLoopsUntilStopped) {
  auto shortClip = Tone("short", 0.3);
  // The loop gets through about six passes while the 0.3 s one-shot plays.
  auto loopClip = Tone("loop", 0.05);
  EXPECT_FALSE(audio->IsSilent());
  const int once = audio->Play(*shortClip, 0.5f, false);
  const int loop = audio->Play(*loopClip, 0.5f, true);
  ASSERT_GT(once, 0);
  ASSERT_GT(loop, 0);
  EXPECT_TRUE(audio->IsPlaying(once));
  EXPECT_TRUE(WaitFor([&] { return !audio->IsPlaying(once); })) << "the one-shot never ended";
  EXPECT_TRUE(audio->IsPlaying(loop)) << "a loop outlives many lengths of its clip";
  EXPECT_FALSE(audio->Restart(once));
  EXPECT_TRUE(audio->Restart(loop));
  audio->SetVolume(loop, 0.1f);
  audio->Stop(loop);
  EXPECT_FALSE(audio->IsPlaying(loop));
}

TEST_F(SdlMixerAudioTest, AVoiceStoppedWhileItSoundsFadesOutInsteadOfBeingCut) {
  // A constant level makes a cut easy to see: it jumps from 8000 to 0 within one frame, while a
  // fade passes through the values between.
  static constexpr int16_t kLevel = 8000;
  plat::AudioClip steady("steady", std::vector<int16_t>(44100 * 2, kLevel));
  auto capture = std::make_unique<testsupport::MixCapture>();
  const int voice = audio->Play(steady, 1.0f, true);
  ASSERT_GT(voice, 0);
  ASSERT_TRUE(WaitFor([&] {
    const std::vector<int16_t> s = capture->Samples();
    // Over 4410 samples are more than 2205 frames, about 50 ms at full level, so the stop comes
    // while the voice really sounds.
    return std::count(s.begin(), s.end(), kLevel) > 4410;
  }));
  audio->Stop(voice);
  EXPECT_FALSE(audio->IsPlaying(voice)) << "a stopped voice is gone at once for the game";
  // Far longer than the 60 ms fade, which leaves time for the silence after it to be recorded too.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  audio->Advance(0.4);
  const std::vector<int16_t> mixed = capture->Samples();
  capture.reset();
  ASSERT_GT(mixed.size(), 4u);
  EXPECT_EQ(mixed.back(), 0) << "the voice never went quiet";
  // From the first full-level frame on (the steady clip itself starts with a step).
  const auto first =
      static_cast<size_t>(std::find(mixed.begin(), mixed.end(), kLevel) - mixed.begin());
  int steepest = 0;
  size_t between = 0;
  // Rounds down to a left sample and begins one frame later, so that i - 2 is still inside the
  // steady part: with first = 1000 it compares 1002 with 1000. Steps of 2 stay on the left side.
  for (size_t i = first - first % 2 + 2; i < mixed.size(); i += 2) {
    steepest = std::max(steepest, std::abs(mixed[i] - mixed[i - 2]));
    // Counts frames strictly between 400 and 7600; the comparison adds 1 or 0.
    between += mixed[i] > kLevel / 20 && mixed[i] < kLevel - kLevel / 20;
  }
  // The limit is 80 per frame. A straight fade over 60 ms, or 2646 frames, moves about 3 per
  // frame, a cut 8000.
  EXPECT_LT(steepest, kLevel / 100) << "the voice was cut off";
  // Most of a 60 ms fade lies between 5 % and 95 % of the level.
  EXPECT_GT(between, 1500u);
}

TEST_F(SdlMixerAudioTest, PausedVoicesStillCountAsPlaying) {
  auto clip = Tone("tone", 0.3);
  const int early = audio->Play(*clip, 1.0f, false);
  audio->PauseAll(true);
  const int late = audio->Play(*clip, 1.0f, false);
  // Longer than the 0.3 s clip, so a voice that ran on during the pause would be over by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  audio->Advance(0.5);
  EXPECT_TRUE(audio->IsPlaying(early)) << "paused part-way through";
  EXPECT_TRUE(audio->IsPlaying(late)) << "asked for during the pause";
  audio->PauseAll(false);
  EXPECT_TRUE(WaitFor([&] { return !audio->IsPlaying(early) && !audio->IsPlaying(late); }));
}

TEST_F(SdlMixerAudioTest, EffectsRunOutOfChannelsButNeverTakeTheLoopsChannels) {
  // Long enough that no voice ends while the loop below runs; a freed channel would raise the
  // count.
  auto clip = Tone("tone", 2.0);
  std::vector<int> voices;
  int refused = 0;
  for (int i = 0; i < plat::SdlMixerAudio::kChannels + 4; ++i) {
    // With 16 channels and 4 of them kept for loops, say, 20 tries would give 12 voices and 8
    // refusals.
    int v = audio->Play(*clip, 0.1f, false);
    if (v > 0) {
      voices.push_back(v);
    } else {
      ++refused;
    }
  }
  EXPECT_EQ(static_cast<int>(voices.size()),
            plat::SdlMixerAudio::kChannels - plat::SdlMixerAudio::kLoopChannels);
  EXPECT_EQ(refused, plat::SdlMixerAudio::kLoopChannels + 4);
  // The effects have just been refused, yet a loop still finds a channel.
  const int music = audio->Play(*clip, 0.1f, true);
  EXPECT_GT(music, 0);
  EXPECT_TRUE(audio->IsPlaying(music));
  audio->StopAll();
  EXPECT_FALSE(audio->IsPlaying(music));
  EXPECT_FALSE(audio->IsPlaying(voices.front()));
}

TEST_F(SdlMixerAudioTest, ALongClipIsMadeInTheBackgroundAndThenStarts) {
  // The maker takes 100 ms, so the checks right after Play meet a voice that has no samples yet.
  plat::AudioClip slow("slow", 4 * 44100, [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return std::vector<int16_t>(4 * 44100 * 2, 0);
  });
  const int voice = audio->Play(slow, 1.0f, true);
  ASSERT_GT(voice, 0);
  EXPECT_TRUE(audio->IsPlaying(voice)) << "a voice waiting for its samples is playing";
  EXPECT_TRUE(WaitFor([&] { return slow.HasSamples(); }));
  // Gives the backend a turn after the samples have arrived without moving its clock; the voice
  // must still count as playing.
  audio->Advance(0.0);
  EXPECT_TRUE(audio->IsPlaying(voice));
  audio->Stop(voice);
  EXPECT_FALSE(audio->IsPlaying(voice));
}

TEST_F(SdlMixerAudioTest, OnlyOneBackendHoldsTheDevice) {
  std::string error;
  // The fixture already holds the device, so this second open has to fail and say why.
  EXPECT_EQ(plat::SdlMixerAudio::Open(&error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(OpenSoundDeviceWithDevice, UsesTheSoundDeviceWhenThereIsOne) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  LogLines log;
  bool made = false;
  // At 0.12 s the clip is made within Play itself, unlike the 4 s clip above, which is made in the
  // background.
  const auto click = Made("click", 0.12, made);
  auto audio = plat::OpenSoundDevice();
  ASSERT_NE(audio, nullptr);
  EXPECT_FALSE(audio->IsSilent());
  EXPECT_TRUE(log.warnings.empty());
  EXPECT_GT(audio->Play(*click, 1.0f, false), 0);
  EXPECT_TRUE(made) << "a short clip is made the moment it is first played";
  audio.reset();  // the backend goes before the clip whose samples it plays
}

}  // namespace
