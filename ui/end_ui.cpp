/*
 * Runs one visit of the level end screen. OnEnable copies the finished level and day, advances the
 * save through AddLevel and then works out both rewards, so the copies describe the level just
 * played while player already points at the next. A claim pays through LevelReward, whose timer
 * calls CommonNext; that shows the pending unlock panels one after another, then the day panel or
 * the close. DayReward ends in CloseUI. The flags levelPaid_, dayPaid_ and closing_ limit these
 * steps to one run per visit.
 */
#include "ui/end_ui.h"

#include <algorithm>

#include "core/constant.h"
#include "core/game_control.h"
#include "core/role_control.h"
#include "core/score.h"
#include "data/game_data.h"
#include "frame/game_system.h"
#include "frame/task.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref_list.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/ad_video_play.h"
#include "services/game_analytics.h"
#include "services/game_system.h"
#include "ui/coin_flight.h"
#include "ui/ui_manager.h"
#include "ui/ui_text.h"

namespace {

// The placements the analytics know the two reward videos by.
constexpr int kLevelVideoPlacement = 6;
constexpr int kDayVideoPlacement = 1;
constexpr int kLevelVideoFactor = 2;
constexpr int kDayVideoFactor = 5;
// A draw of 0..99 at or above this withdraws the interstitial for the rest of the visit.
constexpr int kInterstitialCutoff = 70;

// The helpers here accept null, so a reference the template leaves unset drops that one element
// and the rest of the screen still works.
void SetActive(plat::GameObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}
void SetActive(plat::Transform* t, bool on) {
  if (t) t->gameObject()->SetActive(on);
}
void SetText(plat::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}
void SetInteractable(plat::Button* button, bool on) {
  if (button) button->SetInteractable(on);
}

void ResourceEvent(int amount, const char* itemType, const char* itemId) {
  GameAnalytics::NewResourceEvent(GAResourceFlowType::Source, "coins", static_cast<float>(amount),
                                  itemType, itemId);
}

}  // namespace

// The default takes 0 as well as 3, which is why DayFactor tests for zero before it calls this.
float EndUI::ScoreToFactor(int star) {
  switch (star) {
    case 1:
      return 0.5f;
    case 2:
      return 0.8f;
    default:
      return 1.0f;
  }
}

// Stars of 3, 0 and 1 give 1.0 + 0 + 0.5 = 1.5, so a day base of 100 pays 150.
float EndUI::DayFactor() const {
  float factor = 0.0f;
  // A customer sent away (0) adds nothing.
  for (int star : dayProcess) factor += star > 0 ? ScoreToFactor(star) : 0.0f;
  return factor;
}

void EndUI::Deserialize(plat::FieldReader& fields) {
  UIBase::Deserialize(fields);
  fields.Get("emojiSprite", emojiSprite);
  fields.GetRef("levelVideoReward", levelVideoReward);
  fields.GetRef("levelRewardText", levelRewardText);
  fields.GetRef("levelGetBtn", levelGetBtn);
  fields.GetRef("levelVideoBtn", levelVideoBtn);
  ReadRefList(fields, "precessEmojis", precessEmojis);
  ReadRefList(fields, "steps", steps);
  fields.GetRef("clientWords", clientWords);
  fields.Get("strVerylike", strVerylike);
  fields.Get("strSoso", strSoso);
  fields.Get("strAngry", strAngry);
  fields.GetRef("dayNoteText", dayNoteText);
  fields.GetRef("dayVideoReward", dayVideoReward);
  fields.GetRef("dayRewardText", dayRewardText);
  fields.GetRef("dayGetBtn", dayGetBtn);
  fields.GetRef("dayVideoBtn", dayVideoBtn);
  fields.GetRef("dayDollor", dayDollor);
  fields.GetRef("emojis", emojis);
  fields.GetRef("levelPanel", levelPanel);
  fields.GetRef("dayPanel", dayPanel);
  // The burst tuning is a nested object with a reader of its own. When Raw returns null, data
  // keeps its default values.
  if (const nlohmann::json* raw = fields.Raw("data")) {
    if (!raw->is_object()) fields.Fail("field \"data\": expected an object");
    plat::FieldReader sub(*raw, fields.context(), "EndUI field \"data\"");
    data.Deserialize(sub);
    sub.Finish();
  }

  fields.GetRef("unlockMatPanel", unlockMatPanel);
  fields.GetRef("unlockProcess", unlockProcess);
  fields.GetRef("unlockTitleText", unlockTitleText);
  fields.GetRef("unlockText", unlockText);
  fields.GetRef("maskImg", maskImg);
  fields.GetRef("unlockItem", unlockItem);
  fields.GetRef("itemBg", itemBg);
  fields.GetRef("itemName", itemName);
  fields.GetRef("nextBtn", nextBtn);
  fields.GetRef("itemAnim", itemAnim);
  fields.GetRef("lightAnim", lightAnim);
  fields.GetRef("unlockStepPanel", unlockStepPanel);
  ReadRefList(fields, "unlockSteps", unlockSteps);
  fields.GetRef("stepTitle", stepTitle);
  fields.GetRef("stepName", stepName);
  fields.GetRef("stepLightAnim", stepLightAnim);
  fields.GetRef("stepNextBtn", stepNextBtn);
  fields.GetRef("openBtn", openBtn);
  fields.GetRef("chestAnim", chestAnim);
  fields.GetRef("chestFx", chestFx);
  fields.GetRef("unlockPerfumePanel", unlockPerfumePanel);
  fields.GetRef("perfumeImg", perfumeImg);
  fields.GetRef("perfumeText", perfumeText);
  ReadRefList(fields, "materialsImg", materialsImg);
  ReadRefList(fields, "materialsText", materialsText);
  fields.GetRef("perfumeOkBtn", perfumeOkBtn);
  fields.GetRef("perfumeLightAnim", perfumeLightAnim);
}

// These handlers hold a bare this, unlike the timers and video callbacks, because RemoveListeners
// drops them on disable. A button added here must be added there too, or the next enable would put
// a second handler on it.
void EndUI::AddListeners() {
  auto on = [](plat::Button* b, std::function<void()> fn) {
    if (b) b->onClick.AddListener(std::move(fn));
  };
  on(levelGetBtn.Get(), [this] { ClickLevelReward(); });
  on(levelVideoBtn.Get(), [this] { ClickLevelWatch(); });
  on(dayGetBtn.Get(), [this] { ClickDayReward(); });
  on(dayVideoBtn.Get(), [this] { ClickDayWatch(); });
  on(nextBtn.Get(), [this] { ClickNext(); });
  on(openBtn.Get(), [this] { ClickOpen(); });
  on(stepNextBtn.Get(), [this] { ClickStepNext(); });
  on(perfumeOkBtn.Get(), [this] { ClickPerfumeOk(); });
}

void EndUI::RemoveListeners() {
  for (plat::Button* b :
       {levelGetBtn.Get(), levelVideoBtn.Get(), dayGetBtn.Get(), dayVideoBtn.Get(), nextBtn.Get(),
        openBtn.Get(), stepNextBtn.Get(), perfumeOkBtn.Get()}) {
    if (b) b->onClick.RemoveAllListeners();
  }
}

void EndUI::OnEnable() {
  AddListeners();
  // Fields keep their values when a component is enabled again, so the once-per-visit flags are
  // cleared by hand.
  levelPaid_ = false;
  dayPaid_ = false;
  closing_ = false;

  GameData& gameData = GameData::Instance();
  player = &gameData.jsonData.PlayerData;
  GameControl* gc = GameControl::Instance();
  // The level's key counts while fewer than three are held; the chest guide level tops up.
  if (gameData.CountLevelKey(gc ? gc->tempKey : 0)) {
    Services::GameSystem::DesignEvent(17, 0.0f, 1.0f);
  }
  // Read before AddLevel, so it tests the level just played: levels 1 to 3 play no interstitial
  // and level 4 is the first that may.
  playInsVideo = player->level > 3;
  if (gc) gc->OnEndUI();

  // Plain copies, because player points into the save and AddLevel moves its level and day on.
  level = player->level;
  day = player->day;
  const auto& levels = gameData.levels.array;
  // Level numbers start at 1 and rows at 0, so level 5 reads levels[4]. A number outside the table
  // continues with a default row.
  if (level >= 1 && level <= static_cast<int>(levels.size())) {
    lvTable = levels[level - 1];
  } else {
    plat::Log::Error("关卡数据不存在：" + std::to_string(level));
    lvTable = Level{};
  }
  levelSteps = lvTable.stepStates;
  RefreshStep();
  // Must run before dayReward is worked out: it adds this level's stars to dayProcess, which
  // DayFactor sums.
  AddLevel();

  // The cast drops the fraction before the video factor applies: one star on a Reward of 25 gives
  // 12.5, cut to 12, and the video offers 24.
  levelReward = static_cast<int>(ScoreToFactor(Score::starNum()) * lvTable.Reward);
  SetText(levelRewardText.Get(), std::to_string(levelReward));
  SetText(levelVideoReward.Get(), std::to_string(kLevelVideoFactor * levelReward));

  SetText(dayNoteText.Get(), Frame::TranslateText("DAY") + " " + std::to_string(day));
  const auto& days = gameData.days.array;
  // A day outside the table has a base of 0. The day reward is worked out on each visit, though
  // its panel opens only when the day is complete.
  const int dayBase = day >= 1 && day <= static_cast<int>(days.size()) ? days[day - 1].Reward : 0;
  dayReward = static_cast<int>(DayFactor() * dayBase);
  SetText(dayRewardText.Get(), std::to_string(dayReward));
  SetText(dayVideoReward.Get(), std::to_string(kDayVideoFactor * dayReward));

  SetActive(dayDollor.Get(), true);
  for (plat::Button* b :
       {levelGetBtn.Get(), levelVideoBtn.Get(), dayGetBtn.Get(), dayVideoBtn.Get()}) {
    SetInteractable(b, true);
  }

  Frame::Task::Cancel(rateTask);
  rateTask = Frame::Task::After(1.0f, [] {
    GameControl* control = GameControl::Instance();
    if (RoleControl* served = control ? control->First() : nullptr) {
      served->PlayAnim(RoleAnim::Talk);
    }
  });

  SetActive(levelPanel.Get(), true);
  SetActive(dayPanel.Get(), false);
  Services::GameSystem::DesignEvent(1, static_cast<float>(kLevelVideoPlacement), 0.0f);
  ActByScore();
  // These three read lvTable, so they follow its loading. They hide their panels and set the flags
  // that CommonNext later works through.
  RefreshUnlockMaterial();
  RefreshUnlockStep();
  RefreshUnlockPerfume();
}

void EndUI::OnDisable() {
  RemoveListeners();
  // Without a current engine only the listeners are dropped; tasks, tween and GameControl are left
  // alone.
  if (!plat::Engine::CurrentOrNull()) return;
  StopPendingWork();
  if (GameControl* gc = GameControl::Instance()) gc->DisableEndUI();
}

// fxTask_ is not cancelled here: it refers to GameControl's effect and not to this screen, so it
// can still switch the effect off after the close.
void EndUI::StopPendingWork() {
  Frame::Task::Cancel(rateTask);
  Frame::Task::Cancel(rewardTask_);
  Frame::Task::Cancel(chestFxTask_);
  Frame::Task::Cancel(chestOpenTask_);
  barTween_.Kill();
}

void EndUI::RefreshStep() {
  for (auto& ref : steps) {
    plat::GameObject* icon = ref.Get();
    if (!icon) continue;
    GameState state = GameState::None;
    // The icon's object name is read as a GameState. Testing named keeps an icon whose name is no
    // state from being matched by the initial None.
    const bool named = GameStateFromString(icon->name(), state);
    icon->SetActive(named &&
                    std::find(levelSteps.begin(), levelSteps.end(), state) != levelSteps.end());
  }
}

void EndUI::AddLevel() {
  GameData& gameData = GameData::Instance();
  Player& p = gameData.jsonData.PlayerData;
  dayComplete = false;
  p.dayProcess.push_back(Score::starNum());
  // Copied before the save's list is cleared below, because DayFactor still needs the whole day's
  // stars afterwards.
  dayProcess = p.dayProcess;

  const int next = gameData.AddData(DataType::Level, 1);
  const auto& days = gameData.days.array;
  const std::vector<int> dayLevels =
      day >= 1 && day <= static_cast<int>(days.size()) ? days[day - 1].Level : std::vector<int>{};
  // The day ends when the next level is not one of its own. With day levels 1, 2 and 3, finishing
  // 2 leads to 3 and the day goes on; finishing 3 leads to 4 and it ends. A day outside the table
  // has an empty list and so ends at once.
  if (std::find(dayLevels.begin(), dayLevels.end(), next) == dayLevels.end()) {
    gameData.AddData(DataType::Day, 1);
    dayComplete = true;
    if (plat::Transform* slots = emojis.Get()) {
      for (int k = 0; k < slots->childCount(); ++k) {
        plat::GameObject* slot = slots->GetChild(k)->gameObject();
        // A customer sent away leaves their slot empty.
        const bool used = k < static_cast<int>(dayProcess.size()) && dayProcess[k] > 0;
        slot->SetActive(used);
        if (!used) continue;
        // Stars count from 1 and faces from 0, so two stars show emojiSprite[1].
        const int face = dayProcess[k] - 1;
        auto* img = slot->GetComponent<plat::Image>();
        if (img && face >= 0 && face < static_cast<int>(emojiSprite.size())) {
          img->SetSprite(emojiSprite[face]);
        }
      }
    }
    p.dayProcess.clear();
  }
  // After the last level of the table the game starts over at the first day.
  if (p.level > static_cast<int>(gameData.levels.array.size())) {
    p.level = 1;
    p.day = 1;
  }
  // GameControl gets its own copy, which stays as it is when CommonNext clears the field here.
  if (GameControl* gc = GameControl::Instance()) gc->dayComplete = dayComplete;
  // The level just finished, not the one the save now points at.
  Services::GameSystem::DesignEvent(12, static_cast<float>(level),
                                    static_cast<float>(Score::allScore()));
  // Saved last, so the stars, the level, the day and a possible restart are written together.
  gameData.SaveJson();
}

void EndUI::ActByScore() {
  const std::array<int, 3> rates = Score::GetStagesRate();
  for (size_t i = 0; i < rates.size() && i < precessEmojis.size(); ++i) {
    plat::Image* face = precessEmojis[i].Get();
    // A rate of 0 gives index -1 and leaves the face as it was.
    const int index = rates[i] - 1;
    if (face && index >= 0 && index < static_cast<int>(emojiSprite.size())) {
      face->SetSprite(emojiSprite[index]);
    }
  }
  const int stars = Score::starNum();
  const std::vector<std::string>& lines =
      stars <= 1 ? strAngry : (stars == 2 ? strSoso : strVerylike);
  // An empty list keeps the current remark and avoids a draw from a range of zero.
  if (lines.empty()) return;
  const int pick = Frame::GameSystem::Next(static_cast<int32_t>(lines.size()));
  SetText(clientWords.Get(), Frame::TranslateText(lines[static_cast<size_t>(pick)]));
}

void EndUI::ClickLevelReward() {
  // Both buttons go dead before the payment, so a video cannot be started once the plain reward is
  // taken.
  SetInteractable(levelGetBtn.Get(), false);
  SetInteractable(levelVideoBtn.Get(), false);
  PlayClick();
  LevelReward(false);
}

// The buttons stay live until the video pays, so the plain reward remains available if it does
// not. When both claims arrive, levelPaid_ lets the first one count.
void EndUI::ClickLevelWatch() {
  PlayClick();
  AdVideoPlay* ads = AdVideoPlay::Instance();
  if (!ads) {
    plat::Log::Error("广告服务不存在");
    return;
  }
  ads->Eventid = kLevelVideoPlacement;
  // The screen may be gone when the video ends, so the callback looks it up through a Ref and pays
  // nothing if it no longer exists.
  plat::Ref<EndUI> self(this);
  ads->PlayAdVideo(
      [self] {
        EndUI* ui = self.Get();
        if (!ui) return;
        ui->LevelReward(true);
        // After a paid level video, the day reward of the same visit plays no interstitial.
        ui->playInsVideo = false;
      },
      nullptr);
}

void EndUI::ClickDayReward() {
  SetInteractable(dayGetBtn.Get(), false);
  SetInteractable(dayVideoBtn.Get(), false);
  PlayClick();
  DayReward(false);
}

// Follows the same course as the level video, with dayPaid_ deciding which claim counts.
void EndUI::ClickDayWatch() {
  PlayClick();
  AdVideoPlay* ads = AdVideoPlay::Instance();
  if (!ads) {
    plat::Log::Error("广告服务不存在");
    return;
  }
  ads->Eventid = kDayVideoPlacement;
  plat::Ref<EndUI> self(this);
  ads->PlayAdVideo(
      [self] {
        EndUI* ui = self.Get();
        if (!ui) return;
        ui->DayReward(true);
        ui->playInsVideo = false;
      },
      nullptr);
}

void EndUI::RollInterstitial(bool allowed) {
  // Draws 0 to 69 may play an ad; 70 to 99 clear playInsVideo. The draw is made even when allowed
  // is false, so a level claim can already withdraw the ad of the later day reward.
  if (Frame::GameSystem::Next(100) >= kInterstitialCutoff) {
    playInsVideo = false;
  } else if (playInsVideo && allowed) {
    if (AdVideoPlay* ads = AdVideoPlay::Instance()) ads->PlayInsAdVideo();
  }
}

void EndUI::FlyCoins(plat::Transform* from, int count, int amount) {
  // With no source object the coins start at the screen's own position, so the amount is still
  // handed to the flight.
  const plat::Vec3 born = from ? from->position() : transform()->position();
  FlyCoinsToCounter(data, count, born, amount);
}

void EndUI::LevelReward(bool video) {
  if (levelPaid_) return;
  levelPaid_ = true;
  // On the last level of a day the ad is held back here, since DayReward makes its own roll with
  // allowed set to true.
  RollInterstitial(!dayComplete);
  const int amount = video ? kLevelVideoFactor * levelReward : levelReward;
  plat::Button* from = video ? levelVideoBtn.Get() : levelGetBtn.Get();
  // The coin count is for show and amount carries the value: a reward of 50 flies as 10 coins
  // worth 50, or by video as 20 coins worth 100.
  FlyCoins(from ? from->transform() : nullptr, video ? 20 : 10, amount);
  if (video) {
    ResourceEvent(amount, "rewarded_video", "daily_reward");
    // The plain route disabled these in its click handler; the video route does so only now that
    // it pays.
    SetInteractable(levelGetBtn.Get(), false);
    SetInteractable(levelVideoBtn.Get(), false);
  } else {
    ResourceEvent(amount, "normal_reward", "level_complete");
  }
  plat::Ref<EndUI> self(this);
  // The delay leaves the coins time to fly. The customer is dequeued before CommonNext picks the
  // next panel.
  rewardTask_ = Frame::Task::After(2.0f, [self] {
    EndUI* ui = self.Get();
    if (!ui) return;
    if (GameControl* gc = GameControl::Instance()) gc->DeQueue(false);
    ui->CommonNext();
  });
}

void EndUI::DayReward(bool video) {
  if (dayPaid_) return;
  dayPaid_ = true;
  RollInterstitial(true);
  // The hidden object still supplies the start position to FlyCoins below; OnEnable shows it
  // again.
  SetActive(dayDollor.Get(), false);
  const int amount = video ? kDayVideoFactor * dayReward : dayReward;
  FlyCoins(dayDollor.Get(), video ? 20 : 15, amount);
  if (video) {
    ResourceEvent(amount, "rewarded_video", "triple_reward");
    SetInteractable(dayGetBtn.Get(), false);
    SetInteractable(dayVideoBtn.Get(), false);
  } else {
    ResourceEvent(amount, "normal_reward", "day_complete");
  }
  plat::Ref<EndUI> self(this);
  // Sharing rewardTask_ with LevelReward works because the day panel opens only through
  // CommonNext, after the level timer has fired.
  rewardTask_ = Frame::Task::After(3.0f, [self] {
    if (EndUI* ui = self.Get()) ui->CloseUI();
  });
}

// Each Show method clears its own flag, so the next call falls through to what remains. With a
// material and a perfume pending, the calls show the material, then the perfume, then go to the
// day panel or the close.
void EndUI::CommonNext() {
  if (hasMaterialPanel) {
    ShowUnlockMaterial();
    return;
  }
  if (hasStepPanel) {
    SetActive(unlockMatPanel.Get(), false);
    ShowUnlockStep();
    return;
  }
  if (hasPerfumePanel) {
    SetActive(unlockMatPanel.Get(), false);
    if (plat::Animator* panel = unlockStepPanel.Get()) SetActive(panel->gameObject(), false);
    ShowUnlockPerfume();
    return;
  }
  if (!dayComplete) {
    CloseUI();
    return;
  }
  // Cleared so that another call would close the screen instead of starting a second fade. CloseUI
  // reads the same field when it decides about refreshing the customers.
  dayComplete = false;
  plat::Ref<EndUI> self(this);
  auto toDayPanel = [self] {
    EndUI* ui = self.Get();
    if (!ui) return;
    ui->HideUnlockPanels();
    ui->LoadDayPanel();
  };
  GameControl* gc = GameControl::Instance();
  if (gc && gc->fade) {
    gc->PlayFade(0.2f, toDayPanel);
  } else {
    toDayPanel();  // no fade in the scene: straight on rather than stuck on the level panel
  }
}

void EndUI::LoadDayPanel() {
  Services::GameSystem::DesignEvent(1, static_cast<float>(kDayVideoPlacement), 0.0f);
  SetActive(levelPanel.Get(), false);
  SetActive(dayPanel.Get(), true);
  GameControl* gc = GameControl::Instance();
  if (!gc) return;
  gc->LoadClients();
  if (plat::GameObject* fx = gc->endFx.Get()) {
    fx->SetActive(true);
    plat::Ref<plat::GameObject> shown(fx);
    Frame::Task::Cancel(fxTask_);
    fxTask_ = Frame::Task::After(2.5f, [shown] { SetActive(shown.Get(), false); });
  }
  // The unlock panels hide the coin counter, and the day's coins need it on screen as their
  // landing place.
  SetActive(gc->coinUI.Get(), true);
}

void EndUI::CloseUI() {
  if (closing_) return;
  closing_ = true;
  // Read before the close and captured by value, so the callback can choose the chest screen
  // without needing this one. Exactly 3 keys are enough.
  const bool chest = GameData::Instance().jsonData.PlayerData.key > 2;
  plat::Ref<EndUI> self(this);
  const bool closed = UIManager::Instance()->CloseUIThen([self, chest] {
    if (chest) {
      UIManager::Instance()->OpenUI(Constant::BoxUI);
      return;
    }
    // Only the customer refresh depends on this screen; the main screen opens even when self is
    // gone.
    EndUI* ui = self.Get();
    if (ui && !ui->dayComplete) {
      if (GameControl* gc = GameControl::Instance()) gc->RefreshClients();
    }
    UIManager::Instance()->OpenUI(Constant::MainUI);
  });
  if (!closed) plat::Log::Error("结算界面不在界面栈顶，无法关闭");
}
