#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/config/config_records.h"
#include "data/game_state.h"
#include "platform/anim/tween_handle.h"
#include "platform/core/math.h"
#include "platform/scene/ref.h"
#include "tools/coin_boom_data.h"
#include "ui/ui_base.h"

struct Player;
namespace Frame {
class Task;
}
namespace plat {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace plat

// The level end screen: the customer's verdict (a face per graded stage and a remark), the key
// found in the level, the advance to the next level and day, the level reward (plain or doubled
// by a video), up to three unlock panels (material progress, new step, new perfume) and, when
// the day is complete, the day panel with the day reward (plain or five times by a video).
// It closes into the chest screen with three keys, else into the main screen.
// Template fields: those of UIBase; "emojiSprite", "strVerylike", "strSoso", "strAngry" (lists
// of texts); "precessEmojis", "steps", "unlockSteps", "materialsImg", "materialsText" (lists of
// paths); "data" (coin burst tuning, see BoomData); the other fields below are paths.
class EndUI : public UIBase {
 public:
  OLF_COMPONENT(EndUI)

  // Results and rewards.
  std::vector<std::string> emojiSprite;  // faces for 1, 2 and 3 stars
  plat::Ref<plat::Text> levelVideoReward;
  plat::Ref<plat::Text> levelRewardText;
  plat::Ref<plat::Button> levelGetBtn;
  plat::Ref<plat::Button> levelVideoBtn;
  std::vector<plat::Ref<plat::Image>> precessEmojis;  // palette, bottle, quick-time
  std::vector<plat::Ref<plat::GameObject>> steps;     // named after their GameState
  plat::Ref<plat::Text> clientWords;
  std::vector<std::string> strVerylike;
  std::vector<std::string> strSoso;
  std::vector<std::string> strAngry;
  plat::Ref<plat::Text> dayNoteText;
  plat::Ref<plat::Text> dayVideoReward;
  plat::Ref<plat::Text> dayRewardText;
  plat::Ref<plat::Button> dayGetBtn;
  plat::Ref<plat::Button> dayVideoBtn;
  plat::Ref<plat::Transform> dayDollor;
  plat::Ref<plat::Transform> emojis;  // its children are the day's face slots
  plat::Ref<plat::GameObject> levelPanel;
  plat::Ref<plat::GameObject> dayPanel;
  BoomData data;
  int level = 0;  // the level and day just played, read before the advance
  int day = 0;
  int levelReward = 0;
  int dayReward = 0;
  Level lvTable;
  std::vector<GameState> levelSteps;
  bool dayComplete = false;
  bool playInsVideo = true;
  std::vector<int> dayProcess;
  Player* player = nullptr;  // the save's own record
  std::shared_ptr<Frame::Task> rateTask;

  // Unlock showcase.
  plat::Ref<plat::GameObject> unlockMatPanel;
  plat::Ref<plat::Image> unlockProcess;
  plat::Ref<plat::Text> unlockTitleText;
  plat::Ref<plat::Text> unlockText;
  plat::Ref<plat::Image> maskImg;
  plat::Ref<plat::Image> unlockItem;
  plat::Ref<plat::Image> itemBg;
  plat::Ref<plat::Text> itemName;
  plat::Ref<plat::Button> nextBtn;
  plat::Ref<plat::Animator> itemAnim;
  plat::Ref<plat::Animator> lightAnim;
  bool hasMaterialPanel = true;
  int unlockValue = 0;
  plat::Ref<plat::Animator> unlockStepPanel;
  std::vector<plat::Ref<plat::GameObject>> unlockSteps;  // named after their GameState
  plat::Ref<plat::GameObject> stepTitle;
  plat::Ref<plat::Text> stepName;  // the new step's name, shown with its icon
  plat::Ref<plat::Animator> stepLightAnim;
  plat::Ref<plat::Button> stepNextBtn;
  plat::Ref<plat::Button> openBtn;
  plat::Ref<plat::Animator> chestAnim;
  plat::Ref<plat::GameObject> chestFx;
  bool hasStepPanel = false;
  int unlockIndex = -1;
  plat::Ref<plat::GameObject> unlockPerfumePanel;
  plat::Ref<plat::Image> perfumeImg;
  plat::Ref<plat::Text> perfumeText;
  std::vector<plat::Ref<plat::Image>> materialsImg;
  std::vector<plat::Ref<plat::Text>> materialsText;
  plat::Ref<plat::Button> perfumeOkBtn;
  plat::Ref<plat::Animator> perfumeLightAnim;
  bool hasPerfumePanel = false;

  // The reward factor of a star count: 1 → 0.5, 2 → 0.8, any other → 1.
  static float ScoreToFactor(int star);
  // The sum of the factors of the day's star counts.
  float DayFactor() const;

  void ClickLevelReward();
  void ClickLevelWatch();
  void ClickDayReward();
  void ClickDayWatch();
  // Pays a reward once per visit: coins fly to the counter (and are saved at once).
  void LevelReward(bool video);
  void DayReward(bool video);
  // The next unlock panel, else the day panel through the fade, else the close.
  void CommonNext();
  void LoadDayPanel();
  void CloseUI();
  // Records the stars, advances level and day and saves.
  void AddLevel();
  void ActByScore();
  void RefreshStep();

  void RefreshUnlockMaterial();
  void RefreshUnlockStep();
  void RefreshUnlockPerfume();
  void ShowUnlockMaterial();
  void ShowUnlockStep();
  void ShowUnlockPerfume();
  void ClickNext();
  void ClickOpen();
  void ClickStepNext();
  void ClickPerfumeOk();

  static constexpr float kBarSeconds = 0.6f;

  void Deserialize(plat::FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void AddListeners() override;
  void RemoveListeners() override;

 private:
  // Where reward coins land and the object they fly under: the coin counter.
  // The interstitial roll of a collected reward; allowed is the extra condition of the caller.
  void RollInterstitial(bool allowed);
  void FlyCoins(plat::Transform* from, int count, int amount);
  void HideUnlockPanels();
  void StopPendingWork();

  std::shared_ptr<Frame::Task> rewardTask_;
  std::shared_ptr<Frame::Task> fxTask_;
  std::shared_ptr<Frame::Task> chestFxTask_;
  std::shared_ptr<Frame::Task> chestOpenTask_;
  plat::TweenHandle barTween_;
  float barTime_ = 0.0f;
  // One payment and one close per visit, whatever the taps and callbacks.
  bool levelPaid_ = false;
  bool dayPaid_ = false;
  bool closing_ = false;
};
