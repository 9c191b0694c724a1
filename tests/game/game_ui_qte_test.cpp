/*
 * Plays levels up to the quick-time step and checks state, score and panels as time passes.
 * ToFirstButton is the common way in: it plays a short level, ends the canning with BoltEnd, takes
 * a cap through CapAndGo and waits until one button is live. From there the tests tap it, let it
 * run out, stop the game clock or close the screen. The score starts at 100 and loses 50 for each
 * miss, and the waits are tuned to the buttons' timing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/score.h"
#include "tests/game/game_ui_test_fixture.h"

namespace {

using S = GameState;

class QuickTimeTest : public GameUITest {
 protected:
  // Reads the image on the button itself, which shows chosen or unchosen. Picture reads the one on
  // its second child, which shows the goods.
  plat::Image* Look(int button) {
    return ui->bottlesBtn[static_cast<size_t>(button)]->gameObject()->GetComponent<plat::Image>();
  }
  std::string Picture(int button) {
    plat::Transform* t = ui->bottlesBtn[static_cast<size_t>(button)]->transform()->GetChild(1);
    return t->gameObject()->GetComponent<plat::Image>()->sprite();
  }
  // The cap taken in the cap step; the quick-time state follows the cap icon's flight.
  void CapAndGo() {
    // A failed assert leaves only this helper, and the calling test carries on. Look at the first
    // failure reported when several appear.
    ASSERT_EQ(State(), S::Bottle2);
    Seconds(0.5f);
    Tap(ui->bottlesBtn[0].Get());
    ASSERT_TRUE(NextReady());
    TapNext();
    EXPECT_EQ(State(), S::Bottle2) << "the cap step moves on after its icon's flight";
    EXPECT_FALSE(Shown(ui->closeBtn.Get()));
    Seconds(1.1f);
    ASSERT_EQ(State(), S::QTE);
  }
  // A short level up to its first quick-time button.
  void ToFirstButton() {
    Play(Row({S::Canning, S::Bottle2, S::QTE}));
    TapChoice(0);
    TapNext();
    ASSERT_EQ(State(), S::Canning);
    Send("BoltEnd");
    CapAndGo();
    Seconds(1.6f);
    // Exactly one button must be live, since the tests go on to use LiveQTE()[0].
    ASSERT_EQ(LiveQTE().size(), 1u);
  }
  int QTEScore() const { return Score::GetScore(ScoreType::QTE, -1); }
  // Taps the live quick-time button; its report reaches the screen over the bus.
  void TapQTE() {
    ASSERT_EQ(LiveQTE().size(), 1u);
    Tap(LiveQTE()[0]);
    Frames(2);
  }
};

TEST_F(QuickTimeTest, APaletteAndBottleLevelWalksEveryListedStepToTheEndScreen) {
  Play(Row({S::Palette, S::Bottle1, S::Canning, S::Bottle2, S::QTE}));
  TapChoice(0);
  TapNext();
  EXPECT_EQ(State(), S::Palette);
  EXPECT_TRUE(Shown(ui->previewAnimator.Get()));
  Send("PaletteNext");
  ASSERT_TRUE(NextReady());
  TapNext();
  EXPECT_EQ(State(), S::Bottle1) << "Choose to Liquid are stepped over";
  Seconds(0.5f);
  EXPECT_TRUE(Shown(ui->bottle.Get()));
  EXPECT_EQ(Picture(0), "Sprites/Body/Body_Round");
  EXPECT_EQ(Picture(2), "Sprites/Body/Body_Tall");
  Tap(ui->bottlesBtn[1].Get());
  // Choosing button 1 must also clear button 0, so that one bottle at most looks chosen.
  EXPECT_EQ(Look(1)->sprite(), ui->hasChoose);
  EXPECT_EQ(Look(0)->sprite(), ui->unChoose);
  ASSERT_TRUE(NextReady());
  TapNext();
  EXPECT_EQ(State(), S::Canning);
  Send("BoltEnd");
  EXPECT_EQ(State(), S::Bottle2);
  // The cap step reuses the buttons of the bottle step with new pictures, so the earlier choice
  // has to be wiped.
  EXPECT_EQ(Picture(0), "Sprites/Cap/Cap_Flower");
  EXPECT_EQ(Look(1)->sprite(), ui->unChoose) << "the caps start unchosen";
  CapAndGo();

  Seconds(1.6f);
  ASSERT_EQ(LiveQTE().size(), 1u);
  EXPECT_EQ(LiveQTE()[0]->count, 1);
  TapQTE();
  Seconds(3.0f);
  ASSERT_EQ(LiveQTE().size(), 1u);
  EXPECT_EQ(LiveQTE()[0]->count, 2);
  TapQTE();
  Seconds(2.1f);
  EXPECT_EQ(State(), S::Score);
  EXPECT_GE(Score::starNum(), 1);

  Send("TrackEnd");
  Seconds(0.7f);
  EXPECT_EQ(TopScreen(), "EndUI");
  // The quick-time step has no entries of its own: Score starts right after Bottle2 completes.
  EXPECT_EQ(Progression(),
            (std::vector<std::string>{"Complete:1", "Start:Palette", "Complete:Palette",
                                      "Start:Bottle1", "Complete:Bottle1", "Start:Canning",
                                      "Complete:Canning", "Start:Bottle2", "Complete:Bottle2",
                                      "Start:Score", "Complete:Score"}));
}

TEST_F(QuickTimeTest, TwoTapsKeepTheScoreAndSprayTwoSecondsAfterTheSecond) {
  ToFirstButton();
  TapQTE();
  EXPECT_TRUE(Shown(ui->perfectChoose));
  // A tapped button may be gone already or still be listed as no longer alive. Both count as
  // finished.
  EXPECT_TRUE(LiveQTE().empty() || !LiveQTE()[0]->alive);
  Seconds(3.0f);
  ASSERT_EQ(LiveQTE().size(), 1u);
  TapQTE();
  EXPECT_TRUE(Shown(ui->perfectChoose));
  // 1.8 s and 0.3 s bracket the 2 s between the second tap and the spray.
  Seconds(1.8f);
  EXPECT_EQ(State(), S::QTE);
  Seconds(0.3f);
  EXPECT_EQ(State(), S::Score);
  EXPECT_EQ(QTEScore(), 100);
  EXPECT_FALSE(Shown(ui->make)) << "the last icon's flight closes the step panel";
  EXPECT_FALSE(Shown(ui->tipText.Get()));
  Seconds(4.0f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 30.0f);

  // The end screen sets its own state; a late spray must not take it back.
  control->SetState(S::End);
  ui->ShowSpray();
  EXPECT_EQ(State(), S::End);
  // The sequence has two buttons, so a report numbered 3 belongs to none of them and is logged.
  Send("ClickQTE", 0.0f, 3);
  EXPECT_TRUE(log.Contains("只有两个qte"));
}

TEST_F(QuickTimeTest, TwoMissesCostEveryPointAndStillEndTheSequence) {
  ToFirstButton();
  Seconds(3.4f);  // the countdown ring runs out
  // One miss costs half: 100 - 50 = 50. The second miss below brings it to 0.
  EXPECT_EQ(QTEScore(), 50);
  EXPECT_TRUE(Shown(ui->badAnim));
  ASSERT_EQ(LiveQTE().size(), 1u);
  Seconds(3.2f);
  EXPECT_EQ(QTEScore(), 0);
  EXPECT_TRUE(Shown(ui->badAnim));
  Seconds(2.2f);
  EXPECT_EQ(State(), S::Score);
  EXPECT_TRUE(LiveQTE().empty());
}

TEST_F(QuickTimeTest, AButtonPastItsRealTimeCountsAsOneMissWhileTheGameClockStands) {
  ToFirstButton();
  // Kept in a variable because the button leaves the live list once it has reported, and its
  // object is checked after that.
  QTEButton* first = LiveQTE()[0];
  // With the game clock stopped the countdown ring cannot run out, so the miss can only come from
  // the limit in real time.
  engine().time().timeScale = 0.0f;
  Seconds(3.7f);
  EXPECT_EQ(QTEScore(), 100);
  Seconds(0.3f);
  EXPECT_EQ(QTEScore(), 50) << "four real seconds without a tap";
  EXPECT_FALSE(first->gameObject()->activeSelf());
  engine().time().timeScale = 1.0f;
  // The clock runs again, which could let the ring finish as well. The score must stay at 50 and
  // not fall to 0.
  Seconds(1.0f);
  EXPECT_EQ(QTEScore(), 50) << "a button reports once";
  Seconds(2.2f);
  ASSERT_EQ(LiveQTE().size(), 1u);
  TapQTE();
  Seconds(2.1f);
  EXPECT_EQ(State(), S::Score);
  EXPECT_EQ(QTEScore(), 50);
}

TEST_F(QuickTimeTest, HidingTheScreenBetweenTheButtonsStopsTheSequence) {
  ToFirstButton();
  ui->ClickClose();
  Seconds(0.5f);
  EXPECT_EQ(TopScreen(), "MainUI");
  EXPECT_FALSE(ui->qteRunning());
  // Longer than the gap between two buttons, so a timer that survived the close would have made
  // button 2 by now.
  Seconds(6.0f);
  EXPECT_EQ(ui->createQteNum, 1) << "button 2 is never made";
  EXPECT_EQ(QTEScore(), 100);
  EXPECT_NE(State(), S::Score);

  Play(Row({S::Choose, S::Broken}));
  EXPECT_TRUE(LiveQTE().empty()) << "nothing of the last sequence comes back";
  // A leftover timer would push the new level towards the score. It has to stay in its opening
  // talk.
  Seconds(5.0f);
  EXPECT_EQ(State(), S::Talk);
}

}  // namespace
