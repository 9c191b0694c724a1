// The screens of the real game, booted headless and tapped through the pointer input.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/constant.h"
#include "core/game.h"
#include "data/game_data.h"
#include "frame/game_system.h"
#include "frame/haptics.h"
#include "platform/core/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/house_ad_card.h"
#include "tests/support/running_game.h"
#include "ui/ui_manager.h"

namespace {

// Drives the screens with taps and the Escape key, then looks at the top of the UI manager's panel
// stack, at which objects are shown and at what the player or the save holds. Settings are stacked
// over the main screen, which stays visible but paused, while the store takes its place. Screens
// need time to leave, so many checks come after a wait, and those made at once are about what must
// change immediately. A second Boot within a test stands for a restart.
class ScreensTest : public testsupport::RunningGameTest {
 protected:
  // Without an argument the language option stays empty, so a second Boot leaves the choice to the
  // save.
  void Boot(std::optional<Language> language = std::nullopt) {
    GameOptions o;
    o.language = language;
    BootWith(o);
    Seconds(1.0f);  // the main screen has entered
  }
  // Shown cannot tell a paused screen from a live one, as both are visible; the raycast flag can.
  // The screen must exist and carry a CanvasGroup.
  bool Blocks(const std::string& screen) {
    return Find(screen)->GetComponent<plat::CanvasGroup>()->blocksRaycasts;
  }
  void Escape() {
    game->engine().input().QueueKey(plat::Key::Escape);
    // The key is only queued above, so the game has to step before it can have an effect.
    Seconds(2 * Game::kHeadlessStep);
  }
};

TEST_F(ScreensTest, SettingsOpenOverThePausedMainScreenAndCloseBackToIt) {
  Boot();
  ASSERT_TRUE(Shown("MainUI"));
  Tap("MainUI/Top/SetBtn");
  EXPECT_EQ(TopScreen(), "SetUI");
  EXPECT_EQ(UIManager::Instance()->panelStack.size(), 2u);
  EXPECT_TRUE(Shown("MainUI")) << "the main screen stays visible underneath";
  EXPECT_FALSE(Blocks("MainUI")) << "and is paused";
  Seconds(0.5f);
  Tap("MainUI/Bottom/StartBtn");  // under the settings: nothing starts
  EXPECT_EQ(TopScreen(), "SetUI");

  Tap("SetUI/Panel/CloseBtn");
  EXPECT_EQ(TopScreen(), "MainUI");
  // Checked before any further wait, because the main screen must take taps again as soon as the
  // close tap is handled; only the check that SetUI is gone waits half a second.
  EXPECT_TRUE(Blocks("MainUI")) << "resumed before the settings have left";
  Seconds(0.5f);
  EXPECT_FALSE(Shown("SetUI"));
  Tap("MainUI/Top/SetBtn");
  EXPECT_EQ(TopScreen(), "SetUI") << "the main screen takes taps again";
}

TEST_F(ScreensTest, TheSoundSwitchIsSavedAndStillOffAfterARestart) {
  Boot();
  ASSERT_TRUE(player().sound);
  Tap("MainUI/Top/SetBtn");
  Seconds(0.5f);
  EXPECT_TRUE(Shown("SetUI/Panel/SoundRow/Sound/On"));
  Tap("SetUI/Panel/SoundRow/Sound");
  EXPECT_FALSE(player().sound);
  EXPECT_TRUE(Shown("SetUI/Panel/SoundRow/Sound/Off"));
  EXPECT_FALSE(Shown("SetUI/Panel/SoundRow/Sound/On"));
  EXPECT_TRUE(player().shake) << "the other switch is untouched";

  Boot();  // a new run on the same data folder
  EXPECT_FALSE(player().sound);
  Tap("MainUI/Top/SetBtn");
  Seconds(0.5f);
  EXPECT_TRUE(Shown("SetUI/Panel/SoundRow/Sound/Off"));
  EXPECT_FALSE(Shown("SetUI/Panel/SoundRow/Sound/On"));
}

TEST_F(ScreensTest, TheVibrationSwitchTakesEffectAtOnce) {
  Boot();
  using Frame::Haptics;
  Tap("MainUI/Top/SetBtn");
  Seconds(0.5f);
  Tap("SetUI/Panel/ShakeRow/Shake");
  EXPECT_FALSE(player().shake);
  EXPECT_FALSE(Haptics::Enabled()) << "off now, not after a restart";
  // The count is a running total, so later checks are relative to this reading: a pulse asked for
  // while the switch is off leaves it at taps, and one after switching on makes it taps + 1.
  const auto taps = Haptics::Count(Haptics::Pulse::SoftImpact);
  Haptics::SoftImpact();
  EXPECT_EQ(Haptics::Count(Haptics::Pulse::SoftImpact), taps);
  Tap("SetUI/Panel/ShakeRow/Shake");
  EXPECT_TRUE(Haptics::Enabled());
  Haptics::SoftImpact();
  EXPECT_EQ(Haptics::Count(Haptics::Pulse::SoftImpact), taps + 1);
}

TEST_F(ScreensTest, SwitchingTheLanguageChangesTheShownTexts) {
  Boot(Language::En);
  plat::Text* start = Find("MainUI/Bottom/StartBtn/Label")->GetComponent<plat::Text>();
  EXPECT_EQ(start->text(), "Start");
  player().language = Language::Ch;
  // The language field was set directly, not through the settings button, so the test sends the
  // change message itself. The Text pointer was fetched earlier, which shows that the existing
  // label is updated in place.
  Frame::GameSystem::SendMessage(Constant::Message_Language);
  Seconds(0.1f);
  EXPECT_EQ(start->text(), "开始");
  EXPECT_EQ(Find("MainUI/Top/Day/DayText")->GetComponent<plat::Text>()->text(), "第1天");
  Tap("MainUI/Top/SetBtn");
  EXPECT_EQ(Find("SetUI/Panel/Title/Text")->GetComponent<plat::Text>()->text(), "设置")
      << "a screen shown later comes up in the new language";
}

TEST_F(ScreensTest, TheLanguageButtonSwitchesEveryTextAndTheChoiceOutlivesARestart) {
  Boot(Language::En);
  Tap("MainUI/Top/SetBtn");
  Seconds(0.5f);
  EXPECT_TRUE(Shown("SetUI/Panel/LanguageRow/Language/En"));
  EXPECT_FALSE(Shown("SetUI/Panel/LanguageRow/Language/Zh"));
  Tap("SetUI/Panel/LanguageRow/Language");
  Seconds(0.1f);  // the bus delivers the change in its next dispatch
  EXPECT_EQ(player().language, Language::Ch);
  EXPECT_EQ(Saved().language, Language::Ch);
  EXPECT_TRUE(Shown("SetUI/Panel/LanguageRow/Language/Zh"));
  EXPECT_FALSE(Shown("SetUI/Panel/LanguageRow/Language/En"));
  EXPECT_EQ(Find("SetUI/Panel/LanguageRow/Label")->GetComponent<plat::Text>()->text(), "语言");
  EXPECT_EQ(Find("MainUI/Bottom/StartBtn/Label")->GetComponent<plat::Text>()->text(), "开始")
      << "the screen underneath follows too";

  Boot();  // a new run on the same data folder, whatever the locale says
  EXPECT_EQ(player().language, Language::Ch);
  Tap("MainUI/Top/SetBtn");
  Seconds(0.5f);
  EXPECT_TRUE(Shown("SetUI/Panel/LanguageRow/Language/Zh"));
  // The button toggles: the first press went from English to Chinese, this one goes back, and the
  // save must follow both ways.
  Tap("SetUI/Panel/LanguageRow/Language");
  Seconds(0.1f);
  EXPECT_EQ(Saved().language, Language::En);
  EXPECT_EQ(Find("MainUI/Bottom/StartBtn/Label")->GetComponent<plat::Text>()->text(), "Start");
}

TEST_F(ScreensTest, TheStoreOpensOnlyAfterTheMainScreenHasLeftAndItsBackButtonReturns) {
  Boot();
  Tap("MainUI/Bottom/ShopBtn");
  Tap("MainUI/Bottom/ShopBtn");  // a second tap during the exit
  EXPECT_FALSE(Shown("ShopUI"));
  Seconds(0.5f);
  EXPECT_TRUE(Shown("ShopUI"));
  EXPECT_FALSE(Shown("MainUI"));
  // One entry, against two with the settings open: the store has replaced the main screen on the
  // stack.
  EXPECT_EQ(UIManager::Instance()->panelStack.size(), 1u);
  Seconds(1.3f);  // its buttons take taps once the camera has flown over the shop
  Tap("ShopUI/CloseBtn");
  Seconds(0.5f);
  EXPECT_TRUE(Shown("MainUI"));
  EXPECT_EQ(TopScreen(), "MainUI");
  EXPECT_FALSE(log.Contains("未发现UI")) << "the second tap closed nothing";
}

TEST_F(ScreensTest, EscapeClosesTheSettingsBackToTheMainScreenAndDoesNothingThere) {
  Boot();
  Escape();
  EXPECT_EQ(TopScreen(), "MainUI");
  EXPECT_EQ(UIManager::Instance()->panelStack.size(), 1u);
  EXPECT_TRUE(Shown("MainUI")) << "the main screen has no back";

  Tap("MainUI/Top/SetBtn");
  Seconds(0.5f);
  ASSERT_EQ(TopScreen(), "SetUI");
  Escape();
  EXPECT_EQ(TopScreen(), "MainUI");
  EXPECT_TRUE(Blocks("MainUI")) << "the main screen takes taps again";
  Seconds(0.5f);
  EXPECT_FALSE(Shown("SetUI"));
  Escape();
  EXPECT_EQ(TopScreen(), "MainUI");
  EXPECT_TRUE(Shown("MainUI"));
  EXPECT_FALSE(log.Contains("未发现UI")) << "nothing was closed twice";
}

TEST_F(ScreensTest, EscapeLeavesTheStoreAndTheLevelScreenOnlyWhileTheirBackButtonShows) {
  Boot();
  Tap("MainUI/Bottom/ShopBtn");
  Seconds(0.5f);
  ASSERT_EQ(TopScreen(), "ShopUI");
  Seconds(1.3f);  // its buttons take taps once the camera has flown over the shop
  Escape();
  Seconds(0.5f);
  EXPECT_EQ(TopScreen(), "MainUI");
  EXPECT_TRUE(Shown("MainUI"));

  Tap("MainUI/Bottom/StartBtn");
  // Being on top is not enough to go on, since the steps below turn on whether the back button is
  // active.
  ASSERT_TRUE(Until([&] { return TopScreen() == "GameUI" && Shown("GameUI/Top/CloseBtn"); }, 2));
  Find("GameUI/Top/CloseBtn")->SetActive(false);  // as the level screen hides it for its last steps
  Escape();
  EXPECT_EQ(TopScreen(), "GameUI");
  Find("GameUI/Top/CloseBtn")->SetActive(true);
  Escape();
  Seconds(0.5f);
  EXPECT_EQ(TopScreen(), "MainUI");
  EXPECT_TRUE(Shown("MainUI"));
}

TEST_F(ScreensTest, EscapeDoesNothingWhileAnAdCoversTheBackButton) {
  Boot();
  Tap("MainUI/Bottom/ShopBtn");
  Seconds(0.5f);
  ASSERT_EQ(TopScreen(), "ShopUI");
  HouseAdCard* card = HouseAdCard::Show(game->engine().scene(), 5.0f, true);
  ASSERT_NE(card, nullptr);
  Seconds(0.5f);
  Escape();
  // Leaving the store takes time, so this wait lets an exit that should not have started show
  // itself.
  Seconds(0.5f);
  EXPECT_EQ(TopScreen(), "ShopUI") << "a tap on the close button would land on the card";
  EXPECT_TRUE(Shown("ShopUI"));
  // The same key now does leave the store, which shows that the card was what held it back.
  card->gameObject()->SetActive(false);
  Escape();
  Seconds(0.5f);
  EXPECT_EQ(TopScreen(), "MainUI");
}

}  // namespace
