/*
 * Checks the game's clips as finished audio: names, lengths, levels, loop joins, music streaming
 * and preparation ahead of use. Tests built on SoundLibraryTest share one library, so a clip
 * rendered for one of them is reused by the next, and none of them may assume that a clip is still
 * unrendered. Tests about laziness, determinism, background work or streaming make libraries or
 * scores of their own for that reason. The two level tests for groups lean on each other: one ties
 * clips to their group's loudness, the other compares the groups.
 */
#include "frame/sound_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/clip_meter.h"
#include "platform/audio/music_stream.h"
#include "platform/audio/sound_library.h"

namespace {

// The clip names the game's sound table uses, written out here independently.
const std::vector<std::string> kGameClipNames = {"bg",
                                                 "click_ui",
                                                 "idle",
                                                 "money_flying",
                                                 "result",
                                                 "Star01",
                                                 "Star02",
                                                 "Star03",
                                                 "Music 01main",
                                                 "Music 02game",
                                                 "Bottling completed",
                                                 "Coins",
                                                 "Dripping liquid",
                                                 "fall on the plate 01",
                                                 "fall on the plate 02",
                                                 "Grind",
                                                 "Grunt_talk_fem_1B_1",
                                                 "Grunt_talk_fem_1B_2",
                                                 "hammer_dodo01",
                                                 "hammer_dodo02",
                                                 "hammer_dodo03",
                                                 "hammer_knock01",
                                                 "hammer_knock02",
                                                 "Negative",
                                                 "Pour",
                                                 "quick transitions (1)",
                                                 "quick transitions (2)",
                                                 "Select_Click",
                                                 "Spary perfume01",
                                                 "Spary perfume02",
                                                 "Spary perfume03",
                                                 "Turn to",
                                                 "bling"};

// Chooses the length range in the laziness test and supplies the parameters of LoopJoinTest. A new
// looping clip has to be added here as well as to the name list, or its join goes unchecked.
const std::set<std::string> kLoops = {"Music 01main", "Music 02game", "Grind", "bg", "idle"};

// The magnitude of the lowest 16-bit sample, so levels lie between 0 and 1: -32768 gives exactly
// 1.0 and 16384 gives 0.5.
constexpr double kFullScale = 32768.0;

// One library for every test here, so each clip is synthesised once per run.
class SoundLibraryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The derived suites inherit this function and run it again. The function-local static keeps
    // the library from being made anew, and holds it until the program exits, so the raw pointer
    // stays valid for them too.
    static const auto shared = Frame::SoundCatalogue::MakeLibrary();
    library = shared.get();
  }
  static const plat::SoundLibrary* library;
};
const plat::SoundLibrary* SoundLibraryTest::library = nullptr;

TEST_F(SoundLibraryTest, EveryGameClipNameHasAClipAndNoOtherNamesExist) {
  for (const std::string& name : kGameClipNames) {
    const plat::AudioClip* clip = library->Get(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->Name(), name);
    EXPECT_EQ(clip->SampleRate(), 44100) << name;
    EXPECT_EQ(clip->Channels(), 2) << name;
  }
  const auto names = library->ClipNames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            std::set<std::string>(kGameClipNames.begin(), kGameClipNames.end()));
}

TEST_F(SoundLibraryTest, NamesMatchExactly) {
  // Near misses on purpose: wrong case, a trailing space, a number past the last star. The table
  // spells its perfume clips "Spary", so the dictionary spelling must find nothing.
  for (const char* wrong : {"", "grind", "Grind ", "Music 01Main", "Star04", "Spray perfume01"})
    EXPECT_EQ(library->Get(wrong), nullptr) << '"' << wrong << '"';
}

TEST(SoundLibraryLaziness, LengthsAreKnownWithoutSynthesising) {
  // A library of its own, since the shared one may already hold samples rendered for other tests
  // and HasSamples would then be true.
  const auto fresh = Frame::SoundCatalogue::MakeLibrary();
  for (const std::string& name : kGameClipNames) {
    const plat::AudioClip* clip = fresh->Get(name);
    ASSERT_NE(clip, nullptr);
    const double length = clip->Length();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It has to come before the kLoops branch, because both music names are in that set too and
    // would fall under the 15 s limit.
    if (name.rfind("Music", 0) == 0) {
      EXPECT_GE(length, 50.0) << name;
      EXPECT_LE(length, 70.0) << name;
    } else if (kLoops.count(name)) {
      EXPECT_GE(length, 1.0) << name;
      EXPECT_LE(length, 15.0) << name;
    } else {
      EXPECT_GE(length, 0.08) << name;
      EXPECT_LE(length, 6.0) << name;
    }
    EXPECT_FALSE(clip->HasSamples()) << name << " was synthesised just to learn its length";
  }
}

struct Level {
  double peak = 0.0;
  double rms = 0.0;
};

// Takes both channels together, as the samples are interleaved. The input must not be empty, since
// the mean divides by its size. The sum is kept in a double because a minute of loud squares goes
// far beyond the range of an int.
Level Measure(const std::vector<int16_t>& s) {
  Level level;
  double sum = 0.0;
  for (int16_t v : s) {
    level.peak = std::max(level.peak, std::abs(v) / kFullScale);
    sum += static_cast<double>(v) * v;
  }
  level.rms = std::sqrt(sum / s.size()) / kFullScale;
  return level;
}

class ClipQualityTest : public SoundLibraryTest,
                        public ::testing::WithParamInterface<std::string> {};

TEST_P(ClipQualityTest, IsAudibleUnclippedAndStartsAndEndsAtRest) {
  // Dereferenced without a check: a missing name is reported by the name test above, and would
  // crash here.
  const plat::AudioClip& clip = *library->Get(GetParam());
  const std::vector<int16_t>& s = clip.Samples();
  // Two samples per frame, left and right. This is an ASSERT because the code below indexes from
  // the end of the vector.
  ASSERT_EQ(s.size(), clip.FrameCount() * 2);
  const Level level = Measure(s);
  // The two peak limits leave headroom under full scale and reject a near-silent clip. The rms
  // limit also catches a clip that is silent but for one spike, which would pass on peak alone.
  EXPECT_LT(level.peak, 0.9);
  EXPECT_GT(level.peak, 0.1);
  EXPECT_GT(level.rms, 0.01);
  // A clip that starts or stops away from zero clicks.
  const double rest = 0.02 * kFullScale;
  // Both channels of the first and of the last frame. The limit is 0.02 * 32768 = 655.36, so a
  // sample of 655 passes and one of 656 fails.
  for (size_t i : {size_t{0}, size_t{1}, s.size() - 2, s.size() - 1})
    EXPECT_LE(std::abs(s[i]), rest) << "sample " << i;
  const Frame::SoundRecipe& recipe = *Frame::SoundCatalogue::Find(GetParam());
  if (recipe.group == Frame::SoundGroup::Music) return;  // set by peak, and checked below
  const plat::ClipLevels levels = plat::MeasureClip(s, clip.SampleRate(), recipe.loop);
  // Rumble and offset no speaker plays would only take level from what is heard.
  EXPECT_LT(levels.below30, 0.02);
  EXPECT_LT(std::fabs(levels.dc), 1e-4);
  // Clips of one group sound equally loud: by their loudest 0.4 s, not by their peak.
  EXPECT_NEAR(levels.momentary, Frame::SoundCatalogue::Loudness(recipe.group), 0.5);
}

// GoogleTest accepts only letters, digits and underscores in these names, so "quick transitions
// (1)" becomes "quick_transitions__1_". Clip names must stay distinct after the replacement, or
// two tests would share a name. The cast matters because isalnum is undefined for negative char
// values.
std::string TestId(const ::testing::TestParamInfo<std::string>& info) {
  std::string id;
  for (char c : info.param) id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return id;
}

INSTANTIATE_TEST_SUITE_P(AllClips, ClipQualityTest, ::testing::ValuesIn(kGameClipNames), TestId);

class LoopJoinTest : public SoundLibraryTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(LoopJoinTest, EndRunsIntoTheStartWithoutAStep) {
  const plat::AudioClip& clip = *library->Get(GetParam());
  const std::vector<int16_t>& s = clip.Samples();
  const size_t frames = clip.FrameCount();
  const size_t window = 2205;  // 50 ms on each side of the loop point
  for (int ch = 0; ch < 2; ++ch) {
    auto at = [&](size_t frame) { return static_cast<int>(s[2 * frame + ch]); };
    // The largest jump between neighbouring frames within the window on either side of the loop
    // point, taken per channel. It sets the allowance for the join: a steepest jump of 100 permits
    // 208. The fixed 8 leaves some slack where the sound is almost still and the steepest jump is
    // near zero.
    int steepest = 0;
    for (size_t f = frames - window; f + 1 < frames; ++f)
      steepest = std::max(steepest, std::abs(at(f + 1) - at(f)));
    for (size_t f = 0; f + 1 < window; ++f)
      steepest = std::max(steepest, std::abs(at(f + 1) - at(f)));
    // Going round the loop must be no rougher than playing on either side of it.
    EXPECT_LE(std::abs(at(0) - at(frames - 1)), 2 * steepest + 8) << "channel " << ch;
  }
}

INSTANTIATE_TEST_SUITE_P(Loops, LoopJoinTest, ::testing::ValuesIn(kLoops), TestId);

TEST_F(SoundLibraryTest, TapsAreHeardOverTheMusicAndUnderTheRewards) {
  // Starts at the meter's silence value so that the first loop measured replaces it. The louder of
  // the two loops is the one a tap has to beat.
  double loudestMusic = plat::LoudnessMeter::kSilence;
  for (const char* name : {"Music 01main", "Music 02game"}) {
    const auto music = plat::LoudnessMeter::FromPcm(library->Get(name)->Samples(), 44100, true);
    loudestMusic = std::max(loudestMusic, music.MaxMomentary());
  }
  // This is the loudness set for the group, not a measured one. ClipQualityTest holds the clips
  // within 0.5 of it, so a margin of 1.0 over the music still leaves a measured tap more than 0.5
  // above it.
  const double tap = Frame::SoundCatalogue::Loudness(Frame::SoundGroup::Tap);
  EXPECT_GT(tap, loudestMusic + 1.0) << "a button tap is lost under the music";
  EXPECT_LT(tap, Frame::SoundCatalogue::Loudness(Frame::SoundGroup::Reward) - 1.0);
}

TEST_F(SoundLibraryTest, FallsOnThePlateKeepTheirLevelOnASmallSpeaker) {
  // A phone's speaker plays little below 300 Hz: a thud that lives there almost vanishes,
  // where the hammer's knock keeps most of its level.
  auto measure = [](const char* name) {
    return plat::MeasureClip(library->Get(name)->Samples(), 44100, false);
  };
  // The hammer serves as the yardstick instead of a fixed figure, so a change to "hammer_dodo02"
  // moves the limit for both plate sounds.
  const plat::ClipLevels hammer = measure("hammer_dodo02");
  for (const char* name : {"fall on the plate 01", "fall on the plate 02"}) {
    const plat::ClipLevels plate = measure(name);
    EXPECT_GE(plate.highPass300Db, hammer.highPass300Db) << name;
    EXPECT_LT(plate.below200, 0.5) << name;
  }
}

TEST_F(SoundLibraryTest, MusicLoopsDoNotFadeOut) {
  // The music must keep its level to the end, or the loop would breathe every minute.
  for (const char* name : {"Music 01main", "Music 02game"}) {
    const std::vector<int16_t>& s = library->Get(name)->Samples();
    // Counted in samples: 10 * 44100 * 2 = 882000. The length test requires at least 50 s of
    // music, so the first and last stretches cannot overlap or run past the vector.
    const size_t tenSeconds = 10 * 44100 * 2;
    std::vector<int16_t> first(s.begin(), s.begin() + tenSeconds);
    std::vector<int16_t> last(s.end() - tenSeconds, s.end());
    EXPECT_GT(Measure(last).rms, 0.5 * Measure(first).rms) << name;
  }
}

// Two libraries, because asking one twice could simply return the samples it had kept. A sound
// that drew on state shared between renders, such as one running random sequence, would differ
// here.
TEST(SoundLibraryDeterminism, SeparateLibrariesRenderTheSameSamples) {
  const auto a = Frame::SoundCatalogue::MakeLibrary();
  const auto b = Frame::SoundCatalogue::MakeLibrary();
  for (const char* name : {"Coins", "Pour", "Grind", "Grunt_talk_fem_1B_2"})
    EXPECT_EQ(a->Get(name)->Samples(), b->Get(name)->Samples()) << name;
}

TEST(SoundLibraryBackground, ClipsAskedForDuringBackgroundWorkAreComplete) {
  // No background work is started on this one, so its samples are made by the thread that asks and
  // give the result to compare with.
  const auto reference = Frame::SoundCatalogue::MakeLibrary();
  const auto library = Frame::SoundCatalogue::MakeLibrary();
  library->PrepareInBackground();
  library->PrepareInBackground();  // a second call must not start a second worker
  // The main thread may race the worker for any clip; both must see the same finished samples.
  for (const char* name : {"Select_Click", "Star03", "Pour"})
    EXPECT_EQ(library->Get(name)->Samples(), reference->Get(name)->Samples()) << name;
}

TEST(SoundLibraryBackground, MakesEveryClipAheadButTheAmbienceBeds) {
  const auto owned = Frame::SoundCatalogue::MakeLibrary();
  plat::SoundLibrary& library = *owned;
  library.PrepareInBackground();
  // Polls for at least 12000 * 10 ms, two minutes, before giving up. The ASSERT after the loop
  // turns a worker that never finishes into a failure instead of a hang.
  for (int i = 0; i < 12000 && !library.AheadPrepared(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(library.AheadPrepared());
  for (const std::string& name : kGameClipNames) {
    // The two beds are left out of the work done ahead. They must still be unprepared here, so
    // nothing before this loop may ask for their samples.
    const bool bed = name == "bg" || name == "idle";
    EXPECT_EQ(library.Get(name)->Prepared(), !bed) << name;
  }
  EXPECT_FALSE(library.AllPrepared());
  // A bed left behind is still whole when asked for.
  for (const char* name : {"bg", "idle"})
    EXPECT_EQ(library.Get(name)->Samples().size(), library.Get(name)->FrameCount() * 2) << name;
  // True only because the loop above asked for both beds, which rendered them on demand.
  EXPECT_TRUE(library.AllPrepared());
}

// The whole loop as it used to be made, against the same loop streamed from its notes.
class MusicStreamTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MusicStreamTest, StreamsTheSamplesOfTheWholeRenderRoundAndRound) {
  const Frame::SoundRecipe* recipe = Frame::SoundCatalogue::Find(GetParam());
  ASSERT_NE(recipe, nullptr);
  ASSERT_TRUE(Frame::SoundCatalogue::Streams(*recipe));
  const std::vector<int16_t> whole = Frame::SoundCatalogue::Render(*recipe);
  const auto score = Frame::SoundCatalogue::Score(*recipe);
  const size_t frames = score->Frames();
  ASSERT_EQ(whole.size(), frames * 2);
  auto stream = score->Open();
  // Reads of odd sizes, across the loop point and on into a second pass.
  const size_t total = frames + frames / 3;
  std::vector<int16_t> streamed(total * 2);
  size_t done = 0;
  // The sizes run 1, 8, 57, 400, 2801, 4599 and so on. The remainder plus one lies between 1 and
  // 5003, so a step is never zero and the loop always moves forward.
  for (size_t step = 1; done < total; step = step * 7 % 5003 + 1) {
    const size_t n = std::min(step, total - done);
    stream->Read(streamed.data() + done * 2, n);
    done += n;
  }
  int worst = 0;
  size_t off = 0;
  // The index wraps round the whole render, so samples of the second pass are compared with the
  // beginning of the loop again.
  for (size_t i = 0; i < total * 2; ++i) {
    const int d = std::abs(streamed[i] - whole[i % whole.size()]);
    if (d > 1) ++off;
    worst = std::max(worst, d);
  }
  // Only the order of float sums differs: a rounding step now and then, never more.
  EXPECT_LE(worst, 2);
  // `off` counts samples while `total` counts frames, so this allows fewer than one sample in
  // 2000. For a 50 s loop, 2205000 frames, `total` is 2940000 and at most 2939 samples may be off.
  EXPECT_LT(off, total / 1000) << "samples off by more than one step";
}

TEST_P(MusicStreamTest, NoDeviceBufferRendersMoreThanItsShareAndOneNote) {
  const auto score = Frame::SoundCatalogue::Score(*Frame::SoundCatalogue::Find(GetParam()));
  ASSERT_NE(score, nullptr);
  int64_t longest = 0;
  // The last frame belongs to the note, hence the + 1: a note from frame 10 to frame 19 is 10
  // frames long.
  for (const plat::synth::ScoredNote& n : score->Notes())
    longest = std::max(longest, n.last - n.first + 1);
  // A block may exceed its share by one note, so the longest note of the score is added as the
  // worst case.
  const size_t bound = score->WorkShare(1024) + static_cast<size_t>(longest);
  plat::synth::MusicStream stream(*score);
  std::vector<int16_t> buffer(1024 * 2);
  size_t most = 0, total = 0;
  // Two passes: the loop point and the second pass's first bar too.
  for (size_t done = 0; done < 2 * score->Frames(); done += 1024) {
    stream.Read(buffer.data(), 1024);
    most = std::max(most, stream.LastBlockWork());
    total += stream.LastBlockWork();
  }
  // Where bars begin, a single buffer would otherwise render several seconds of notes.
  EXPECT_LE(most, bound);
  // A work counter that stayed at zero would meet the bound above without proving anything.
  EXPECT_GT(total, 0u) << "nothing was rendered";
}

INSTANTIATE_TEST_SUITE_P(Loops, MusicStreamTest, ::testing::Values("Music 01main", "Music 02game"),
                         [](const auto& info) { return info.index == 0 ? "Main" : "Game"; });

TEST(MusicStreaming, OnlyTheMusicIsStreamedAndPreparingItNeverRendersItWhole) {
  const auto owned = Frame::SoundCatalogue::MakeLibrary();
  const plat::SoundLibrary& library = *owned;
  for (const auto& clip : library.Clips()) {
    const bool music = clip->Name().rfind("Music", 0) == 0;
    EXPECT_EQ(clip->Streams(), music) << clip->Name();
  }
  const plat::AudioClip& music = *library.Get("Music 02game");
  // The order matters: the clip must be unprepared first, and opening the stream must prepare it
  // while leaving it without whole samples.
  EXPECT_FALSE(music.Prepared());
  auto stream = music.OpenStream();
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(music.Prepared());
  EXPECT_FALSE(music.HasSamples());
  std::vector<int16_t> start(44100 * 2);
  stream->Read(start.data(), 44100);
  EXPECT_TRUE(std::any_of(start.begin(), start.end(), [](int16_t v) { return v != 0; }));
  // A clip that is not streamed gives no stream, so a caller has to check for null and use its
  // samples instead.
  EXPECT_EQ(library.Get("Coins")->OpenStream(), nullptr);
}

}  // namespace
