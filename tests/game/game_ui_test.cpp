/*
 * Plays levels on the game screen of a running game and checks the step state, the widgets, the
 * sounds of success in haptics and the log. A test describes a level with Row, opens it with Play,
 * then drives it with messages and taps, letting time pass where animations or delayed hints
 * matter. Some steps end by a message alone, such as a full plate, while others first offer the
 * Next button and wait for its tap. Several tests play more than one level on the same screen, so
 * they also check that nothing is carried over from the level before.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/score.h"
#include "frame/haptics.h"
#include "platform/ui/canvas_group.h"
#include "tests/game/game_ui_test_fixture.h"

namespace {

using S = GameState;

// Shortcuts through the early steps, plus readers for the step icons and the progress bar.
class LevelScreenTest : public GameUITest {
 protected:
  // The ordered perfume picked and Next tapped: the first listed step.
  void PastTalk() {
    TapChoice(0);
    TapNext();
  }
  // Every recipe material of perfume 0 (two of them) is in the plate.
  void PickAllMaterials(bool wrongOneToo = false) {
    // The list says for each recipe material whether it is in the plate, and the last argument
    // adds one the recipe lacks. A wrong extra still lets Next appear but holds back the perfect
    // banner.
    Send("ChoosePerfume", 0.0f, 0, {true, true}, wrongOneToo);
  }
  // Entries of the step list may be empty and are skipped; a name that is not found gives null.
  plat::Transform* Icon(const std::string& name) {
    for (auto& s : ui->steps) {
      if (s && s->gameObject()->name() == name) return s.Get();
    }
    return nullptr;
  }
  // Reads the two children's own active flags, so the result does not depend on whether the icon
  // or its parents are showing.
  bool Flown(const std::string& icon) {
    plat::Transform* t = Icon(icon);
    return t && t->GetChild(1)->gameObject()->activeSelf() &&
           t->GetChild(2)->gameObject()->activeSelf();
  }
  float Bar() const { return ui->makeProcess->fillAmount(); }
  bool BarShown() const { return Shown(ui->makeProcess.Get()); }
  // Replaces the whole hint table, so a step without an entry has no hint. Tests call it before
  // Play.
  void SetTips(std::vector<TipDate> tips) {
    GameManager::Instance()->config.Tips = std::move(tips);
  }
};

TEST_F(LevelScreenTest, AChooseAndBreakLevelWalksTalkChooseBrokenScore) {
  Play(Row({S::Choose, S::Broken}));
  // Talk opens this level although the row does not list it, and Score closes it in the same way.
  EXPECT_EQ(State(), S::Talk);
  EXPECT_FALSE(Shown(ui->nextBtn.Get()));
  EXPECT_TRUE(Shown(ui->talk));
  // Only the breaking icon belongs to this level.
  EXPECT_TRUE(Shown(Icon("Broken")));
  EXPECT_FALSE(Shown(Icon("Palette")));
  // Choose has no icon, which leaves Broken as both the first and the last one in the bar.
  EXPECT_EQ(ui->startStep.Get(), Icon("Broken"));
  EXPECT_EQ(ui->endStep.Get(), Icon("Broken"));

  PastTalk();
  EXPECT_EQ(State(), S::Choose) << "Palette is not listed and is stepped over";
  EXPECT_FALSE(Shown(ui->talk));
  EXPECT_EQ(control->choosePerId, 0);
  // Next leaves with an animation, so its absence is checked after that has had time to run.
  Seconds(0.5f);
  EXPECT_FALSE(Shown(ui->nextBtn.Get()));

  // One of the two materials is in: its own icon gets the mark, and Next stays hidden until both
  // are.
  Send("ChoosePerfume", 0.0f, 0, {true, false});
  EXPECT_TRUE(Shown(ui->matImgs[0]->transform()->GetChild(1)));
  EXPECT_FALSE(Shown(ui->matImgs[1]->transform()->GetChild(1)));
  EXPECT_FALSE(Shown(ui->nextBtn.Get()));
  PickAllMaterials();
  EXPECT_TRUE(NextReady());
  TapNext();
  EXPECT_EQ(State(), S::Broken);
  EXPECT_TRUE(BarShown()) << "the breaking bar comes with the step";

  Send("OneBroken", 1.0f);
  Seconds(0.6f);
  EXPECT_EQ(State(), S::Score) << "no listed step follows Broken";
  EXPECT_FALSE(BarShown());
  Seconds(1.0f);
  EXPECT_TRUE(Flown("Broken"));
  // The second entry says Palette although the row lacks that step, so it does not come from the
  // steps played here.
  EXPECT_EQ(Progression(), (std::vector<std::string>{"Complete:1", "Start:Palette"}));
}

TEST_F(LevelScreenTest, TheProgressBarComesOnlyWithABreakingStep) {
  struct Case {
    std::vector<GameState> steps;
    GameState after;
    bool bar;
  };
  const Case cases[] = {
      {{S::Choose, S::Broken, S::Grind, S::Liquid, S::Bottle1, S::Canning, S::Bottle2, S::QTE},
       S::Broken,
       true},
      {{S::Palette, S::Choose, S::Bottle1, S::Canning, S::Bottle2, S::QTE}, S::Bottle1, false},
  };
  for (const Case& c : cases) {
    Play(Row(c.steps));
    PastTalk();
    // The second row starts with Palette and needs its message and a tap to reach Choose; the
    // first row is already there.
    if (State() == S::Palette) {
      Send("PaletteNext");
      TapNext();
    }
    Send("MaxMaterial");
    ASSERT_EQ(State(), c.after);
    // The wait gives a bar that comes in late the chance to show, so a false result means it stays
    // away.
    Seconds(1.0f);
    EXPECT_EQ(BarShown(), c.bar) << ToString(c.after);
  }
}

TEST_F(LevelScreenTest, TheBreakingBarOnlyRisesAndEndsTheStepAtNinetyNinePercent) {
  Play(Row({S::Choose, S::Broken, S::Grind}));
  PastTalk();
  Send("MaxMaterial");
  ASSERT_EQ(State(), S::Broken) << "a full plate moves on without a tap";

  struct Case {
    float sent;
    float bar;
    GameState state;
  };
  // These rows run in order on one level, each starting from the bar the last one left. The 0.3 is
  // a real test because 0.5 came before it, and 0.98 shows that the step does not end just below
  // the limit.
  const Case cases[] = {{0.5f, 0.5f, S::Broken},
                        {0.3f, 0.5f, S::Broken},  // below the bar: ignored
                        {0.98f, 0.98f, S::Broken},
                        {0.99f, 0.0f, S::Grind}};  // the step's end empties the bar
  for (const Case& c : cases) {
    Send("OneBroken", c.sent);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Bar(), c.bar) << "after " << c.sent;
    EXPECT_EQ(State(), c.state) << "after " << c.sent;
  }
  EXPECT_FALSE(BarShown());
  Send("OneBroken", 1.0f);
  Seconds(0.6f);
  EXPECT_EQ(State(), S::Grind) << "outside Broken the progress is ignored";
}

TEST_F(LevelScreenTest, GrindingReachingTheLiquidHeightOffersNextAndFliesItsIconOnce) {
  Play(Row({S::Palette, S::Choose, S::Broken, S::Grind}));
  PastTalk();
  Send("PaletteNext");
  TapNext();
  Send("MaxMaterial");
  Send("OneBroken", 1.0f);
  Seconds(0.6f);
  ASSERT_EQ(State(), S::Grind);
  Seconds(1.5f);
  Send("CanSpin");
  EXPECT_TRUE(BarShown());

  Send("LiquidProcess", 0.3f);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(Bar(), 0.5f) << "the liquid value over LiquidH (0.6)";
  EXPECT_FALSE(Shown(ui->nextBtn.Get()));
  // The haptics count is static and keeps growing, so the test compares against a reading taken
  // just before.
  const auto before = Frame::Haptics::Count(Frame::Haptics::Pulse::Success);
  // This equals LiquidH, so reaching the height is enough and it need not be passed.
  Send("LiquidProcess", 0.6f);
  EXPECT_TRUE(NextReady());
  EXPECT_EQ(Frame::Haptics::Count(Frame::Haptics::Pulse::Success), before + 1);
  Send("LiquidProcess", 0.6f);
  EXPECT_EQ(Frame::Haptics::Count(Frame::Haptics::Pulse::Success), before + 1)
      << "with Next on show a second report only moves the bar";
  Seconds(1.2f);
  EXPECT_FLOAT_EQ(Bar(), 1.0f);
  // Grinding has no icon of its own in the bar; Palette's icon is the one that takes its mark.
  EXPECT_TRUE(Flown("Palette"));

  TapNext();
  EXPECT_EQ(State(), S::Score);
  EXPECT_FALSE(BarShown());
}

TEST_F(LevelScreenTest, AFixedOrderSkipsThePerfumeChoiceAndHintsTheNextStep) {
  SetTips({{S::Talk, "Pick one", 0.5f, {0, 0}}, {S::Palette, "Dose it", 0.5f, {0, 40}}});
  // The second argument of Row is the order kind, 1 being a fixed order, and the third is the
  // perfume ordered, which is taken as chosen without a tap.
  Play(Row({S::Palette, S::Choose, S::Broken}, 1, 1));
  EXPECT_EQ(State(), S::Palette);
  EXPECT_EQ(control->choosePerId, 1);
  EXPECT_EQ(control->choosePerfume.Name, GameData::Instance().perfumes.array[1].Name);
  EXPECT_FALSE(Shown(ui->perfumeAnimator.Get()));
  EXPECT_FALSE(Shown(ui->talk));
  EXPECT_TRUE(Shown(ui->previewAnimator.Get()));
  EXPECT_EQ(ui->previewImg->sprite(), "Sprites/Perfume/CitrusBreeze");
  Seconds(0.3f);
  EXPECT_EQ(ui->tipText->text(), "Dose it");
  auto* tip = dynamic_cast<plat::RectTransform*>(ui->tipText->transform());
  // The hint's offset is added to the stored home position, not to wherever an earlier hint left
  // the text.
  EXPECT_EQ(tip->anchoredPosition(), ui->textPos + plat::Vec2(0, 40));
  // The level is still on its first step here, so neither entry waits for it to be finished.
  EXPECT_EQ(Progression(), (std::vector<std::string>{"Complete:1", "Start:Palette"}));
}

TEST_F(LevelScreenTest, AfterAFixedOrderOpenedTheScreenTheNextOrderShowsItsPerfumes) {
  // The first level of a run is a fixed order: the perfume panel never shows. The next
  // customer's panel must come in all the same, its cards seen and taken.
  Play(Row({S::Choose, S::Broken}, 1, 1));
  EXPECT_FALSE(Shown(ui->perfumeAnimator.Get()));
  // The same screen is opened again, now for a normal order, after a level in which the panel
  // stayed hidden.
  Play(Row({S::Choose, S::Broken}), 2);
  ASSERT_TRUE(Shown(ui->perfumeAnimator.Get()));
  Seconds(0.5f);
  auto* group = ui->perfumeAnimator->gameObject()->GetComponent<plat::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  // An active panel can still be transparent, so the alpha is checked as well as the visibility.
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  TapChoice(0);
  Seconds(0.5f);
  EXPECT_EQ(control->choosePerId, 0);
  EXPECT_TRUE(Shown(ui->nextBtn.Get()));
}

TEST_F(LevelScreenTest, APickShowsNextAndTheMoodAsTheOrderKindSays) {
  struct Case {
    int type;
    std::vector<int> picks;
    bool next;
    bool happy;
  };
  // Next depends on the order kind, the mood on whether the last pick is perfume 0. A special
  // order with pick 2 therefore offers Next beside a sad customer.
  const Case cases[] = {
      {0, {1}, false, false},   // a wrong perfume in a normal order
      {0, {1, 0}, true, true},  // then the ordered one
      {2, {2}, true, false},    // a special order takes any pick
      {2, {0}, true, true},
  };
  for (const Case& c : cases) {
    Play(Row({S::Choose, S::Broken}, c.type));
    const auto taps = Frame::Haptics::Count(Frame::Haptics::Pulse::SoftImpact);
    for (int pick : c.picks) TapChoice(pick);
    const int last = c.picks.back();
    SCOPED_TRACE("type " + std::to_string(c.type) + ", last pick " + std::to_string(last));
    Seconds(0.5f);
    EXPECT_EQ(Shown(ui->nextBtn.Get()), c.next);
    auto* reactions = CustomerReactions::Instance();
    EXPECT_EQ(reactions->happyFx->activeSelf(), c.happy);
    EXPECT_EQ(reactions->sadFx->activeSelf(), !c.happy);
    // Picks exclude each other: after 1 and then 0, the mark is on 0 and gone from 1.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(ui->chooses[i].choose.Get()), i == last);
    EXPECT_EQ(control->choosePerId, last);
    // One soft pulse is expected per pick, wrong picks included.
    EXPECT_EQ(Frame::Haptics::Count(Frame::Haptics::Pulse::SoftImpact),
              taps + static_cast<int64_t>(c.picks.size()));
    // The recipe of the picked perfume fills the preview's material icons.
    const auto& recipe = GameData::Instance().perfumes.array[last].Materials;
    // Icons past the end of the recipe are hidden; perfume 0 has two materials, so icons 0 and 1
    // show and the rest do not.
    for (size_t i = 0; i < ui->matImgs.size(); ++i) {
      EXPECT_EQ(ui->matImgs[i]->gameObject()->activeSelf(), i < recipe.size());
    }
  }
}

TEST_F(LevelScreenTest, TheNextButtonTakesOneTapAndTakesTapsAgainWhenShownAgain) {
  Play(Row({S::Choose, S::Broken, S::Grind}));
  PastTalk();
  PickAllMaterials();
  ASSERT_TRUE(NextReady());
  TapNext();
  TapNext();  // within the exit animation
  EXPECT_EQ(State(), S::Broken) << "the second tap ran nothing";
  Send("OneBroken", 1.0f);
  Seconds(0.6f);
  ASSERT_EQ(State(), S::Grind);
  // Grinding offers the button a second time in the same level, so the block that swallowed the
  // double tap must have been lifted by then.
  Send("LiquidProcess", 0.6f);
  EXPECT_TRUE(NextReady());
  TapNext();
  EXPECT_EQ(State(), S::Score);
}

TEST_F(LevelScreenTest, ThePerfectBannerShowsOncePerLevelAndNotWithAWrongMaterial) {
  Play(Row({S::Choose, S::Broken}));
  PastTalk();
  PickAllMaterials(true);
  EXPECT_TRUE(NextReady());
  // The flag stays false after a plate with a wrong material, so the level's one banner is still
  // to be had from a correct plate later.
  EXPECT_FALSE(ui->hasPerfect);
  EXPECT_FALSE(Shown(ui->perfectChoose));
  // Takes the plate back to incomplete, so the next full plate is a new completion.
  Send("ChoosePerfume", 0.0f, 0, {true, false});
  EXPECT_FALSE(NextReady()) << "a material taken out again hides Next";
  PickAllMaterials();
  EXPECT_TRUE(ui->hasPerfect);
  EXPECT_TRUE(Shown(ui->perfectChoose));
  EXPECT_TRUE(Shown(ui->perfectFx));
  // The effect and the banner have separate lifetimes: the effect is gone after 1 second, the
  // banner by 3.2.
  Seconds(1.0f);
  EXPECT_FALSE(Shown(ui->perfectFx));
  Seconds(2.2f);
  EXPECT_FALSE(Shown(ui->perfectChoose));
  PickAllMaterials();
  EXPECT_FALSE(Shown(ui->perfectChoose)) << "once per level";
}

TEST_F(LevelScreenTest, AKeyDropsOnlyWhenTheRulesAllowAndFliesToTheNextSlot) {
  struct Case {
    int level;
    bool guideChest;
    int keys;
    bool dropExpected;
    int slot;
    bool slotsShown;
  };
  // The slot is the number of keys already held, counted from 0: with 2 keys the new one flies to
  // slot 2. The last row has an open guide and full odds, so the three keys alone stop the draw.
  const Case cases[] = {
      {3, false, 0, false, 0, false},  // before the chest guide: odds 0, no slots
      {6, false, 2, true, 2, true},    // past the chest level: the third slot
      {3, true, 0, true, 0, true},
      {3, true, 3, false, 0, true},  // three keys held: no draw
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", keys " + std::to_string(c.keys));
    // The player's data outlives a level, so both values are set for each case, before Play opens
    // the screen.
    player().guideChest = c.guideChest;
    player().key = c.keys;
    Play(Row({S::Choose, S::Broken}), c.level);
    EXPECT_EQ(Shown(ui->keyTrans.Get()), c.slotsShown);
    // The odds are 0 while the chest guide is not done and the level is not past the chest level.
    // Level 6 without the guide and level 3 with it both get the base odds.
    if (!c.guideChest && c.level <= Constant::chestLv) {
      EXPECT_EQ(ui->odds, 0.0f);
    } else {
      // An early level played before in this run does not keep the chance at 0.
      EXPECT_EQ(ui->odds, ui->baseOdds);
      // Set after Play and before the plate is filled, because the draw happens on the perfect
      // plate.
      ui->odds = 100.0f;  // every draw drops
    }
    PastTalk();
    PickAllMaterials();
    EXPECT_TRUE(ui->hasPerfect);
    EXPECT_EQ(control->tempKey, c.dropExpected ? 1 : 0);
    EXPECT_EQ(Shown(ui->flyKey.Get()), c.dropExpected);
    if (!c.dropExpected) continue;
    Seconds(1.2f);
    EXPECT_FALSE(Shown(ui->flyKey.Get()));
    plat::Transform* slot = ui->keyTrans->GetChild(c.slot);
    // The flying key is hidden on arrival but stays where it landed, so its position can still be
    // compared.
    EXPECT_LT(glm::distance(ui->flyKey->transform()->position(), slot->position()), 0.5f);
    // Sprite 0 marks a filled slot and 1 an empty one. With no keys held before, slot 0 is filled
    // and the other two stay empty; with two held, all three are filled.
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(ui->keyTrans->GetChild(k)->gameObject()->GetComponent<plat::Image>()->sprite(),
                ui->keySprites[k <= c.slot ? 0 : 1]);
    }
    // A second perfect plate in the same level, with the odds still at 100, must not add another
    // key.
    Send("ChoosePerfume", 0.0f, 0, {true, false});
    PickAllMaterials();
    EXPECT_EQ(control->tempKey, 1);
    EXPECT_FALSE(Shown(ui->flyKey.Get())) << "one key per level";
  }
}

TEST_F(LevelScreenTest, ShortLevelListsHideTheirSpareButtons) {
  // Two perfumes and one body are listed for three buttons of each kind, so the spare ones have
  // nothing to show.
  Level row = Row({S::Palette, S::Bottle1, S::Canning, S::Bottle2, S::QTE});
  row.Choose = {0, 1};
  row.Bodys = {4};
  Play(row);
  EXPECT_TRUE(Shown(ui->chooses[1].button.Get()));
  EXPECT_FALSE(Shown(ui->chooses[2].button.Get()));
  // The short perfume list is reported in the log, and exactly one such line is expected.
  int logged = 0;
  for (const auto& line : log.lines()) logged += line.find("Choose ids") != std::string::npos;
  EXPECT_EQ(logged, 1);

  PastTalk();
  Send("PaletteNext");
  TapNext();
  ASSERT_EQ(State(), S::Bottle1);
  Seconds(0.5f);
  EXPECT_TRUE(Shown(ui->bottle.Get()));
  EXPECT_TRUE(Shown(ui->bottlesBtn[0].Get()));
  EXPECT_FALSE(Shown(ui->bottlesBtn[1].Get()));
  EXPECT_FALSE(Shown(ui->bottlesBtn[2].Get()));
  // The picture follows the listed body id, 4, and not the button's index, 0.
  EXPECT_EQ(ui->bottlesBtn[0]
                ->transform()
                ->GetChild(1)
                ->gameObject()
                ->GetComponent<plat::Image>()
                ->sprite(),
            "Sprites/Body/Body_Crystal");
  Tap(ui->bottlesBtn[0].Get());
  EXPECT_EQ(ui->bottlesBtn[0]->gameObject()->GetComponent<plat::Image>()->sprite(), ui->hasChoose);
  EXPECT_TRUE(NextReady());
}

// The step bar reads in the order the level plays: left to right, first step first.
TEST_F(LevelScreenTest, TheStepBarShowsItsIconsInTheLevelsOrder) {
  struct Case {
    std::vector<GameState> steps;
    std::vector<std::string> bar;
  };
  // Choose, Grind, Liquid, Bottle1 and Canning add no icon, so the eight steps of the first row
  // give four icons.
  const Case cases[] = {
      {{S::Palette, S::Choose, S::Broken, S::Grind, S::Bottle1, S::Canning, S::Bottle2, S::QTE},
       {"Palette", "Broken", "Bottle2", "QTE"}},
      {{S::Choose, S::Broken, S::Grind, S::Liquid, S::Bottle1, S::Canning, S::Bottle2, S::QTE},
       {"Broken", "Bottle2", "QTE"}},
      {{S::Palette, S::Bottle1, S::Canning, S::Bottle2, S::QTE}, {"Palette", "Bottle2", "QTE"}},
  };
  for (const Case& c : cases) {
    Play(Row(c.steps));
    std::vector<std::string> bar;
    // The order is read from the siblings under the icons' parent, which is the order on screen,
    // and hidden icons are left out.
    plat::Transform* icons = Icon("QTE")->parent();
    for (int i = 0; i < icons->childCount(); ++i) {
      plat::GameObject* o = icons->GetChild(i)->gameObject();
      if (o->activeSelf()) bar.push_back(o->name());
    }
    EXPECT_EQ(bar, c.bar);
    EXPECT_EQ(ui->startStep.Get(), Icon(c.bar.front()));
    EXPECT_EQ(ui->endStep.Get(), Icon(c.bar.back()));
  }
  // Played on, the line follows the bar: the palette is its first icon, breaking its second.
  Play(Row(cases[0].steps));
  PastTalk();
  Send("PaletteNext");
  TapNext();
  Send("MaxMaterial");
  Send("OneBroken", 1.0f);
  Seconds(1.8f);
  // Four icons have three gaps between them, and Broken at index 1 lies one gap along, hence 1/3.
  EXPECT_FLOAT_EQ(ui->stepImg->fillAmount(), 1.0f / 3.0f);
  Send("LiquidProcess", 0.6f);
  Seconds(1.2f);
  // Palette is at index 0, which alone would give 0; the line is expected to stay at its farthest
  // point.
  EXPECT_FLOAT_EQ(ui->stepImg->fillAmount(), 1.0f / 3.0f) << "the palette's icon again";
}

// After the palette the body buttons wait for the bottle step: in the steps between they
// neither show over the scene nor, tapped, offer Next and skip the step.
TEST_F(LevelScreenTest, BodyButtonsComeWithTheBottleStepAndSkipNoStepBefore) {
  Play(Row({S::Palette, S::Choose, S::Broken, S::Grind, S::Liquid, S::Bottle1, S::Canning,
            S::Bottle2, S::QTE}));
  PastTalk();
  Send("PaletteNext");
  TapNext();
  struct Case {
    GameState state;
    std::function<void()> finish;
  };
  // Each action ends its own step, and the state check at the top of the next round proves that it
  // did. The full plate and the breaking move on by themselves, while Grind and Liquid need the
  // tap.
  const Case cases[] = {
      {S::Choose, [this] { Send("MaxMaterial"); }},
      {S::Broken, [this] { Send("OneBroken", 1.0f), Seconds(0.6f); }},
      {S::Grind, [this] { Send("LiquidProcess", 0.6f), TapNext(); }},
      {S::Liquid, [this] { Send("DiluentNext"), TapNext(); }},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(State(), c.state);
    Seconds(0.6f);
    EXPECT_FALSE(Shown(ui->bottle.Get())) << "in " << ToString(c.state);
    // The panel is hidden and cannot be tapped, so the handler is called directly: it has to
    // refuse by the step, not by visibility.
    ui->ClickBottle(0);
    Seconds(0.1f);
    EXPECT_FALSE(Shown(ui->nextBtn.Get())) << "a body button offered Next in " << ToString(c.state);
    EXPECT_EQ(State(), c.state);
    c.finish();
  }
  ASSERT_EQ(State(), S::Bottle1);
  EXPECT_TRUE(Shown(ui->bottle.Get()));
  Seconds(0.6f);  // its entry
  Tap(ui->bottlesBtn[1].Get());
  EXPECT_TRUE(NextReady());
  TapNext();
  ASSERT_EQ(State(), S::Canning);
  ASSERT_TRUE(Shown(ui->bottle.Get())) << "the panel is still leaving";
  Tap(ui->bottlesBtn[0].Get());
  EXPECT_FALSE(NextReady()) << "a tap on the leaving panel ends no step";
  EXPECT_EQ(State(), S::Canning);
}

TEST_F(LevelScreenTest, ClosingMidStepLeavesNoDelayedActionForTheNextVisit) {
  SetTips({{S::Grind, "Grind it", 1.5f, {0, 0}}, {S::Palette, "Dose it", 2.5f, {0, 0}}});
  Play(Row({S::Choose, S::Broken, S::Grind}));
  PastTalk();
  Send("MaxMaterial");
  Send("OneBroken", 1.0f);
  // Long enough for breaking to end, and short enough that the 1.5 second grinding hint is still
  // waiting when the screen closes.
  Seconds(0.55f);
  ASSERT_EQ(State(), S::Grind);  // the pour and the grinding hint are under way
  Tap(ui->closeBtn.Get());
  Seconds(0.3f);
  EXPECT_EQ(TopScreen(), "MainUI");

  Play(Row({S::Palette}, 1));  // its talk step opens the preview at once
  ASSERT_EQ(State(), S::Palette);
  auto* check = dynamic_cast<plat::RectTransform*>(Icon("Broken")->GetChild(1));
  EXPECT_FALSE(check->gameObject()->activeSelf());
  // The mark was sent flying when breaking ended, and closing cut that short, so the next visit
  // must put it back at its stored position.
  EXPECT_EQ(check->anchoredPosition(), plat::Vec2(ui->flyPoses[0])) << "the flown mark is back";
  // Samples 1.5 seconds in steps of 0.1, so even a brief change is noticed. The old hint would
  // fall due inside this window, while the new one, at 2.5 seconds, would not.
  for (int i = 0; i < 15; ++i) {
    EXPECT_TRUE(Shown(ui->previewAnimator.Get()));
    EXPECT_EQ(ui->previewAnimator->GetCurrentAnimatorStateInfo().name, "Enter")
        << "the abandoned level's pour closed the preview";
    EXPECT_FALSE(Shown(ui->makeProcess.Get()));
    EXPECT_EQ(ui->tipText->text(), "") << "the abandoned level's hint was written";
    Seconds(0.1f);
  }
  Seconds(1.0f);
  EXPECT_EQ(ui->tipText->text(), "Dose it");
}

TEST_F(LevelScreenTest, AHintIsDroppedWhenItsStepEnds) {
  SetTips({{S::Talk, "Pick one", 1.0f, {0, 0}},
           {S::Choose, "Fill the plate", 2.0f, {0, 0}},
           {S::Grind, "Grind it", 0.5f, {0, 0}}});
  Play(Row({S::Choose, S::Broken}));
  // The text object is already on show while its hint is waiting, so the checks that follow
  // compare the words.
  EXPECT_TRUE(Shown(ui->tipText.Get()));
  PastTalk();
  // The talk hint was due after 1 second and the plate's hint is due after 2, so at 1.2 an empty
  // text proves that the first was dropped. The further second takes it past the other.
  Seconds(1.2f);
  EXPECT_EQ(ui->tipText->text(), "") << "the talk hint came after its step";
  Seconds(1.0f);
  EXPECT_EQ(ui->tipText->text(), "Fill the plate");
  // A dark plate lies under the hint's words, so they read over any customer.
  ASSERT_TRUE(Shown(ui->tipPlate.Get()));
  plat::Vec3 words[4], plate[4];
  dynamic_cast<plat::RectTransform*>(ui->tipText->transform())->GetWorldCorners(words);
  ui->tipPlate->GetWorldCorners(plate);
  // Corners 0 and 2 are opposite, so half their sum is the centre of each rectangle.
  EXPECT_LT(glm::distance((words[0] + words[2]) * 0.5f, (plate[0] + plate[2]) * 0.5f), 0.5f);
  // The plate must be taller than the font size to cover a line of text.
  EXPECT_GT(plate[2].y - plate[0].y, ui->tipText->fontSize());
  Send("MaxMaterial");
  EXPECT_FALSE(Shown(ui->tipText.Get())) << "breaking has no hint";
  EXPECT_FALSE(Shown(ui->tipPlate.Get()));
}

TEST_F(LevelScreenTest, AnEmptiedBottleIsExplainedThenTheStepsHintComesBack) {
  SetTips({{S::Palette, "Dose it", 0.5f, {0, 0}}});
  Play(Row({S::Palette, S::Bottle1, S::Canning, S::Bottle2, S::QTE}));
  PastTalk();
  // Lets the 0.5 second hint appear first, so the explanation replaces words that are already on
  // show.
  Seconds(1.0f);
  ASSERT_EQ(ui->tipText->text(), "Dose it");
  Send(Constant::Message_FragranceEmpty);
  EXPECT_TRUE(Shown(ui->tipText.Get()));
  EXPECT_EQ(ui->tipText->text(), GameUI::kEmptyBottleTip);
  // The wait follows the constant with 0.2 seconds to spare, so a change to that duration needs no
  // edit here.
  Seconds(GameUI::kEmptyBottleTipSeconds + 0.2f);
  EXPECT_EQ(ui->tipText->text(), "Dose it");
}

}  // namespace
