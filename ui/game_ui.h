#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/config/config_records.h"
#include "data/game_state.h"
#include "frame/i_message.h"
#include "platform/anim/sequence.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/scene/ref.h"
#include "tools/coin_boom_data.h"
#include "ui/choose_perfume.h"
#include "ui/ui_base.h"

namespace Frame {
class Task;
}
namespace plat {
class Animator;
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace plat

// The random source of the level screen (key drops, quick-time button places) for the
// current run; seeded from the run's seed when one was given.
std::mt19937& GameUIRandom();

// The level screen: walks the level's steps from the order to the final spray, shows the
// order, the recipe, the step icons and progress bar, the bottle and cap buttons, the perfect
// and bad feedback, the chest key drop, the timed hints and the quick-time spray buttons.
// Template fields: those of UIBase; paths: "nextAnimator", "perfumeAnimator", "talk",
// "choose", "make", "closeBtn", "nextBtn", "clientPerfume", "perfectChoose", "perfectScale",
// "perfectFx", "badAnim", "makeProcess", "previewAnimator", "previewImg", "clientWords",
// "stepImg", "shadowImg", "tipText", "tipPlate", "keyTrans", "flyKey", "keyFx", "bottle",
// "qteParent"; lists of paths: "matImgs", "steps", "guideAnim", "bottlesBtn"; "chooses" (a list of
// ChoosePerfume entries); sprite paths: "keySprites" (owned, empty), "unChoose",
// "hasChoose"; numbers: "odds", "ceateQteCd"; texts: "firstAnimName", "secondAnimName";
// "data" (coin burst tuning, kept but not read).
class GameUI : public UIBase, public Frame::IMessage {
 public:
  OLF_COMPONENT(GameUI)

  plat::Ref<plat::Animator> nextAnimator;
  plat::Ref<plat::Animator> perfumeAnimator;
  plat::Ref<plat::GameObject> talk;
  plat::Ref<plat::GameObject> choose;  // not read
  plat::Ref<plat::GameObject> make;
  plat::Ref<plat::Button> closeBtn;
  plat::Ref<plat::Button> nextBtn;
  plat::Ref<plat::Image> clientPerfume;
  plat::Ref<plat::GameObject> perfectChoose, perfectScale;
  plat::Ref<plat::GameObject> perfectFx;
  plat::Ref<plat::GameObject> badAnim;
  plat::Ref<plat::Image> makeProcess;
  plat::Ref<plat::Animator> previewAnimator;
  plat::Ref<plat::Image> previewImg;
  std::vector<plat::Ref<plat::Image>> matImgs;
  plat::Ref<plat::Text> clientWords;
  std::vector<ChoosePerfume> chooses;
  std::vector<plat::Ref<plat::RectTransform>> steps;
  plat::Ref<plat::Image> stepImg;
  plat::Ref<plat::Image> shadowImg;
  std::vector<plat::Ref<plat::GameObject>> guideAnim;  // not read
  plat::Ref<plat::Text> tipText;
  // A dark plate drawn under the hint, fitted to it, so the hint reads over any customer.
  plat::Ref<plat::RectTransform> tipPlate;
  float odds = 30.0f;
  float baseOdds = 30.0f;  // the chance the screen was made with
  plat::Ref<plat::Transform> keyTrans;
  plat::Ref<plat::Image> flyKey;
  std::vector<std::string> keySprites;
  plat::Ref<plat::GameObject> keyFx;
  BoomData data;  // not read
  plat::Ref<plat::Animator> bottle;
  std::vector<plat::Ref<plat::Button>> bottlesBtn;
  std::string unChoose, hasChoose;
  plat::Ref<plat::Transform> qteParent;
  int levelNum = 1;
  Level level;
  std::vector<plat::Vec3> flyPoses;
  bool hasPerfect = false;
  std::shared_ptr<Frame::Task> perfectTask;
  plat::Vec3 keyPos{0.0f};
  std::vector<GameState> levelSteps;
  std::string firstAnimName = "ani_Specially_04";
  std::string secondAnimName = "ani_Specially_06";
  plat::Sequence keySeq;
  std::shared_ptr<Frame::Task> pourTask, previewClose, shadowImgTask, disappearTask;
  plat::Vec2 textPos{0.0f};
  plat::Ref<plat::RectTransform> startStep, endStep;
  float ceateQteCd = 3.0f;
  int createQteNum = 0;

  // Step controller.
  void Refresh();
  plat::Routine AdaptProcess();
  void ClickNext();
  void HandleNext();
  void AddGameState();
  void ShowSpray();
  void ClickDone();
  void ClickClose();
  plat::Button* BackButton() const override;
  void SwitchNextBtn(bool open);
  void SwitchPreview(bool open);
  void SwitchPerfume(bool open, bool bottle);
  void FlyCheck(int index, std::function<void()> action);
  void message(const Frame::s_message& msg) override;

  // Order panel, bottle buttons, keys, feedback and hints.
  void ClickChoose(int index, int id);
  void LoadPerfumeInfo(int perfumeId);
  void ShowPerfectAnim(bool material);
  void ShowBadAnim();
  void UpdateKey();
  void FlyKey();
  void LoadBottle();
  void ClickBottle(int index);
  void Tip();
  // Shows a hint at once in place of the step's own, which comes back `seconds` later.
  void FlashTip(const std::string& english, float seconds);
  static inline const std::string kEmptyBottleTip = "This bottle is empty: let go to refill it";
  static constexpr float kEmptyBottleTipSeconds = 3.0f;
  static constexpr float kTipPlateMargin = 28.0f;  // canvas units round the hint's text

  // Quick-time buttons.
  plat::Routine CreateQTE();

  // Whether the quick-time routine is running.
  bool qteRunning() const;

  void Deserialize(plat::FieldReader& fields) override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 protected:
  void AddListeners() override;
  void RemoveListeners() override;

 private:
  // Steps.
  void TalkStep();
  void PaletteStep();
  void ChooseStep();
  void BrokenStep();
  void GrindStep();
  void LiquidStep();
  void Bottle1Step();
  void CanningStep();
  void Bottle2Step();
  bool InSteps(GameState state) const;
  void HideBottlePanelAfterExit();
  void ShowBodyButtons();
  // Analytics: the finished part with its time, then the start of the next.
  void StepEvents(const std::string& done, const std::string& next);

  // Messages.
  void OnOneBroken(float value);
  void OnLiquidProcess(float value);
  void OnChoosePerfume(const Frame::s_message& msg);
  void OnClickQTE(int site);
  void OnQTEBadEffect(int site);

  // Order panel.
  void FillOrder();
  void SetUpBodyButtons();
  void MarkChosen(int index);
  // Logs a level row that lists fewer ids than there are buttons to fill.
  void LogShortList(const char* what, size_t listed, size_t buttons) const;

  void ShowNextNow();
  // Shows the object and hides it kBlinkSeconds later; a newer blink replaces the older one.
  void Blink(plat::GameObject* obj, std::shared_ptr<Frame::Task>& slot);
  static constexpr float kBlinkSeconds = 0.8f;
  void StartQTE();
  void StopQTE();
  void RecycleQTEButtons();
  // A delayed action kept so that hiding the screen can cancel it.
  void Later(std::shared_ptr<Frame::Task>& slot, float seconds, std::function<void()> fn);
  void CancelPending();
  plat::GameObject* ProgressPanel() const;

  plat::RoutineHandle adaptRoutine_;
  plat::RoutineHandle qteRoutine_;
  std::shared_ptr<Frame::Task> tipTask_;
  std::shared_ptr<Frame::Task> nextHideTask_;
  std::shared_ptr<Frame::Task> perfumeHideTask_;
  std::shared_ptr<Frame::Task> strawTask_;
  std::shared_ptr<Frame::Task> bottlingTask_;
  std::shared_ptr<Frame::Task> bottleHideTask_;
  std::shared_ptr<Frame::Task> qteStartTask_;
  std::shared_ptr<Frame::Task> sprayTask_;
  std::shared_ptr<Frame::Task> perfectFxTask_, badTask_, keyFxTask_;
  bool nextHiding_ = false;  // the Next button plays its exit and is about to hide
  bool flyPosesTaken_ = false;
  bool registered_ = false;
  bool sprayShown_ = false;
};
