// The level end screen in the real game, booted headless and tapped through the pointer input.
#include "ui/end_ui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/constant.h"
#include "core/game.h"
#include "core/game_control.h"
#include "core/score.h"
#include "data/game_data.h"
#include "data/save/save_codec.h"
#include "frame/game_system.h"
#include "platform/core/prefs_store.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/ad_video_play.h"
#include "services/analytics_log.h"
#include "services/house_ad_card.h"
#include "tests/support/running_game.h"
#include "tests/support/test_support.h"
#include "ui/ui_manager.h"

namespace {

// How one level ended, as the level screen leaves it for the end screen.
struct Finish {
  int level = 1;
  int stars = 3;
  // Keys in the save before the end screen opens. The end screen adds tempKey to them, up to
  // three.
  int keys = 0;
  int tempKey = 0;
  std::vector<int> earlierStars;  // the day's levels played before this one
  // When false, the end screen of level 5 fills the keys up to three, which leads to the chest
  // screen.
  bool guideChest = true;
  int allScore = 250;

  // Each setter assigns and returns the same object, so calls chain on the result of At. That
  // temporary lives until the end of the full expression, long enough for FinishLevel to read it.
  Finish& Stars(int v) { return stars = v, *this; }
  Finish& Keys(int v) { return keys = v, *this; }
  Finish& TempKey(int v) { return tempKey = v, *this; }
  Finish& Earlier(std::vector<int> v) { return earlierStars = std::move(v), *this; }
  Finish& GuideChest(bool v) { return guideChest = v, *this; }
  Finish& AllScore(int v) { return allScore = v, *this; }
};

// The end of a level, played after the given earlier levels of its day.
Finish At(int level, std::vector<int> earlier = {}) {
  Finish f;
  f.level = level;
  f.earlierStars = std::move(earlier);
  return f;
}

class EndUITest : public testsupport::RunningGameTest {
 protected:
  // The prefix lets the tests name objects from the end screen down.
  EndUITest() : RunningGameTest("Canvas/UIPanel/EndUI/") {}

  void Boot(AdMode ads = AdMode::Fill) {
    GameOptions o;
    o.ads = ads;
    // A fixed seed keeps the run's random draws the same from one run to the next.
    o.seed = 11;
    BootWith(o);
    Seconds(1.0f);  // the main screen has entered and the services have started
    AnswerConsent(true);
  }
  // Every draw of the run's random source reads as value (0..99 draws give exactly it).
  void FixDraws(int32_t value) {
    // The value is captured by copy, since the override is called long after FixDraws has
    // returned. The buffer is zeroed first so that no byte beyond the value is left unset, and the
    // min keeps a request shorter than four bytes in bounds.
    Frame::GameSystem::SetRandomSourceOverride([value](std::span<uint8_t> out) {
      std::memset(out.data(), 0, out.size());
      std::memcpy(out.data(), &value, std::min(out.size(), sizeof value));
    });
  }
  // Ads switched off: a rewarded video pays at once.
  void AdsOff() { AdVideoPlay::Instance()->adOpen = false; }
  // The level row without unlock panels, so the reward leads straight on.
  void NoUnlocks(int levelNumber) {
    // Rows count from 0, levels from 1. The three fields belong to the material, step and perfume
    // panels; one left set would bring up its panel and hold back the day panel or the close. The
    // change is made to the loaded table, so a new Boot calls for it again.
    Level& row = GameData::Instance().levels.array[levelNumber - 1];
    row.Unlock = {-1};
    row.stepState = GameState::None;
    row.UnlockPerfume = -1;
  }

  // The day is looked up in the table, so a test gives just the level. A level found in no day
  // counts as day 1.
  static int DayOf(int levelNumber) {
    for (const Day& d : GameData::Instance().days.array) {
      for (int l : d.Level) {
        if (l == levelNumber) return d.Id;
      }
    }
    return 1;
  }

  // Leaves the main screen for the end screen of the given level.
  EndUI* FinishLevel(const Finish& f) {
    // The state has to be in place before OpenUI: on opening, the end screen adds the stars to the
    // day, moves the record on to the next level and saves it. After this call player() therefore
    // holds the next level, not f.level.
    Player& p = player();
    p.level = f.level;
    p.day = DayOf(f.level);
    p.key = f.keys;
    p.guideChest = f.guideChest;
    p.dayProcess = f.earlierStars;
    Score::starNum() = f.stars;
    Score::allScore() = f.allScore;
    GameControl::Instance()->tempKey = f.tempKey;
    // The end screen opens from the callback, once the main screen has closed.
    UIManager::Instance()->CloseUIThen([] { UIManager::Instance()->OpenUI(Constant::EndUI); });
    Seconds(0.6f);  // the main screen's exit and the end screen's entry
    EXPECT_EQ(TopScreen(), "EndUI");
    // Null when the screen isn't there, so callers that use the result assert it first.
    return dynamic_cast<EndUI*>(UIManager::Instance()->Find("EndUI"));
  }
  // Back to the main screen without touching the save.
  void LeaveToMain() {
    UIManager::Instance()->CloseUIThen([] { UIManager::Instance()->OpenUI(Constant::MainUI); });
    Seconds(0.6f);
  }

  std::string TextAt(const std::string& path) {
    plat::GameObject* o = Find(path);
    auto* t = o ? o->GetComponent<plat::Text>() : nullptr;
    // A missing object or text gives a readable string, so the comparison fails with the path in
    // its message instead of crashing.
    return t ? t->text() : "<no text at " + path + ">";
  }
  bool Interactable(const std::string& path) {
    plat::GameObject* o = Find(path);
    auto* b = o ? o->GetComponent<plat::Button>() : nullptr;
    // A missing button counts as not interactable, so an EXPECT_FALSE on this also passes for a
    // wrong path.
    return b && b->IsInteractable();
  }
  // The player record as written in the preference store, as a restart would read it.
  Player StoredPlayer() {
    // Decodes the stored string and leaves the live record alone, so a change in memory that was
    // not saved does not show here.
    const auto text = game->engine().Service<plat::PrefsStore>().GetString("Data");
    return text ? SaveCodec::Read(*text).data.PlayerData : Player{};
  }
  // Analytics design events as "name" or "name=value".
  std::vector<std::string> DesignEvents() {
    // The log holds one JSON object per line and is read afresh from the start at each call.
    // Earlier cases of a test are still in it, which is why the tests compare counts before and
    // after.
    std::vector<std::string> out;
    std::ifstream in(dir.path() / AnalyticsLog::kFileName);
    std::string line;
    while (std::getline(in, line)) {
      const nlohmann::json j = nlohmann::json::parse(line);
      if (j["type"] != "design") continue;
      std::string e = j["eventId"].get<std::string>();
      // A score of 321 for level 3 reads "ProgressEvent:complete:3=321".
      if (j.contains("value")) e += "=" + j["value"].dump();
      out.push_back(e);
    }
    return out;
  }
  int CountEvents(const std::string& prefix) {
    int n = 0;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    for (const auto& e : DesignEvents()) n += e.rfind(prefix, 0) == 0;
    return n;
  }
  std::vector<nlohmann::json> ResourceEvents() {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir.path() / AnalyticsLog::kFileName);
    std::string line;
    while (std::getline(in, line)) {
      nlohmann::json j = nlohmann::json::parse(line);
      // File order is kept, so back() is the newest event.
      if (j["type"] == "resource") out.push_back(std::move(j));
    }
    return out;
  }

  static constexpr const char* kGet = "LevelPanel/Board/GetBtn";
  static constexpr const char* kVideo = "LevelPanel/Board/VideoBtn";
  static constexpr const char* kDayGet = "DayPanel/Board/GetBtn";
  static constexpr const char* kDayVideo = "DayPanel/Board/VideoBtn";
  static constexpr const char* kInterstitial = "AdEvents:interstitial:trigger:end_of_game";
};

TEST_F(EndUITest, TheLevelRewardFollowsTheStarsAndTheVideoDoublesIt) {
  Boot();
  struct Case {
    int stars;
    int tableReward;
    const char* reward;
    const char* doubled;
  };
  // One star pays half and two stars 0.8 of the table's reward; three stars, and none, pay it in
  // full. Fractions are cut before doubling: 25 x 0.5 = 12.5 becomes 12, and the video shows 24,
  // not 25.
  const Case cases[] = {
      {1, 25, "12", "24"}, {2, 10, "8", "16"}, {3, 10, "10", "20"}, {0, 25, "25", "50"}};
  for (const Case& c : cases) {
    // Index 1 is level 2. The reward is read when the screen opens, so the row is changed before
    // FinishLevel.
    GameData::Instance().levels.array[1].Reward = c.tableReward;
    FinishLevel(At(2, {3}).Stars(c.stars));
    EXPECT_EQ(TextAt("LevelPanel/Board/Reward/RewardText"), c.reward) << c.stars << " stars";
    EXPECT_EQ(TextAt("LevelPanel/Board/VideoBtn/Amount"), c.doubled) << c.stars << " stars";
    LeaveToMain();
  }
}

TEST_F(EndUITest, TheVerdictShowsTheLevelsStepsAFacePerStageAndARemarkForTheStars) {
  Boot();
  FixDraws(1);  // the second remark of each list
  // One score for each face: 65 is neutral, 100 happy and 0 sad.
  Score::scores() = {{ScoreType::Palette, 65}, {ScoreType::Bottle, 100}, {ScoreType::QTE, 0}};
  // Level 4 has no palette step: its icon, and the face on it, stay out.
  FinishLevel(At(4).Stars(1));
  const std::string steps = "LevelPanel/Board/Steps/";
  for (const char* s : {"Choose", "Broken", "Grind", "Liquid", "Bottle1", "QTE"}) {
    EXPECT_TRUE(Shown(steps + s)) << s;
  }
  EXPECT_FALSE(Shown(steps + "Palette"));
  auto face = [&](const std::string& step) {
    return Find(steps + step + "/Face")->GetComponent<plat::Image>()->sprite();
  };
  // The hidden Palette icon still gets its face; it is the step that keeps it out of sight.
  EXPECT_EQ(face("Palette"), "Sprites/UI/FaceNeutral");
  EXPECT_EQ(face("Bottle1"), "Sprites/UI/FaceHappy");
  EXPECT_EQ(face("QTE"), "Sprites/UI/FaceSad");
  EXPECT_EQ(TextAt("LevelPanel/Talk/Words"), "Hmm, I expected better.");
  LeaveToMain();

  FinishLevel(At(5, {1}).Stars(3));
  EXPECT_TRUE(Shown(steps + "Palette"));
  EXPECT_EQ(TextAt("LevelPanel/Talk/Words"), "Wonderful, thank you!");
}

TEST_F(EndUITest, TheDayRewardAddsTheFactorsOfTheDaysStars) {
  Boot();
  // The level's own two stars join the two earlier results on opening, which makes three entries.
  // Their factors are 1 + 1 + 0.8 = 2.8, so the day pays 280 and its video five times that, 1400.
  EndUI* end = FinishLevel(At(3, {3, 3}).Stars(2));
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->dayProcess, (std::vector<int>{3, 3, 2}));
  EXPECT_FLOAT_EQ(end->DayFactor(), 2.8f);
  EXPECT_EQ(TextAt("DayPanel/Board/DayRewardText"), "280");
  EXPECT_EQ(TextAt("DayPanel/Board/VideoBtn/Amount"), "1400");
  EXPECT_EQ(TextAt("DayPanel/Board/DayNote"), "DAY 1");
  EXPECT_FALSE(Shown("DayPanel")) << "the day panel waits for the level reward";
}

TEST_F(EndUITest, ACustomerSentAwayAddsNothingToTheDayAndLeavesAnEmptySlot) {
  Boot();
  // Day 2: the VIP of level 4 was sent away, level 5 earned three stars.
  EndUI* end = FinishLevel(At(6, {0, 3}).Stars(2));
  ASSERT_NE(end, nullptr);
  // The 0 adds nothing, leaving 1 + 0.8 = 1.8. This differs from the level reward, where no stars
  // pay the full amount.
  EXPECT_FLOAT_EQ(end->DayFactor(), 1.8f);
  plat::Transform* slots = Find("DayPanel/Board/Emojis")->transform();
  ASSERT_GE(slots->childCount(), 3);
  // The slot keeps its place and is just hidden, so the faces of the other two levels don't move
  // up.
  EXPECT_FALSE(slots->GetChild(0)->gameObject()->activeSelf());
  EXPECT_TRUE(slots->GetChild(1)->gameObject()->activeSelf());
  EXPECT_TRUE(slots->GetChild(2)->gameObject()->activeSelf());
}

TEST_F(EndUITest, TheRewardIsSavedWhenTakenAndASecondTapPaysNothing) {
  Boot();
  AdsOff();
  struct Case {
    const char* button;
    int paid;
    const char* itemType;
  };
  // Level 2 pays 25 for three stars.
  const Case cases[] = {{kGet, 25, "normal_reward"}, {kVideo, 50, "rewarded_video"}};
  for (const Case& c : cases) {
    // Read anew for each case, since the gold of the first case stays in the save.
    const int before = player().gold;
    EndUI* end = FinishLevel(At(2, {3}).Stars(3));
    ASSERT_NE(end, nullptr);
    // No frames are waited for beyond the tap itself, so the stored gold shows that paying doesn't
    // depend on the coin flight.
    Tap(c.button);
    EXPECT_EQ(StoredPlayer().gold, before + c.paid)
        << c.button << ": in the save before the coins have landed";
    Tap(c.button);
    Tap(kGet);
    // Called directly to get past the buttons: the screen itself has to remember that it has paid.
    end->LevelReward(false);  // a late callback or a tap that got through all the same
    Seconds(1.9f);
    EXPECT_EQ(player().gold, before + c.paid) << c.button << ": paid once";
    EXPECT_EQ(StoredPlayer().gold, before + c.paid);
    // The newest resource event must name the source of the gold and the amount really paid, 50
    // and not 25 for the video.
    EXPECT_EQ(ResourceEvents().back()["itemType"], c.itemType);
    EXPECT_EQ(ResourceEvents().back()["amount"], c.paid);
    LeaveToMain();
  }
}

TEST_F(EndUITest, AFailedOrClosedVideoPaysNothingAndThePlainRewardStillWorks) {
  for (AdMode mode : {AdMode::NoFill, AdMode::Fill}) {
    // A new game for each mode, so gold and ad state don't carry over.
    Boot(mode);
    const int before = player().gold;
    FinishLevel(At(2, {3}).Stars(3));
    Tap(kVideo);
    // The card may be absent, so it is looked up first. Either way the video has not played to its
    // end and must not pay.
    if (HouseAdCard* card = game->engine().scene().FindObjectOfType<HouseAdCard>()) {
      card->Close();  // closed before the end of the countdown
    }
    Seconds(6.0f);
    EXPECT_EQ(player().gold, before) << ToString(mode);
    // Both buttons must be usable again after the failed attempt; otherwise the player could not
    // leave the screen with the plain reward.
    EXPECT_TRUE(Interactable(kGet)) << ToString(mode);
    EXPECT_TRUE(Interactable(kVideo)) << ToString(mode);
    Tap(kGet);
    Seconds(3.0f);
    EXPECT_EQ(player().gold, before + 25) << ToString(mode);
  }
}

TEST_F(EndUITest, OnlyTheLastLevelOfADayShowsTheDayPanel) {
  Boot();
  AdsOff();
  NoUnlocks(1);
  FinishLevel(At(1).Stars(2));
  Tap(kGet);
  Seconds(2.5f);
  EXPECT_FALSE(Shown("DayPanel"));
  Seconds(0.5f);
  EXPECT_EQ(TopScreen(), "MainUI") << "the end screen closed after the level reward";
  EXPECT_EQ(player().level, 2);
  EXPECT_EQ(player().day, 1);
  // Level 1 leaves its two stars in the record for the day's next levels; the last level of a day
  // empties the list instead.
  EXPECT_EQ(player().dayProcess, (std::vector<int>{2}));

  NoUnlocks(3);
  // Taken after the first reward, so the sum below covers level 3 alone.
  const int gold = player().gold;
  FinishLevel(At(3, {3, 2}).Stars(1));
  // These checks come before any tap: the step to the next day is saved on opening. The screen
  // keeps its own copy of the day's stars, so the day panel can still show them after the record
  // was emptied.
  EXPECT_EQ(StoredPlayer().level, 4) << "the next day's first level, saved at once";
  EXPECT_EQ(StoredPlayer().day, 2);
  EXPECT_TRUE(StoredPlayer().dayProcess.empty());
  Tap(kGet);  // 0.5 x 30
  Seconds(2.5f);
  EXPECT_TRUE(Shown("DayPanel"));
  EXPECT_FALSE(Shown("LevelPanel"));
  const char* faces[] = {"FaceHappy", "FaceNeutral", "FaceSad"};
  // There are five slots for a day of three levels; the two left over stay hidden.
  for (int k = 0; k < 5; ++k) {
    const std::string slot = "DayPanel/Board/Emojis/Slot" + std::to_string(k);
    EXPECT_EQ(Shown(slot), k < 3) << slot;
    if (k < 3) {
      EXPECT_EQ(Find(slot)->GetComponent<plat::Image>()->sprite(),
                std::string("Sprites/UI/") + faces[k]);
    }
  }
  Tap(kDayVideo);  // (1 + 0.8 + 0.5) x 100, five times
  // The level pays 15 and the day 2.3 x 100 x 5 = 1150.
  EXPECT_EQ(player().gold, gold + 15 + 1150);
  EXPECT_FALSE(Shown("DayPanel/Board/DayDollor"));
  Seconds(3.5f);
  EXPECT_EQ(TopScreen(), "MainUI");
}

TEST_F(EndUITest, ThreeKeysHandTheEndScreenOverToTheChestScreen) {
  Boot();
  AdsOff();
  // Levels 1, 2 and 5 don't end a day, so without unlock panels the level reward leads straight to
  // the next screen.
  for (int l : {1, 2, 5}) NoUnlocks(l);
  struct Case {
    Finish finish;
    int keys;
    bool keyEvent;
    const char* next;
  };
  // 2 + 1 keys reach three and open the chests; 1 + 1 do not. A fourth key is dropped and sends no
  // event. The keys given at level 5 send no event either, and come only while guideChest is
  // false.
  const Case cases[] = {
      {At(1).Keys(2).TempKey(1), 3, true, "BoxUI"},
      {At(1).Keys(1).TempKey(1), 2, true, "MainUI"},
      {At(2, {3}).Keys(3).TempKey(1), 3, false, "BoxUI"},
      {At(5, {3}).Keys(0).GuideChest(false), 3, false, "BoxUI"},
      {At(5, {3}).Keys(0).GuideChest(true), 0, false, "MainUI"},
  };
  for (const Case& c : cases) {
    const std::string what =
        "level " + std::to_string(c.finish.level) + ", keys " + std::to_string(c.finish.keys);
    const int events = CountEvents("DevEvent:ChestSystem:Keys_obtain");
    FinishLevel(c.finish);
    EXPECT_EQ(StoredPlayer().key, c.keys) << what;
    EXPECT_EQ(CountEvents("DevEvent:ChestSystem:Keys_obtain") - events, c.keyEvent ? 1 : 0) << what;
    Tap(kGet);
    Seconds(3.0f);
    EXPECT_EQ(TopScreen(), c.next) << what;
    // Closes whichever screen came up, the chest screen or the main one, so that each case starts
    // from the main screen.
    UIManager::Instance()->CloseUIThen([] { UIManager::Instance()->OpenUI(Constant::MainUI); });
    Seconds(0.6f);
  }
}

TEST_F(EndUITest, InterstitialsFollowTheLevelTheDayAndTheDraw) {
  Boot();
  for (int l : {2, 4, 6}) NoUnlocks(l);
  struct Case {
    Finish finish;
    int draw;
    int interstitials;
    const char* what;
  };
  // The first case has a lucky draw, so the level alone keeps the ad away. The other two share
  // level 4 and differ just in the draw: 5 is below 70 and shows one, 70 itself does not.
  const Case cases[] = {
      {At(2, {3}), 5, 0, "levels 1 to 3 never"},
      {At(4), 5, 1, "a level above 3 with a lucky draw"},
      {At(4), 70, 0, "a draw of 70 or more"},
  };
  for (const Case& c : cases) {
    // The draw is fixed before the tap on the reward, which is where the interstitial is decided.
    FixDraws(c.draw);
    const int before = CountEvents(kInterstitial);
    FinishLevel(c.finish);
    Tap(kGet);
    Seconds(6.0f);  // the interstitial's own countdown, then the close
    EXPECT_EQ(CountEvents(kInterstitial) - before, c.interstitials) << c.what;
    EXPECT_EQ(TopScreen(), "MainUI") << c.what;
  }
}

TEST_F(EndUITest, AWatchedVideoEndsTheInterstitialsOfTheVisit) {
  Boot();
  NoUnlocks(6);
  // A lucky draw throughout, so an ad that doesn't come is held back by a rule and not by chance.
  FixDraws(5);
  for (bool watch : {false, true}) {
    const int before = CountEvents(kInterstitial);
    // Level 6 ends day 2, so the visit has two rewards: the level's, which shows no interstitial
    // here, and the day's, which shows one unless a video was watched.
    FinishLevel(At(6, {3, 3}));
    Tap(watch ? kVideo : kGet);
    Seconds(watch ? 8.0f : 3.0f);  // the video plays out; the fade; the day panel
    ASSERT_TRUE(Shown("DayPanel")) << watch;
    EXPECT_EQ(CountEvents(kInterstitial) - before, 0)
        << "none on the level reward of a level that completes its day";
    Tap(kDayGet);
    Seconds(4.0f);
    // Counted from the start of the visit, so the total covers both rewards.
    EXPECT_EQ(CountEvents(kInterstitial) - before, watch ? 0 : 1) << watch;
    Seconds(3.0f);
    EXPECT_EQ(TopScreen(), "MainUI") << watch;
  }
}

TEST_F(EndUITest, TheMaterialBarStartsFromThePreviousRowOfTheSameMaterial) {
  Boot();
  struct Case {
    int level;
    int start;
  };
  // Material 5 runs 30, 60, 100 over levels 1-3; material 8 runs 50, 100 over levels 4-5.
  const Case cases[] = {{1, 0}, {2, 30}, {3, 60}, {4, 0}, {5, 50}};
  // The bar begins where the row before ended if that row has the same material: level 3 starts at
  // 60. Level 4 begins another material, so it starts at 0 and not at 100. The fill takes a
  // fraction, 0.6 for 60 %.
  for (const Case& c : cases) {
    // The panel is filled when the screen opens, so its start value can be read without taking the
    // reward.
    FinishLevel(At(c.level));
    EXPECT_EQ(TextAt("UnlockMatPanel/Board/Bar/Percent"), std::to_string(c.start) + "%")
        << "level " << c.level;
    EXPECT_FLOAT_EQ(
        Find("UnlockMatPanel/Board/Bar/Fill")->GetComponent<plat::Image>()->fillAmount(),
        c.start / 100.0f)
        << "level " << c.level;
    LeaveToMain();
  }
}

TEST_F(EndUITest, TheUnlockPanelsComeOneByOneBeforeTheDayPanel) {
  Boot();
  AdsOff();
  // Level 3 unlocks material 5 (60 % to 100 %), the Broken step and perfume 3.
  FinishLevel(At(3, {3, 3}));
  EXPECT_FALSE(Shown("UnlockMatPanel"));
  Tap(kGet);
  // The first panel comes after the reward's coins; its button stays locked while the bar runs
  // from 60 % to 100 %.
  Seconds(2.1f);
  ASSERT_TRUE(Shown("UnlockMatPanel"));
  EXPECT_FALSE(Shown("UnlockStepPanel"));
  EXPECT_FALSE(GameControl::Instance()->coinUI->activeSelf()) << "the coin counter steps aside";
  EXPECT_FALSE(Interactable("UnlockMatPanel/Board/NextBtn"));
  EXPECT_FALSE(Shown("UnlockMatPanel/Board/UnlockItem"));
  // Within these 0.7 s the bar has filled, and the finished material with its name takes the place
  // of the mask.
  Seconds(0.7f);
  EXPECT_EQ(TextAt("UnlockMatPanel/Board/Bar/Percent"), "100%");
  EXPECT_TRUE(Shown("UnlockMatPanel/Board/UnlockItem"));
  EXPECT_EQ(Find("UnlockMatPanel/Board/UnlockItem")->GetComponent<plat::Image>()->sprite(),
            "Sprites/Max/Cedar");
  EXPECT_FALSE(Shown("UnlockMatPanel/Board/MaskImg"));
  EXPECT_EQ(TextAt("UnlockMatPanel/Board/ItemName"), "Cedarwood");
  EXPECT_TRUE(Shown("UnlockMatPanel/Board/ItemName"));

  Tap("UnlockMatPanel/Board/NextBtn");
  EXPECT_FALSE(Shown("UnlockMatPanel"));
  ASSERT_TRUE(Shown("UnlockStepPanel"));
  EXPECT_FALSE(Shown("UnlockStepPanel/Board/NextBtn"));
  // Opening starts a delay of 2 s. The checks at 1.8 s and 2.1 s stand on either side of it; the
  // button, the icon and the name have to appear together.
  Tap("UnlockStepPanel/Board/OpenBtn");
  Seconds(1.8f);
  EXPECT_FALSE(Shown("UnlockStepPanel/Board/NextBtn")) << "shown only 2 s after the tap";
  EXPECT_FALSE(Shown("UnlockStepPanel/Board/Steps/Broken"));
  EXPECT_FALSE(Shown("UnlockStepPanel/Board/StepName"));
  Seconds(0.3f);
  EXPECT_TRUE(Shown("UnlockStepPanel/Board/NextBtn"));
  EXPECT_TRUE(Shown("UnlockStepPanel/Board/Steps/Broken"));
  EXPECT_TRUE(Shown("UnlockStepPanel/Board/StepName")) << "the new step's icon comes with its name";
  EXPECT_EQ(TextAt("UnlockStepPanel/Board/StepName"), "Smashing with the hammer");
  // Grind is not unlocked yet and must stay out of the row of steps.
  EXPECT_FALSE(Shown("UnlockStepPanel/Board/Steps/Grind"));
  EXPECT_FALSE(Shown("UnlockStepPanel/Board/Chest"));

  Tap("UnlockStepPanel/Board/NextBtn");
  EXPECT_FALSE(Shown("UnlockStepPanel"));
  ASSERT_TRUE(Shown("UnlockPerfumePanel"));
  EXPECT_EQ(TextAt("UnlockPerfumePanel/Board/PerfumeText"), "Coffee House");
  EXPECT_EQ(TextAt("UnlockPerfumePanel/Board/Materials/M0/Name"), "Coffee Bean");
  EXPECT_EQ(
      Find("UnlockPerfumePanel/Board/Materials/M2/Icon")->GetComponent<plat::Image>()->sprite(),
      "Sprites/Min/Clove");
  EXPECT_FALSE(Shown("DayPanel"));

  Tap("UnlockPerfumePanel/Board/OkBtn");
  // The second tap must not advance the sequence twice: the day panel still has to come up, with
  // the end screen on top.
  Tap("UnlockPerfumePanel/Board/OkBtn");  // a second tap during the fade
  Seconds(0.5f);
  EXPECT_TRUE(Shown("DayPanel"));
  EXPECT_FALSE(Shown("UnlockPerfumePanel"));
  EXPECT_EQ(TopScreen(), "EndUI");
  // The counter was hidden for the unlock panels and has to be back for the day reward.
  EXPECT_TRUE(GameControl::Instance()->coinUI->activeSelf());
}

TEST_F(EndUITest, ALevelWithoutUnlocksGoesStraightOnAfterTheReward) {
  Boot();
  AdsOff();
  // Level 9 unlocks nothing and ends the last day.
  FinishLevel(At(9, {3, 3}));
  Tap(kGet);
  Seconds(2.5f);
  EXPECT_TRUE(Shown("DayPanel"));
  for (const char* panel : {"UnlockMatPanel", "UnlockStepPanel", "UnlockPerfumePanel"}) {
    EXPECT_FALSE(Shown(panel)) << panel;
  }
}

TEST_F(EndUITest, TheProgressEventNamesTheLevelJustFinishedAndTheTableWrapsAtItsEnd) {
  Boot();
  struct Case {
    int level;
    int nextLevel;
    int nextDay;
  };
  // Level 9 is the last row, so the next level is 1 on day 1.
  const Case cases[] = {{3, 4, 2}, {9, 1, 1}};
  for (const Case& c : cases) {
    FinishLevel(At(c.level, {3, 3}).AllScore(321));
    const std::vector<std::string> events = DesignEvents();
    ASSERT_FALSE(events.empty());
    // No button is tapped: the event is sent on opening. It has to name the level just played
    // although the record has already moved on.
    const std::string expected = "ProgressEvent:complete:" + std::to_string(c.level) + "=321";
    EXPECT_NE(std::find(events.begin(), events.end(), expected), events.end()) << expected;
    // The closing "=" ends the number, so the prefix for level 1 can't match a longer number that
    // begins with 1.
    EXPECT_EQ(CountEvents("ProgressEvent:complete:" + std::to_string(c.nextLevel) + "="), 0);
    EXPECT_EQ(StoredPlayer().level, c.nextLevel);
    EXPECT_EQ(StoredPlayer().day, c.nextDay);
    LeaveToMain();
  }
}

}  // namespace
