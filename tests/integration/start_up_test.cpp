/*
 * Boots the whole game without a window or sound device in a temporary data folder, steps it a few
 * frames, and checks that the main screen, the canvas parents and the looping music are in place.
 */
#include <gtest/gtest.h>

#include "core/game.h"
#include "core/game_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio.h"
#include "platform/core/engine.h"
#include "tests/support/test_support.h"
#include "ui/ui_manager.h"

namespace {

TEST(StartUpTest, TheShopOpensOnTheMainScreenWithItsMusic) {
  testsupport::TempDir dir;
  testsupport::LogCapture log;
  GameOptions o;
  o.headless = true;
  o.dataDir = dir.path();
  Game game(o);
  game.Boot();
  // Screens open over frames, so the checks wait until five fixed steps have passed instead of
  // reading the state straight after Boot.
  for (int i = 0; i < 5; ++i) game.Frame(Game::kHeadlessStep);

  const auto current = UIManager::Instance()->CurrentUI();
  ASSERT_TRUE(current.has_value());
  EXPECT_EQ(current->Name, "MainUI");

  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  EXPECT_TRUE(gm->canvas.Alive());
  EXPECT_TRUE(gm->uiParents.Alive());
  EXPECT_TRUE(gm->flyParent.Alive());
  EXPECT_TRUE(gm->commonParents.Alive());
  EXPECT_EQ(gm->flyParent->parent(), gm->canvas.Get());
  EXPECT_EQ(gm->flyParent->GetSiblingIndex(), 0) << "drawn beneath the other screens";
  EXPECT_FALSE(log.Contains("请添加UI的父物体！"));

  // The cast succeeds only if the headless option picked NullAudio, whose record of played clips
  // stands in for hearing them.
  auto* audio = dynamic_cast<plat::NullAudio*>(&plat::AudioSystem::Of(game.engine()).backend());
  ASSERT_NE(audio, nullptr) << "headless runs are silent";
  bool music = false;
  for (const auto& p : audio->Played()) {
    if (p.clip == "Music 01main" && p.loop) music = true;
  }
  EXPECT_TRUE(music);
  EXPECT_FALSE(log.Contains("No sound device")) << "a headless run is silent without a word";
  for (const auto& clip : plat::AudioSystem::Of(game.engine()).library().Clips())
    EXPECT_FALSE(clip->HasSamples()) << clip->Name() << " was made for a silent run";
}

}  // namespace
