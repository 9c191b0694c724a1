/*
 * Tests AudioSource, the scene component that plays clips, against a NullAudio whose voices and
 * log can be read directly. The fixture steps the engine frame by frame, and that game time
 * reaches the backend through the AudioSystem, so no real time has to pass. The later tests cover
 * how an AudioSystem is installed, how clips are found by name in its library, and how sources are
 * built from JSON templates.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio.h"
#include "platform/audio/sound_library.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "tests/support/test_support.h"

namespace {

using plat::AudioClip;
using plat::AudioSource;

using testsupport::SilentClip;

class AudioSourceTest : public testsupport::EngineTest {
 protected:
  AudioSourceTest() {
    auto backend = std::make_unique<plat::NullAudio>();
    // Taken before the move below: the AudioSystem owns the backend from then on, and this pointer
    // is good only while the engine lives.
    audio = backend.get();
    // Must come before the first AudioSource, because adding one to an engine that has no
    // AudioSystem installs a default one.
    engine().AddSystem(std::make_shared<plat::AudioSystem>(std::move(backend)));
    source = engine().scene().CreateObject("speaker")->AddComponent<AudioSource>();
    source->SetClip(half.get());
  }
  // `half` belongs to this class and would be destroyed before the base class's engine_, hence the
  // reset by hand.
  ~AudioSourceTest() override { engine_.reset(); }  // the clips outlive every source

  // Game time in whole frames of 1/60 s.
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

  std::unique_ptr<AudioClip> half = SilentClip("half", 0.5);
  plat::NullAudio* audio = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, AOneShotPlaysForItsLengthOfGameTimeAndKeepsTime) {
  source->SetVolume(0.7f);
  source->Play();
  ASSERT_TRUE(source->isPlaying());
  ASSERT_EQ(audio->Played().size(), 1u);
  EXPECT_EQ(audio->Played()[0].clip, "half");
  EXPECT_FLOAT_EQ(audio->Played()[0].volume, 0.7f);
  EXPECT_FALSE(audio->Played()[0].loop);

  // 0.3 * 60 + 0.5 = 18.5 is cut to 18 frames; without the half, a product just under 18 would
  // lose one.
  Seconds(0.3);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.3, 1e-3);

  engine().time().timeScale = 0.0f;  // a stopped game clock holds the sound's clock too
  // Twice the clip's length, so a sound that ignored the time scale would have ended.
  Seconds(1.0);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.3, 1e-3);
  engine().time().timeScale = 1.0f;

  Seconds(0.25);
  EXPECT_FALSE(source->isPlaying());
  // A source whose clip has ended reads 0, not the clip's length.
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, PlayingAgainRestartsTheSameVoiceFromItsStart) {
  source->Play();
  Seconds(0.3);
  source->Play();
  EXPECT_EQ(audio->VoiceCount(), 1);
  ASSERT_EQ(audio->Played().size(), 2u);
  EXPECT_TRUE(audio->Played()[1].restart);
  EXPECT_EQ(source->time(), 0.0f);
  // 0.7 s since the first Play, but only 0.4 s since the restart.
  Seconds(0.4);
  EXPECT_TRUE(source->isPlaying()) << "the restart did not give the clip its full length again";
}

TEST_F(AudioSourceTest, TheLoopFlagCountsWhilePlaying) {
  source->SetLoop(true);
  source->Play();
  // 1.2 s is two passes of 0.5 s and 0.2 s of the third.
  Seconds(1.2);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.2, 1e-3);

  source->SetLoop(false);  // ends at the end of this pass
  // 0.2 + 0.25 = 0.45 s is still inside the pass; the next 0.1 s crosses its end at 0.5 s.
  Seconds(0.25);
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(audio->VoiceCount(), 0);

  source->Play();  // a one-shot turned into a loop goes round again
  source->SetLoop(true);
  Seconds(1.3);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumeAndMuteReachThePlayingVoice) {
  source->Play();
  // Relies on a fresh backend giving its first voice the id 1; each test has its own backend.
  const int voice = 1;
  source->SetVolume(1.5f);
  EXPECT_EQ(source->volume(), 1.0f);
  source->SetVolume(0.4f);
  EXPECT_FLOAT_EQ(audio->Volume(voice), 0.4f);
  source->SetMute(true);
  // Muting turns the voice down but leaves the source's own volume alone, which is how unmuting
  // gets back to 0.4.
  EXPECT_EQ(audio->Volume(voice), 0.0f);
  EXPECT_FLOAT_EQ(source->volume(), 0.4f);
  source->SetMute(false);
  EXPECT_FLOAT_EQ(audio->Volume(voice), 0.4f);
}

TEST_F(AudioSourceTest, StopPauseClipChangeAndDisableSilenceTheSource) {
  source->Play();
  Seconds(0.2);
  source->Pause();
  // A source's own pause makes isPlaying false, while the pause of the whole app, tested below,
  // leaves it true.
  EXPECT_FALSE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.2, 1e-3) << "a paused source keeps its position";
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());

  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(audio->VoiceCount(), 0);

  source->Play();
  auto other = SilentClip("other", 1.0);
  source->SetClip(other.get());
  EXPECT_FALSE(source->isPlaying()) << "a new clip must stop the old one";
  EXPECT_EQ(audio->VoiceCount(), 0);

  source->Play();
  source->SetEnabled(false);
  EXPECT_EQ(audio->VoiceCount(), 0);
  source->Play();
  EXPECT_EQ(audio->VoiceCount(), 0) << "a disabled source played";
  source->SetEnabled(true);
  // The cast selects the overload that takes a clip; SetClip also accepts a name, so a bare
  // nullptr could be ambiguous.
  source->SetClip(static_cast<const AudioClip*>(nullptr));
  source->Play();
  EXPECT_EQ(audio->VoiceCount(), 0) << "a source without a clip played";
}

TEST_F(AudioSourceTest, OnlyTheStartCanBeSought) {
  source->Play();
  Seconds(0.3);
  // A refused seek must leave the position as it was.
  EXPECT_FALSE(source->SetTime(0.1f));
  EXPECT_NEAR(source->time(), 0.3, 1e-3);
  EXPECT_TRUE(source->SetTime(0.0f));
  EXPECT_EQ(source->time(), 0.0f);
  // 0.3 + 0.4 = 0.7 s would be past the end if SetTime(0) hadn't started the clip over.
  Seconds(0.4);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheSourceStopsItsVoice) {
  source->Play();
  engine().scene().Destroy(source->gameObject());
  // Runs a frame so that a deferred destruction can take place. `source` must not be used after
  // this.
  Frames(1);
  EXPECT_EQ(audio->VoiceCount(), 0);
}

TEST_F(AudioSourceTest, TheAppPauseHoldsEverySound) {
  source->Play();
  Seconds(0.2);
  engine().NotifyPause(true);
  EXPECT_TRUE(audio->Paused());
  // Frames go on being stepped during the pause, so it is the pause and not a lack of game time
  // that holds the sound.
  Seconds(1.0);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.2, 1e-3);
  engine().NotifyPause(false);
  EXPECT_FALSE(audio->Paused());
  // 0.2 + 0.35 = 0.55 s, just past the end once the pause is over.
  Seconds(0.35);
  EXPECT_FALSE(source->isPlaying());
}

// A library of clips that only have a length, under the given names.
std::unique_ptr<plat::SoundLibrary> Library(std::initializer_list<const char*> names) {
  auto library = std::make_unique<plat::SoundLibrary>();
  for (const char* name : names) library->Add(SilentClip(name, 0.5));
  return library;
}

TEST(AudioSystemTest, IsInstalledOnFirstUseSilentAndWithoutClips) {
  plat::Log::SetOutputEnabled(false);
  plat::Engine engine;
  // No AudioSystem was added, so it is this component that brings one in.
  auto* s = engine.scene().CreateObject("speaker")->AddComponent<AudioSource>();
  plat::AudioSystem* system = engine.FindSystem<plat::AudioSystem>();
  ASSERT_NE(system, nullptr);
  EXPECT_TRUE(system->backend().IsSilent()) << "an engine the game gave no sound must be silent";
  EXPECT_TRUE(system->library().Clips().empty());
  EXPECT_FALSE(s->SetClip("Grind"));
}

TEST(AudioSystemTest, FindsTheLibrarysClipsByExactNameAndMakesNoneForSilence) {
  plat::Log::SetOutputEnabled(false);
  plat::Engine engine;
  engine.AddSystem(std::make_shared<plat::AudioSystem>(std::make_unique<plat::NullAudio>(),
                                                       Library({"Grind", "Pour"})));
  auto* s = engine.scene().CreateObject("speaker")->AddComponent<AudioSource>();
  plat::AudioSystem& system = plat::AudioSystem::Of(engine);
  EXPECT_TRUE(s->SetClip("Grind"));
  EXPECT_EQ(s->clip(), system.library().Get("Grind"));
  EXPECT_FALSE(s->SetClip("grind"));
  // A name that isn't found clears the clip; the source doesn't keep the one it had.
  EXPECT_EQ(s->clip(), nullptr);
  EXPECT_FALSE(system.library().AllPrepared()) << "a silent run made its clips";
}

// Builds sources the way game content does, from a JSON file in a temporary assets directory, with
// a library that knows just "Grind" and "Pour".
class AudioSourceTemplateTest : public ::testing::Test {
 protected:
  AudioSourceTemplateTest() {
    plat::Log::SetOutputEnabled(false);
    plat::EngineOptions o;
    o.assetsDir = dir.path();
    engine = std::make_unique<plat::Engine>(o);
    engine->AddSystem(std::make_shared<plat::AudioSystem>(std::make_unique<plat::NullAudio>(),
                                                          Library({"Grind", "Pour"})));
    // Templates name their components as text, so the type has to be registered before one is
    // instantiated.
    plat::RegisterAudioComponents(engine->components());
  }
  void Write(const std::string& components) {
    // The tests ask for "Prefabs/Speaker" while the directory is lower case, so the lookup has to
    // bridge the two where file names are case-sensitive.
    auto file = dir.path() / "prefabs" / "Speaker.json";
    std::filesystem::create_directories(file.parent_path());
    // The text goes between the brackets, so callers pass JSON objects separated by commas. The
    // stream is a temporary and closes at the end of the statement, so the file is complete before
    // it is read.
    std::ofstream(file) << R"({"name": "Speaker", "components": [)" << components << "]}";
  }
  // Declared before the engine, so the directory outlives it.
  testsupport::TempDir dir;
  std::unique_ptr<plat::Engine> engine;
};

TEST_F(AudioSourceTemplateTest, ReadsItsFieldsAndPlaysOnAwake) {
  Write(R"({"type": "AudioSource", "clip": "Grind", "volume": 0.5, "loop": true,
            "playOnAwake": true},
           {"type": "AudioSource", "clip": "Pour", "playOnAwake": false})");
  plat::GameObject* obj = engine->resources().Instantiate("Prefabs/Speaker", nullptr);
  ASSERT_NE(obj, nullptr);
  auto sources = obj->GetComponents<AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  ASSERT_NE(sources[0]->clip(), nullptr);
  EXPECT_EQ(sources[0]->clip()->Name(), "Grind");
  EXPECT_FLOAT_EQ(sources[0]->volume(), 0.5f);
  EXPECT_TRUE(sources[0]->loop());
  // No frame has been run: instantiating alone starts the clip.
  EXPECT_TRUE(sources[0]->isPlaying());
  EXPECT_EQ(sources[1]->clip()->Name(), "Pour");
  EXPECT_FALSE(sources[1]->isPlaying());
}

TEST_F(AudioSourceTemplateTest, AnUnknownClipNameIsAContentError) {
  Write(R"({"type": "AudioSource", "clip": "No such sound"})");
  try {
    engine->resources().Instantiate("Prefabs/Speaker", nullptr);
    // FAIL leaves the test here; an exception of another type would not be caught below and would
    // fail it too.
    FAIL() << "an unknown clip was accepted";
  } catch (const plat::AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("No such sound"), std::string::npos) << e.what();
  }
}

}  // namespace
