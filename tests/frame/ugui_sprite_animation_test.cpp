/*
 * Drives a sprite animation component through engine frames and checks which sprite it puts on its
 * Image. The fixture builds an inactive UI object, fills in the component's fields and then
 * activates it, because autoplay and the choice of frame list take effect on waking. Tests then
 * step time in 0.02 s frames and read the current frame, the Image's sprite and a count of
 * completion events. The last test uses no fixture: it writes a prefab as JSON, registers the
 * component types with an engine of its own and instantiates the prefab by path.
 */
#include "frame/ugui_sprite_animation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "frame/content_adapt.h"
#include "frame/frame_components.h"
#include "frame/game_system.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_components.h"
#include "tests/support/test_support.h"

namespace {

using Frame::GameSystem;
using Frame::UGUISpriteAnimation;

// Serves both as the authored list and as the expected order of sprites: "Sprites/Ring/" gives
// "Sprites/Ring/0" up to "Sprites/Ring/9".
std::vector<std::string> Frames10(const std::string& prefix) {
  std::vector<std::string> out;
  for (int i = 0; i < 10; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

class SpriteAnimationTest : public testsupport::EngineTest {
 protected:
  // An animation with ten frames "Sprites/Ring/<i>", showing frame 0; set up fills in the
  // authored fields before the object wakes.
  UGUISpriteAnimation* Make(const std::function<void(UGUISpriteAnimation&)>& setUp = {}) {
    plat::RectTransform* rt = plat::CreateUiObject(engine().scene(), "Ring", nullptr);
    // The object must be inactive while components are added. Otherwise the animation would wake
    // with empty frame lists and before setUp has set AutoPlay, Loop or isText.
    rt->gameObject()->SetActive(false);
    image = rt->gameObject()->AddComponent<plat::Image>();
    image->SetSprite("Sprites/Ring/0");
    auto* anim = rt->gameObject()->AddComponent<UGUISpriteAnimation>();
    anim->SpriteFrames = Frames10("Sprites/Ring/");
    anim->ENSpriteFrames = Frames10("Sprites/RingEN/");
    if (setUp) setUp(*anim);
    // Waking happens here, so with AutoPlay the animation is already playing when Make returns.
    rt->gameObject()->SetActive(true);
    // Added after waking, yet no completion is missed, since an animation has to run through its
    // frames before it can complete.
    anim->OnCompleteHandle.AddListener([this] { ++completions; });
    return anim;
  }
  // Runs frames of 0.02 s until the animation stops (at most n), noting each new sprite.
  void Run(UGUISpriteAnimation* anim, int n) {
    // The limit n keeps a looping animation, or one that fails to stop, from hanging the test.
    for (int i = 0; i < n && anim->IsPlaying; ++i) {
      Frames(1, 0.02f);
      // Only neighbouring repeats are folded, so a sprite that comes back later is noted again and
      // a wrong order still shows up.
      if (shown.empty() || shown.back() != image->sprite()) shown.push_back(image->sprite());
    }
  }

  // Points at the Image of the latest Make call; the scene owns it.
  plat::Image* image = nullptr;
  std::vector<std::string> shown;
  int completions = 0;
};

TEST_F(SpriteAnimationTest, AForwardPlayShowsEveryFrameThenCompletesOnce) {
  UGUISpriteAnimation* anim = Make([](UGUISpriteAnimation& a) { a.AutoPlay = true; });
  EXPECT_TRUE(anim->IsPlaying);
  // Notes the starting sprite before any frame runs, so the expected list begins with frame 0 even
  // if the first step already changed the sprite.
  shown.push_back(image->sprite());
  Run(anim, 100);
  EXPECT_EQ(shown, Frames10("Sprites/Ring/"));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(anim->IsPlaying);
  // Time goes on after the end to show that a finished animation neither completes again nor
  // leaves its last frame.
  Frames(20, 0.02f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(image->sprite(), "Sprites/Ring/9");
}

TEST_F(SpriteAnimationTest, AFrameChangesOnceMoreThanOneFrameTimeHasGathered) {
  UGUISpriteAnimation* anim = Make([](UGUISpriteAnimation& a) { a.AutoPlay = true; });
  // 30 frames per second on 0.02 s frames: 0.04 s passes 1/30 s, 0.02 s does not.
  Frames(1, 0.02f);
  // One step has gathered 0.02 s, less than 1/30 s (about 0.033 s), so frame 0 stays.
  EXPECT_EQ(anim->mCurFrame, 0);
  Frames(1, 0.02f);
  EXPECT_EQ(anim->mCurFrame, 1);
  // The time left over after a change is dropped, not carried on, so a change takes two steps: 19
  // steps make 9 changes. Carrying it would give 0.38 s * 30 = 11 changes, which is past the last
  // frame.
  Frames(17, 0.02f);
  EXPECT_EQ(anim->mCurFrame, 9);
  EXPECT_TRUE(anim->IsPlaying);
  Frames(1, 0.02f);
  EXPECT_FALSE(anim->IsPlaying) << "the tenth change passes the last frame";
  EXPECT_EQ(completions, 1);
}

TEST_F(SpriteAnimationTest, PlayingBackwardFromTheFirstFrameStopsWithoutCompleting) {
  UGUISpriteAnimation* anim = Make();
  EXPECT_FALSE(anim->IsPlaying) << "no AutoPlay";
  // Starts at frame 0, so the first step back leaves the range. Without Loop that ends the play,
  // keeps the sprite and raises no completion, which belongs to the forward end alone.
  anim->PlayReverse();
  Run(anim, 100);
  EXPECT_FALSE(anim->IsPlaying);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(image->sprite(), "Sprites/Ring/0");
}

TEST_F(SpriteAnimationTest, ALoopWrapsAtBothEnds) {
  UGUISpriteAnimation* anim = Make([](UGUISpriteAnimation& a) { a.Loop = true; });
  // Setting the frame directly puts the animation on its last frame, so the next change has to
  // wrap.
  anim->mCurFrame = 9;
  anim->Play();
  Frames(2, 0.02f);
  EXPECT_EQ(anim->mCurFrame, 0);
  EXPECT_EQ(image->sprite(), "Sprites/Ring/0");
  // PlayReverse keeps the current frame 0 and only turns the direction, so two steps later the
  // animation wraps to 9.
  anim->PlayReverse();
  Frames(2, 0.02f);
  EXPECT_EQ(anim->mCurFrame, 9);
  EXPECT_EQ(image->sprite(), "Sprites/Ring/9");
  EXPECT_TRUE(anim->IsPlaying);
  EXPECT_EQ(completions, 0);
}

// With isText set, languages 0 and 2 pick ENSpriteFrames and 1 picks SpriteFrames. Without isText
// the language has no effect.
TEST_F(SpriteAnimationTest, TextFramesFollowThePlayersLanguage) {
  struct Case {
    int language;
    bool isText;
    const char* firstFrame;
  } cases[] = {
      {2, true, "Sprites/RingEN/0"},
      {0, true, "Sprites/RingEN/0"},
      {1, true, "Sprites/Ring/0"},
      {2, false, "Sprites/Ring/0"},
  };
  for (const Case& c : cases) {
    // The source must be in place before Make, because the list is already chosen when Make
    // returns.
    GameSystem::SetPlayerLanguageSource([&] { return c.language; });
    UGUISpriteAnimation* anim = Make([&](UGUISpriteAnimation& a) { a.isText = c.isText; });
    // An assertion rather than an expectation, since the next line indexes the list and an empty
    // one would be read out of bounds.
    ASSERT_EQ(anim->FrameCount(), 10);
    EXPECT_EQ(anim->ChargeSpriteFrames[0], c.firstFrame) << c.language << " " << c.isText;
  }
}

TEST_F(SpriteAnimationTest, StopPauseResumeAndRewind) {
  UGUISpriteAnimation* anim = Make([](UGUISpriteAnimation& a) { a.AutoPlay = true; });
  // Six steps at two steps a change give frame 3.
  Frames(6, 0.02f);
  EXPECT_EQ(anim->mCurFrame, 3);
  anim->Pause();
  Frames(6, 0.02f);
  EXPECT_EQ(anim->mCurFrame, 3);
  anim->Resume();
  Frames(2, 0.02f);
  EXPECT_EQ(anim->mCurFrame, 4);
  // Unlike Pause, Stop also goes back to frame 0 and puts that sprite on the Image at once,
  // without a frame being run.
  anim->Stop();
  EXPECT_FALSE(anim->IsPlaying);
  EXPECT_EQ(anim->mCurFrame, 0);
  EXPECT_EQ(image->sprite(), "Sprites/Ring/0");

  // With the game paused only a real-time animation moves on.
  engine().time().timeScale = 0.0f;
  anim->Play();
  Frames(4, 0.02f);
  EXPECT_EQ(anim->mCurFrame, 0);
  // Moves off frame 0 so that the return to it by Rewind can be seen.
  anim->mCurFrame = 5;
  // The argument becomes Realtime. Rewind also starts a forward play, so no call to Play is
  // needed, and the four steps below give two changes although timeScale is 0.
  anim->Rewind(true);
  EXPECT_EQ(anim->mCurFrame, 0);
  EXPECT_TRUE(anim->Realtime);
  EXPECT_TRUE(anim->IsPlaying);
  EXPECT_TRUE(anim->Foward);
  Frames(4, 0.02f);
  EXPECT_EQ(anim->mCurFrame, 2);
}

TEST(FrameComponents, TemplatesBuildBothComponentsWithTheirFields) {
  plat::Log::SetOutputEnabled(false);
  // Declared before the engine, so it is destroyed after it and the assets folder outlives its
  // reader.
  testsupport::TempDir dir;
  auto file = dir.path() / "prefabs" / "UI" / "Qte.json";
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the whole file is on disk before
  // the engine reads it.
  std::ofstream(file) << R"({"name": "Qte", "transform": {"type": "RectTransform"},
      "components": [
        {"type": "Image", "sprite": "Sprites/Ring/0"},
        {"type": "UGUISpriteAnimation", "FPS": 12, "AutoPlay": true, "Loop": true,
         "isText": true, "Realtime": true,
         "SpriteFrames": ["Sprites/Ring/0", "Sprites/Ring/1"], "ENSpriteFrames": ["Sprites/RingEN/0"]},
        {"type": "HorizontalLayoutGroup"},
        {"type": "ContentAdapt", "layoutType": "Horizontal"}]})";
  plat::EngineOptions options;
  options.assetsDir = dir.path();
  plat::Engine engine(options);
  // Both registrations must come before Instantiate, which has to turn the type names in the JSON
  // into components.
  plat::RegisterUiComponents(engine.components());
  Frame::RegisterFrameComponents(engine.components());
  GameSystem::SetPlayerLanguageSource([] { return 2; });
  plat::GameObject* qte = engine.resources().Instantiate("Prefabs/UI/Qte", nullptr);
  ASSERT_NE(qte, nullptr);
  auto* anim = qte->GetComponent<UGUISpriteAnimation>();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->FPS, 12.0f);
  EXPECT_TRUE(anim->IsPlaying);
  EXPECT_TRUE(anim->Loop);
  EXPECT_TRUE(anim->Realtime);
  // Language 2 with isText picks the English list. It has one entry against two in the other list,
  // so a wrong choice could not go unnoticed.
  EXPECT_EQ(anim->ChargeSpriteFrames, std::vector<std::string>{"Sprites/RingEN/0"});
  // The JSON names no image for the animation; it finds the one on its own object.
  EXPECT_EQ(anim->ImageSource.Get(), qte->GetComponent<plat::Image>());
  auto* adapt = qte->GetComponent<Frame::ContentAdapt>();
  ASSERT_NE(adapt, nullptr);
  EXPECT_EQ(adapt->type, Frame::LayoutType::Horizontal);
}

}  // namespace
