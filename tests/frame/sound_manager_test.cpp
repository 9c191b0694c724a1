/*
 * Drives the sound manager over a silent backend that records what was played, moving time on
 * frame by frame to see when sources start, end and are given back. A once-play takes the front
 * source of asList and holds it until its clip ends or is stopped. A multi-play uses a source
 * without a clip, or adds one, and empties it afterwards. Both kinds draw on the AudioSource
 * components of the same object, so a source can pass from one to the other while a wait for the
 * earlier play is still pending; several tests aim at exactly that.
 */
#include "frame/sound_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "frame/sound_catalogue.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "tests/support/test_support.h"

namespace {

using Frame::SoundManager;
using plat::AudioClip;
using plat::AudioSource;

using testsupport::SilentClip;

// A manager on its own object with `sources` idle audio sources, over the silent backend,
// with a catalogue of three clips: "Click" 0.5 s, "Pour" 1 s, "Music 01main" 2 s.
class SoundManagerTest : public testsupport::EngineTest {
 protected:
  SoundManagerTest() {
    auto backend = std::make_unique<plat::NullAudio>();
    // Taken before the move below, which leaves `backend` empty. The audio system owns the object
    // from then on, so this pointer is good only while the engine lives.
    audio = backend.get();
    // The game's own clips, so a manager without a list of its own finds them.
    engine().AddSystem(std::make_shared<plat::AudioSystem>(std::move(backend),
                                                           Frame::SoundCatalogue::MakeLibrary()));
  }
  // The clips are members of this class and would be destroyed before the base class gets to its
  // engine. Resetting the engine here ends the sources while their clips still exist.
  ~SoundManagerTest() override { engine_.reset(); }  // the clips outlive every source

  // Puts the sources on the object before the manager, because the manager collects its idle
  // sources when it is added. `holder` moves to the newest object, so Sources() and
  // SourcesPlaying() speak of the last manager made.
  SoundManager* Make(int sources, const std::string& name = "SoundManager") {
    holder = engine().scene().CreateObject(name);
    for (int i = 0; i < sources; ++i) holder->AddComponent<AudioSource>()->playOnAwake = false;
    SoundManager* m = holder->AddComponent<SoundManager>();
    // Replaces the game's clips, which the manager falls back on without a list, by the short
    // silent ones. Names then resolve to clips of known length, and "Music 01main" lasts 2 s here.
    m->audioClips = {click.get(), pour.get(), music.get()};
    return m;
  }
  std::vector<AudioSource*> Sources() const { return holder->GetComponents<AudioSource>(); }
  int SourcesPlaying(const AudioClip* clip) const {
    int n = 0;
    for (AudioSource* s : Sources()) n += s->clip() == clip && s->isPlaying();
    return n;
  }
  // Asks whether the source is in asList, not whether it is quiet. A source lent to a multi-play
  // stays in that list while it sounds.
  bool Idle(AudioSource* s, const SoundManager& m) const {
    for (const auto& r : m.asList) {
      if (r.Get() == s) return true;
    }
    return false;
  }
  // Game time in whole frames of 1/60 s.
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

  std::unique_ptr<AudioClip> click = SilentClip("Click", 0.5);
  std::unique_ptr<AudioClip> pour = SilentClip("Pour", 1.0);
  std::unique_ptr<AudioClip> music = SilentClip("Music 01main", 2.0);
  plat::NullAudio* audio = nullptr;
  plat::GameObject* holder = nullptr;
};

TEST_F(SoundManagerTest, TheFirstManagerKeepsTheInstanceAndCollectsItsEmptySources) {
  plat::GameObject* obj = engine().scene().CreateObject("SoundManager");
  auto* a = obj->AddComponent<AudioSource>();
  auto* busy = obj->AddComponent<AudioSource>();
  busy->playOnAwake = false;
  // Having a clip is what marks this source as taken, although nothing is playing on it.
  busy->SetClip(pour.get());
  auto* b = obj->AddComponent<AudioSource>();
  auto* first = obj->AddComponent<SoundManager>();
  EXPECT_EQ(SoundManager::instance(), first);
  ASSERT_EQ(first->asList.size(), 2u) << "only sources without a clip are idle";
  EXPECT_EQ(first->asList[0].Get(), a);
  EXPECT_EQ(first->asList[1].Get(), b);
  EXPECT_FALSE(first->audioClips.empty()) << "without a list the catalogue is the library";
  EXPECT_NE(first->GetSoundName("Grind"), nullptr);
  EXPECT_EQ(first->GetSoundName("grind"), nullptr) << "names compare case-sensitively";

  Make(1, "Second");
  EXPECT_EQ(SoundManager::instance(), first);
  engine().scene().Destroy(obj);
  // One frame for the destruction to take effect before the instance is read again.
  Frames(1);
  EXPECT_EQ(SoundManager::instance(), nullptr);
  SoundManager* third = Make(0, "Third");
  EXPECT_EQ(SoundManager::instance(), third) << "a gone manager leaves the place free";
}

TEST_F(SoundManagerTest, AOncePlayKeepsOneVoiceAndRestartsItWhenAskedAgain) {
  SoundManager* m = Make(2);
  m->PlayOnce("Music 01main", 0.6f, true);
  AudioSource* owner = m->GetClipSource(music.get());
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner, Sources()[0]) << "the front idle source is taken";
  EXPECT_FALSE(Idle(owner, *m));
  EXPECT_FLOAT_EQ(owner->volume(), 0.6f);
  EXPECT_FLOAT_EQ(m->volume, 0.6f);
  EXPECT_TRUE(owner->loop());

  Seconds(1.0);
  // Asks for another volume and no loop, so that the checks below can tell a restart from a new
  // play with new settings.
  m->PlayOnce("Music 01main", 0.2f, false);
  EXPECT_EQ(m->GetClipSource(music.get()), owner);
  EXPECT_EQ(SourcesPlaying(music.get()), 1);
  EXPECT_TRUE(audio->Played().back().restart);
  EXPECT_FLOAT_EQ(owner->volume(), 0.6f) << "a repeat keeps the first play's volume";
  EXPECT_TRUE(owner->loop()) << "a repeat keeps the first play's loop flag";
  // 6 s since the first start, three times the clip's length. If the repeat's false loop flag had
  // set up an end-wait, the source would have been released by now.
  Seconds(5.0);
  EXPECT_TRUE(owner->isPlaying()) << "a loop sounds until it is stopped";

  m->StopSound("Music 01main");
  EXPECT_FALSE(owner->isPlaying());
  EXPECT_EQ(m->GetClipSource(music.get()), nullptr);
  EXPECT_TRUE(Idle(owner, *m));
  EXPECT_FALSE(owner->loop());
  EXPECT_EQ(owner->clip(), music.get()) << "a released once-play source keeps its clip";
}

TEST_F(SoundManagerTest, AOneShotIsReleasedAfterItsLengthFromItsFirstStart) {
  SoundManager* m = Make(1);
  std::vector<std::string> calls;
  Frame::SoundCompletedCallBack first = [&] { calls.push_back("first"); };
  Frame::SoundCompletedCallBack second = [&] { calls.push_back("second"); };
  m->PlayOnce("Pour", 1.0f, false, first);
  AudioSource* owner = m->GetClipSource(pour.get());
  Seconds(0.6);
  m->PlayOnce("Pour", 1.0f, false, second);  // a repeat registers nothing
  // The same repeat by pointer instead of by name, with `first` passed again. The single "first"
  // expected at the end shows that it was not registered twice.
  m->PlayOnce(pour.get(), 1.0f, false, first);
  EXPECT_TRUE(audio->Played().back().restart);

  // 0.95 s after the first start, just short of the 1 s clip, so nothing may have been released
  // yet.
  Seconds(0.35);
  EXPECT_EQ(m->GetClipSource(pour.get()), owner);
  EXPECT_TRUE(calls.empty());
  Seconds(0.1);  // 1.05 s after the first start, 0.45 s after the repeat
  EXPECT_EQ(m->GetClipSource(pour.get()), nullptr);
  EXPECT_FALSE(owner->isPlaying()) << "the release stops the repeat too";
  EXPECT_TRUE(Idle(owner, *m));
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  EXPECT_TRUE(m->callBackDictionary.empty());
}

TEST_F(SoundManagerTest, CallbacksRunOnlyWhenAOneShotEndsByItself) {
  SoundManager* m = Make(2);
  std::vector<std::string> calls;
  Frame::SoundCompletedCallBack stopped = [&] { calls.push_back("stopped"); };
  Frame::SoundCompletedCallBack looped = [&] { calls.push_back("looped"); };

  m->PlayOnce("Click", 1.0f, false, stopped);
  AudioSource* owner = m->GetClipSource(click.get());
  Seconds(0.2);
  m->StopSound("Click");
  EXPECT_FALSE(owner->isPlaying());
  EXPECT_TRUE(Idle(owner, *m));
  EXPECT_TRUE(m->callBackDictionary.empty()) << "a stop must drop the waiting callbacks";
  // This play begins 0.2 s after the stopped one, whose end would have come at 0.5 s, that is 0.3
  // s into this play. The check after 0.4 s therefore falls between the stale end and the real
  // one.
  m->PlayOnce("Click");  // the stopped play's end-wait must not release this one
  Seconds(0.4);
  EXPECT_NE(m->GetClipSource(click.get()), nullptr) << "released by an earlier play's end-wait";
  Seconds(0.2);
  EXPECT_EQ(m->GetClipSource(click.get()), nullptr);

  // Never stopped in this test, so the loop keeps one of the two sources and the plays of "Click"
  // below must make do with the other.
  m->PlayOnce("Music 01main", 1.0f, true, looped);
  EXPECT_TRUE(m->callBackDictionary.empty()) << "a loop registers no callback";
  Seconds(4.5);
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty vector.
  EXPECT_TRUE(calls.empty()) << calls.front();

  // Every listener of one play, in order, empty ones skipped; one that plays the clip
  // again with itself is registered for that new play.
  Frame::SoundCompletedCallBack first = [&] { calls.push_back("first"); };
  // Declared first and assigned afterwards, because the lambda refers to itself by reference in
  // order to register again.
  Frame::SoundCompletedCallBack again;
  again = [&] {
    calls.push_back("again");
    // Ends the chain: at the first call the list holds two entries and the clip is played again,
    // at the second it holds three and nothing more is started.
    if (calls.size() < 3) m->PlayOnce("Click", 1.0f, false, again);
  };
  m->PlayOnce("Click", 1.0f, false, first);
  // Added to the dictionary directly, since a repeated PlayOnce registers nothing. The empty
  // callback sits between two real ones, so calling it, or stopping at it, would show.
  m->callBackDictionary[click.get()].push_back(Frame::SoundCompletedCallBack(nullptr));
  m->callBackDictionary[click.get()].push_back(again);
  Seconds(0.55);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "again"}));
  ASSERT_NE(m->GetClipSource(click.get()), nullptr) << "the callback's new play did not start";
  Seconds(0.55);
  // The second "again" depends on the finished play's entry being gone before its listeners run.
  // Clearing the entry after them would also drop the registration that `again` had just made.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "again", "again"}));
  EXPECT_TRUE(m->callBackDictionary.empty());
}

TEST_F(SoundManagerTest, AFadedOncePlayRisesToFullVolumeOverEightTenthsOfASecond) {
  SoundManager* m = Make(1);
  m->PlayOnce("Music 01main", 0.3f, true, nullptr, true);
  AudioSource* owner = m->GetClipSource(music.get());
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->volume(), 0.0f) << "a fade starts from silence";
  // Half way through the 0.8 s fade, so the volume should be near 0.5. The wide limits do not
  // depend on the exact frame.
  Seconds(0.4);
  EXPECT_GT(owner->volume(), 0.3f);
  EXPECT_LT(owner->volume(), 0.7f);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(owner->volume(), 1.0f) << "a fade ends at full volume, whatever was asked";
}

TEST_F(SoundManagerTest, AFadingStopCrossFadesIntoTheNextClip) {
  SoundManager* m = Make(2);
  m->PlayOnce("Pour", 1.0f, true);
  AudioSource* out = m->GetClipSource(pour.get());
  // "Pour" is looping, so its end can come only from this stop and not from the clip running out.
  m->StopSound("Pour", true, music.get());
  Seconds(0.4);
  EXPECT_TRUE(out->isPlaying());
  EXPECT_LT(out->volume(), 0.7f);
  EXPECT_EQ(m->GetClipSource(music.get()), nullptr);
  // 0.9 s after the stop: the 0.8 s fade-out is over and the next clip is about 0.1 s into its own
  // rise. The two fades run one after the other, which is why no source owned the music at 0.4 s.
  Seconds(0.5);
  EXPECT_EQ(m->GetClipSource(pour.get()), nullptr);
  EXPECT_FALSE(out->isPlaying());
  AudioSource* in = m->GetClipSource(music.get());
  ASSERT_NE(in, nullptr) << "the next clip did not start";
  EXPECT_TRUE(in->loop());
  EXPECT_LT(in->volume(), 0.5f);
  Seconds(0.9);
  EXPECT_FLOAT_EQ(in->volume(), 1.0f);
  EXPECT_TRUE(in->isPlaying());
}

TEST_F(SoundManagerTest, AMultiPlayOverlapsAtMostFiveCopiesAndFreesItsSourcesAfterTheClip) {
  // With no source to begin with, the copies make the manager add its own, and the source count
  // shows how many it made.
  SoundManager* m = Make(0);
  for (int i = 0; i < 5; ++i) m->PlayMulty("Click", 0.5f);
  EXPECT_EQ(SourcesPlaying(click.get()), 5);
  m->PlayMulty("Click");
  EXPECT_EQ(audio->Played().size(), 5u) << "a sixth copy played";
  EXPECT_EQ(Sources().size(), 5u);
  EXPECT_FLOAT_EQ(Sources()[4]->volume(), 0.5f);
  EXPECT_TRUE(m->asList.empty()) << "multi-play sources are not idle for once-plays";

  Seconds(0.6);
  for (AudioSource* s : Sources()) {
    EXPECT_EQ(s->clip(), nullptr) << "a multi-play source was not emptied after the clip";
  }
  // The first source is taken again. Had the finished copies kept their clips, a sixth source
  // would have appeared here.
  m->PlayMulty("Pour");
  EXPECT_EQ(Sources().size(), 5u) << "an emptied source was not reused";
  EXPECT_EQ(Sources()[0]->clip(), pour.get());
}

TEST_F(SoundManagerTest, ForceStopRestartsThePlayingCopiesInsteadOfCountingThem) {
  SoundManager* m = Make(0);
  for (int i = 0; i < 5; ++i) m->PlayMulty("Click");
  Seconds(0.2);
  m->PlayMulty("Click", 1.0f, true);
  // The backend records restarts as plays: 5 first starts, 5 restarts and 1 new copy make 11.
  EXPECT_EQ(audio->Played().size(), 11u) << "five copies restarted and one more started";
  EXPECT_EQ(SourcesPlaying(click.get()), 6) << "with forcestop the copies do not cap the call";
  // The old copies were 0.2 s in, so a time near zero shows that they went back to the start. The
  // new copy is there anyway.
  for (AudioSource* s : Sources()) EXPECT_LT(s->time(), 0.01f);
}

TEST_F(SoundManagerTest, BeyondFiveSourcesACopyGetsATemporarySource) {
  SoundManager* m = Make(0);
  // The once-play also adds a source when none is idle, and that one counts towards the five: one
  // for the music and four for "Pour".
  m->PlayOnce("Music 01main", 1.0f, true);
  for (int i = 0; i < 4; ++i) m->PlayMulty("Pour");
  ASSERT_EQ(Sources().size(), 5u);
  m->PlayMulty("Click");
  ASSERT_EQ(Sources().size(), 6u);
  AudioSource* temporary = Sources()[5];
  EXPECT_TRUE(temporary->isPlaying());
  EXPECT_EQ(temporary->clip(), click.get());
  // Longer than "Click" at 0.5 s but shorter than "Pour" at 1 s, so the source that disappears can
  // only be the temporary one.
  Seconds(0.6);
  EXPECT_EQ(Sources().size(), 5u) << "the temporary source was not destroyed after the clip";
  EXPECT_TRUE(m->GetClipSource(music.get())->isPlaying());
}

TEST_F(SoundManagerTest, StoppingAClipNoOncePlayOwnsStopsAndEmptiesItsCopies) {
  SoundManager* m = Make(0);
  m->PlayMulty("Pour");
  m->PlayMulty("Pour");
  m->PlayMulty("Click");
  // No once-play owns "Pour", so the stop goes by clip over the sources and must hit both copies
  // but leave "Click" alone.
  m->StopSound("Pour");
  EXPECT_EQ(SourcesPlaying(pour.get()), 0);
  EXPECT_EQ(Sources()[0]->clip(), nullptr);
  EXPECT_EQ(Sources()[1]->clip(), nullptr);
  EXPECT_TRUE(Sources()[2]->isPlaying()) << "another clip was stopped";
  m->StopSound("Music 01main");  // nothing plays it: nothing happens
  EXPECT_TRUE(Sources()[2]->isPlaying());
}

TEST_F(SoundManagerTest, AOncePlayThatTakesASourceMidCopyIsNotCutWhenTheCopyEnds) {
  SoundManager* m = Make(1);
  m->PlayMulty("Click");  // on the idle source, which stays first in line for once-plays
  m->PlayOnce("Pour", 1.0f, true);
  AudioSource* owner = m->GetClipSource(pour.get());
  ASSERT_EQ(owner, Sources()[0]);
  // Past the end of the 0.5 s copy. Its clean-up must notice that the source now holds another
  // clip, or it would silence and empty the loop that took over.
  Seconds(0.8);
  EXPECT_TRUE(owner->isPlaying());
  EXPECT_EQ(owner->clip(), pour.get());
}

TEST_F(SoundManagerTest, UnknownNamesPlayAndStopNothingAndLogNothing) {
  SoundManager* m = Make(2);
  m->PlayOnce("Pour", 1.0f, true);
  log.Clear();
  m->PlayOnce("pour");
  m->PlayMulty("No such sound");
  m->StopSound("Pour ");
  // An unknown name must not start the next clip either. The play count of 1 below covers that,
  // after two frames for a late start to show.
  m->StopSound("No such sound", true, music.get());
  Frames(2);
  EXPECT_EQ(audio->Played().size(), 1u);
  EXPECT_TRUE(m->GetClipSource(pour.get())->isPlaying());
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

struct SettingsCase {
  bool sound;
  bool music;
  int byName;  // once-plays by name
  int byClip;  // once-plays by clip: only the music flag counts there
  int multi;
};

class SoundManagerSettingsTest : public SoundManagerTest,
                                 public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SoundManagerSettingsTest, ThePlayerFlagsSilenceThePlays) {
  const SettingsCase c = GetParam();
  SoundManager* m = Make(2);
  SoundManager::SetSoundSetting([&] { return c.sound; });
  SoundManager::SetMusicSetting([&] { return c.music; });
  // "Pour" is not music, yet the expected values make a play by name depend on the music flag as
  // well as on the sound flag.
  m->PlayOnce("Pour", 1.0f, true);
  m->PlayOnce(music.get(), 1.0f, true);
  m->PlayMulty("Click");
  EXPECT_EQ(SourcesPlaying(pour.get()), c.byName);
  EXPECT_EQ(SourcesPlaying(music.get()), c.byClip);
  EXPECT_EQ(SourcesPlaying(click.get()), c.multi);
}

// Read by column: a play by name needs both flags, a play by clip only the music flag, and a
// multi-play only the sound flag. The last two rows switch off one flag at a time to tell them
// apart.
INSTANTIATE_TEST_SUITE_P(Flags, SoundManagerSettingsTest,
                         ::testing::Values(SettingsCase{true, true, 1, 1, 1},
                                           SettingsCase{false, true, 0, 1, 0},
                                           SettingsCase{true, false, 0, 0, 1}));

TEST_F(SoundManagerTest, SwitchingSoundOffStillStopsTheMusic) {
  SoundManager* m = Make(1);
  bool sound = true;
  SoundManager::SetSoundSetting([&] { return sound; });
  m->PlayOnce("Music 01main", 1.0f, true);
  AudioSource* owner = m->GetClipSource(music.get());
  // The setting is a function asked again at each play, so changing the variable is enough. The
  // stop must not consult it, or music already running could no longer be silenced.
  sound = false;
  m->StopSound("Music 01main");
  EXPECT_FALSE(owner->isPlaying());
  m->PlayOnce("Music 01main");
  EXPECT_FALSE(owner->isPlaying());
}

TEST_F(SoundManagerTest, DestroyingTheManagerEndsItsPlaysWithoutCallbacks) {
  SoundManager* m = Make(1);
  bool called = false;
  m->PlayOnce("Click", 1.0f, false, [&] { called = true; });
  m->PlayOnce("Pour", 1.0f, true, nullptr, true);
  m->PlayMulty("Click");
  engine().scene().Destroy(holder);
  // Longer than the 0.5 s clip and the 0.8 s fade, so an end-wait or fade that outlived the
  // manager would have acted by now.
  Seconds(1.0);
  EXPECT_FALSE(called);
  EXPECT_EQ(audio->VoiceCount(), 0);
}

TEST(SoundManagerTemplateTest, ReadsItsCatalogueByClipNameAndRefusesUnknownOnes) {
  plat::Log::SetOutputEnabled(false);
  // Declared before the engine, so the asset directory is removed only after the engine that reads
  // from it is gone.
  testsupport::TempDir dir;
  plat::EngineOptions o;
  o.assetsDir = dir.path();
  plat::Engine engine(o);
  auto withGameSounds = [](plat::Engine& e) {
    e.AddSystem(std::make_shared<plat::AudioSystem>(std::make_unique<plat::NullAudio>(),
                                                    Frame::SoundCatalogue::MakeLibrary()));
  };
  withGameSounds(engine);
  // The template names its components by type, so both registrations have to be done before
  // Instantiate.
  plat::RegisterAudioComponents(engine.components());
  engine.components().Register<SoundManager>("SoundManager");
  // Writes the template with the given clip list. The two sources stand before the manager so that
  // it finds them when it collects its idle sources. The file is prefabs/Sound.json, while the
  // tests ask for "Prefabs/Sound".
  auto write = [&](const std::string& clips) {
    std::filesystem::create_directories(dir.path() / "prefabs");
    std::ofstream(dir.path() / "prefabs" / "Sound.json")
        << R"({"name": "Sound", "components": [{"type": "AudioSource"}, {"type": "AudioSource"},
              {"type": "SoundManager", "audioClips": [)"
        << clips << "]}]}";
  };
  write(R"("Pour", "Grind")");
  plat::GameObject* obj = engine.resources().Instantiate("Prefabs/Sound", nullptr);
  auto* m = obj->GetComponent<SoundManager>();
  ASSERT_EQ(m->audioClips.size(), 2u);
  EXPECT_EQ(m->audioClips[0]->Name(), "Pour");
  // The game's library does have "Select_Click". A manager given a list of its own must look there
  // and not fall back on the library.
  EXPECT_EQ(m->GetSoundName("Select_Click"), nullptr) << "a clip outside the catalogue was found";
  EXPECT_EQ(m->asList.size(), 2u);
  EXPECT_EQ(SoundManager::instance(), m);

  // A second engine has loaded nothing yet, so the rewritten file cannot be hidden by a template
  // kept from the first load.
  plat::Engine other(o);
  withGameSounds(other);
  plat::RegisterAudioComponents(other.components());
  other.components().Register<SoundManager>("SoundManager");
  write(R"("Pour", "No such sound")");
  // One unknown name fails the whole template, even though "Pour" beside it is valid.
  EXPECT_THROW(other.resources().Instantiate("Prefabs/Sound", nullptr), plat::AssetError);
}

}  // namespace
