// The level screen's walk through the level's steps, its panel switches and step icons.
#include <algorithm>

#include "core/constant.h"
#include "core/game_control.h"
#include "core/role_control.h"
#include "core/score.h"
#include "frame/game_system.h"
#include "frame/haptics.h"
#include "frame/sound_manager.h"
#include "frame/task.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/fracture/fracture_manager.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/view/camera.h"
#include "services/game_analytics.h"
#include "tools/bottle_control.h"
#include "tools/camera_control.h"
#include "tools/counter.h"
#include "tools/mark_material.h"
#include "tools/tray.h"
#include "ui/game_ui.h"
#include "ui/game_ui_helpers.h"
#include "ui/ui_manager.h"

using gameui::ChildAt;
using gameui::ObjectOf;
using gameui::Show;
using gameui::Shown;

namespace {

// Where the fragments' holder sits while the pieces are smashed in the mortar.
const plat::Vec3 kFragmentsHome(-2.401111f, -1.248445f, 2.12333f);
constexpr float kFieldOfViewEnd = 30.0f;

const std::string kEnter = "Enter";
const std::string kExit = "Exit";
const std::string kPerfumeOut = "PerfumeOut";

// A kinematic body is no longer moved by gravity or collisions, which holds the pieces where the
// scene puts them.
void SetKinematic(plat::Component* c) {
  if (!c) return;
  if (auto* rb = c->gameObject()->GetComponent<plat::Rigidbody>()) rb->SetIsKinematic(true);
}

void Play(plat::Animator* a, const std::string& state) {
  if (a) a->Play(state, -1, 0.0f);
}

float Length(plat::Animator* a, const std::string& state) {
  return Frame::GameSystem::GetAnimatorLength(a, state);
}

}  // namespace

// Tip must come last, because HandleNext usually moves the state on and the hint is looked up by
// the new state. BrokenStep is also reached this way without a tap, from OnOneBroken.
void GameUI::ClickNext() {
  SwitchNextBtn(false);
  HandleNext();
  Tip();
}

// Runs the closing work of the step being left, not the opening work of the next one, and then
// advances. Only Bottle2 leaves the advance to its own callback.
void GameUI::HandleNext() {
  GameControl* gc = GameControl::Instance();
  if (!gc) return;
  const GameState state = gc->State();
  // A state the level does not list skips its work but still advances, so the player cannot get
  // stuck in it. Talk is run without this test.
  const bool listed = InSteps(state);
  switch (state) {
    case GameState::Talk:
      TalkStep();
      break;
    case GameState::Palette:
      if (listed) PaletteStep();
      break;
    case GameState::Choose:
      if (listed) ChooseStep();
      break;
    case GameState::Broken:
      if (listed) BrokenStep();
      break;
    case GameState::Grind:
      if (listed) GrindStep();
      break;
    case GameState::Liquid:
      if (listed) LiquidStep();
      break;
    case GameState::Bottle1:
      if (listed) Bottle1Step();
      break;
    case GameState::Canning:
      if (listed) CanningStep();
      break;
    case GameState::Bottle2:
      // It advances itself once the cap's icon has flown in.
      if (listed) Bottle2Step();
      return;
    default:
      return;
  }
  AddGameState();
}

// Moves at least one state forward, then on past the states this level does not list. Skipped
// states still go through SetState for a moment, so whatever SetState does happens for them too.
void GameUI::AddGameState() {
  GameControl* gc = GameControl::Instance();
  if (!gc) return;
  do {
    const int next = static_cast<int>(gc->State()) + 1;
    // The cap keeps the value from running past Score, and the loop stops at Score whether or not
    // the level lists it.
    gc->SetState(static_cast<GameState>(std::min(next, static_cast<int>(GameState::Score))));
  } while (gc->State() != GameState::Score && !InSteps(gc->State()));
  // The palette prepared the body buttons; they come up only when the bottle is chosen, so
  // they never lie over the drawer, the plate or the mortar of the steps in between.
  if (gc->State() == GameState::Bottle1 && InSteps(GameState::Palette)) ShowBodyButtons();
}

void GameUI::ShowBodyButtons() {
  // A hide left over from an earlier exit would otherwise close the panel that is being opened
  // here.
  Frame::Task::Cancel(bottleHideTask_);
  Show(ObjectOf(bottle.Get()), true);
  Play(bottle.Get(), kEnter);
  if (BottleControl* b = BottleControl::Instance()) b->StartRotate();
}

// Reports one step as finished and the next as started. The time is read before it is reset, so
// each report covers the span since the last reset, with the fraction dropped: 12.9 is sent as 12.
void GameUI::StepEvents(const std::string& done, const std::string& next) {
  GameControl* gc = GameControl::Instance();
  if (!gc) return;
  const std::string lv = std::to_string(levelNum);
  GameAnalytics::NewProgressionEvent(GAProgressionStatus::Complete, lv, done,
                                     static_cast<int32_t>(gc->GameTime));
  gc->GameTime = 0.0f;
  GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start, lv, next, 0);
}

void GameUI::TalkStep() {
  StepEvents("1", "Palette");
  Show(talk.Get(), false);
  // The second argument matters only when the panel opens. Closing ignores it.
  SwitchPerfume(false, true);
  SwitchPreview(true);
  if (GameControl* gc = GameControl::Instance()) gc->StartPalatte();
}

void GameUI::PaletteStep() {
  StepEvents("Palette", "Bottle1");
  if (GameControl* gc = GameControl::Instance()) gc->PutAwayPalette();
  SetUpBodyButtons();
  // FlyCheck closes the preview as it starts, so the preview is opened again only once the check
  // has landed and the line has grown.
  FlyCheck(1, [this] { SwitchPreview(true); });
}

// Freezes the chosen materials, collects their pieces in the manager's shared list and readies the
// progress panel. BrokenStep and OnLiquidProcess work on that list later.
void GameUI::ChooseStep() {
  PlayClick();
  if (Tray* tray = Tray::Instance()) tray->InitTray();
  GameControl* gc = GameControl::Instance();
  if (GameManager* manager = GameManager::Instance()) {
    auto& all = manager->AllFragemts;
    for (auto& ref : gc->materialInfo) {
      MarkMaterial* m = ref.Get();
      if (!m) continue;
      // The body named by the material itself is preferred. SetKinematic, which looks on the
      // material's own object, is only the fallback.
      if (plat::Rigidbody* rb = m->rb.Get()) {
        rb->SetIsKinematic(true);
      } else {
        SetKinematic(m);
      }
      plat::Transform* t = m->transform();
      for (int i = 0; i < t->childCount(); ++i) {
        plat::Transform* piece = t->GetChild(i);
        // The list is shared and may already hold this piece, so it is searched first to keep each
        // piece in it once.
        const bool listed = std::any_of(all.begin(), all.end(),
                                        [piece](const auto& r) { return r.Get() == piece; });
        if (!listed) all.emplace_back(piece);
      }
    }
  }
  gc->CalBrokenTimes();
  if (Counter* counter = Counter::Instance()) counter->Close();
  Show(make.Get(), true);
  // The panel's second child is the progress bar, which only the breaking step fills; a level
  // that goes from the drawer straight to the bottle shows no empty bar.
  Show(ChildAt(make.Get() ? make->transform() : nullptr, 1), InSteps(GameState::Broken));
  // An adapt routine still running is stopped first, so that two of them never drive the screen
  // together.
  StopCoroutine(adaptRoutine_);
  adaptRoutine_ = StartCoroutine(AdaptProcess());
  gc->CalScore();
}

void GameUI::BrokenStep() {
  GameControl* gc = GameControl::Instance();
  gc->OpenRb();
  FlyCheck(0, nullptr);
  if (plat::Image* bar = makeProcess.Get()) {
    // A running fill animation would overwrite the zero set below. The bar has to start empty,
    // since OnOneBroken ignores values lower than the present fill.
    plat::Tweens::Kill(bar);
    bar->SetFillAmount(0.0f);
  }
  // This callback looks GameControl up again when it fires, as it may be gone a second later.
  Later(pourTask, 1.0f, [this] {
    if (GameControl* g = GameControl::Instance()) g->Pour();
    SwitchPreview(false);
  });
  if (plat::GameObject* holder = engine().scene().Find(plat::FractureManager::kObjectName)) {
    holder->transform()->SetLocalPosition(kFragmentsHome);
  }
  if (GameManager* manager = GameManager::Instance()) {
    for (auto& piece : manager->AllFragemts) SetKinematic(piece.Get());
  }
}

void GameUI::GrindStep() {
  PlayClick();
  if (Frame::SoundManager* sound = Frame::SoundManager::instance()) {
    sound->StopSound(Constant::sound.Grind);
  }
  GameControl* gc = GameControl::Instance();
  // With a liquid step ahead the straw comes in, and the preview returns when its animation ends.
  // Otherwise the grinding rod is simply put away.
  if (InSteps(GameState::Liquid)) {
    gc->DilutionStart();
    plat::GameObject* straw = gc->Straw.Get();
    plat::Animator* anim = straw ? straw->GetComponent<plat::Animator>() : nullptr;
    Later(strawTask_, Length(anim, "Straw"), [this] { SwitchPreview(true); });
  } else {
    Show(gc->GrindingRod.Get(), false);
  }
  Show(ProgressPanel(), false);
}

void GameUI::LiquidStep() {
  PlayClick();
  Frame::GameSystem::SendMessage(Constant::Message_DiluentStawBack);
  // The tray and the shadow picture are needed only where the player picks a bottle next.
  if (InSteps(GameState::Bottle1)) {
    if (Tray* tray = Tray::Instance()) tray->TrayIn();
    Later(shadowImgTask, 1.0f, [this] {
      SwitchPreview(true);
      // The shadow stays up until a perfume is tapped in Bottle1, where ClickChoose hides it.
      Show(shadowImg.Get(), true);
    });
  }
}

void GameUI::Bottle1Step() {
  PlayClick();
  StepEvents("Bottle1", "Canning");
  SwitchPreview(false);
  Play(bottle.Get(), kExit);
  // Bottling waits for the length of the panel's exit, the same span after which
  // HideBottlePanelAfterExit switches the panel off.
  Later(bottlingTask_, Length(bottle.Get(), kExit), [] {
    if (GameControl* gc = GameControl::Instance()) gc->Bottling();
  });
  HideBottlePanelAfterExit();
  if (BottleControl* b = BottleControl::Instance()) b->StopRotate();
}

// Runs as canning ends and already prepares the cap choice: LoadBottle refills the buttons and
// opens the panel before the state reaches Bottle2.
void GameUI::CanningStep() {
  StepEvents("Canning", "Bottle2");
  LoadBottle();
  if (BottleControl* b = BottleControl::Instance()) b->StartRotate();
  SwitchPreview(true);
}

// Ends the cap step in two parts. The panel leaves at once, while the state, the hint and the
// timed game wait in the callback until the check has flown in.
void GameUI::Bottle2Step() {
  StepEvents("Bottle2", "Score");
  Play(bottle.Get(), kExit);
  HideBottlePanelAfterExit();
  if (BottleControl* b = BottleControl::Instance()) b->StopRotate();
  GameControl* gc = GameControl::Instance();
  Show(gc->BottleEffect.Get(), false);
  Show(closeBtn.Get(), false);
  FlyCheck(2, [this] {
    if (GameControl* g = GameControl::Instance()) g->WearPerfumeInit();
    Show(ObjectOf(previewAnimator.Get()), false);
    AddGameState();
    // The cap step's tap asked for its own hint; the spray has one of its own.
    Tip();
    Later(qteStartTask_, 1.5f, [this] { StartQTE(); });
  });
}

// ClickBottle reads the same task to refuse taps during the exit, so the hide must keep going
// through bottleHideTask_.
void GameUI::HideBottlePanelAfterExit() {
  // Once out of sight the panel goes, so its buttons take no taps meant for the scene.
  Later(bottleHideTask_, Length(bottle.Get(), kExit),
        [this] { Show(ObjectOf(bottle.Get()), false); });
}

// Starts the closing scene once. It sets Score directly without AddGameState, and both sprayShown_
// and the state guard against a second call.
void GameUI::ShowSpray() {
  GameControl* gc = GameControl::Instance();
  if (!gc || sprayShown_ || gc->State() == GameState::Score) return;
  sprayShown_ = true;
  gc->SetState(GameState::Score);
  Score::ScoreToStar();
  Frame::Task::Cancel(tipTask_);
  Show(tipText.Get(), false);
  gc->WearPerfume();
  if (RoleControl* first = gc->First()) first->PlayAnim(RoleAnim::Change);
  // This task and the next keep no handle and capture nothing from the screen, so closing the
  // screen neither cancels nor endangers them.
  Frame::Task::After(0.8f, [] {
    if (Frame::SoundManager* sound = Frame::SoundManager::instance()) {
      sound->PlayOnce(Constant::sound.Bling);
    }
  });
  Frame::Task::After(3.0f, [] {
    auto feel = [] {
      if (GameControl* g = GameControl::Instance()) g->PlayClientFeel();
    };
    plat::Camera* cam = plat::Camera::main();
    if (cam) {
      if (auto* control = cam->gameObject()->GetComponent<CameraControl>()) {
        // The camera that CameraControl names is preferred for the zoom, and the main camera is
        // the fallback.
        if (plat::Camera* own = control->cam.Get()) cam = own;
      }
    }
    // The client's reaction must come even without a camera. It then plays at once instead of
    // after the zoom.
    if (!cam) {
      feel();
      return;
    }
    plat::Tweens::FieldOfView(cam, kFieldOfViewEnd, 0.6f).OnComplete(feel);
  });
}

void GameUI::ClickDone() {
  // Only the level screen on show leaves for the end screen, and only once.
  auto top = UIManager::Instance()->CurrentUI();
  if (!gameObject()->activeInHierarchy() || exiting() || !top ||
      top->Name != Constant::GameUI.Name) {
    return;
  }
  if (GameControl* gc = GameControl::Instance()) {
    GameAnalytics::NewProgressionEvent(GAProgressionStatus::Complete, std::to_string(levelNum),
                                       "Score", static_cast<int32_t>(gc->GameTime));
    gc->GameTime = 0.0f;
    gc->StartTiming = false;
  }
  UIManager::Instance()->CloseUIThen([] { UIManager::Instance()->OpenUI(Constant::EndUI); });
}

plat::Button* GameUI::BackButton() const { return closeBtn.Get(); }

void GameUI::ClickClose() {
  UIManager::Instance()->CloseUIThen([] { UIManager::Instance()->OpenUI(Constant::MainUI); });
  PlayClick();
}

// Opens or closes Next with its animation. nextHiding_ is true from the start of the exit until
// the button is switched off, a time in which the object is still active but must count as closed.
void GameUI::SwitchNextBtn(bool open) {
  plat::Button* button = nextBtn.Get();
  if (!button) return;
  plat::GameObject* obj = button->gameObject();
  if (open) {
    // The pending hide has to go first, or it would switch off the button that was just offered.
    Frame::Task::Cancel(nextHideTask_);
    if (!obj->activeSelf()) {
      // A button that is already open and not leaving gets no new entrance, so repeated calls do
      // not make it flicker.
      obj->SetActive(true);
    } else if (nextHiding_) {
      Play(nextAnimator.Get(), kEnter);
    }
    nextHiding_ = false;
    button->SetInteractable(true);
    return;
  }
  // A second close is ignored, so it neither restarts the exit nor pushes the hide further back.
  if (!obj->activeSelf() || nextHiding_) return;
  // A second tap while it leaves must not run the step again.
  button->SetInteractable(false);
  nextHiding_ = true;
  Play(nextAnimator.Get(), kExit);
  plat::Ref<plat::GameObject> target(obj);
  Later(nextHideTask_, Length(nextAnimator.Get(), kExit), [this, target] {
    nextHiding_ = false;
    Show(target.Get(), false);
  });
}

// Brings Next up without asking for the entrance animation, and clears any exit in progress so
// that the flag and the button agree again.
void GameUI::ShowNextNow() {
  Frame::Task::Cancel(nextHideTask_);
  nextHiding_ = false;
  if (plat::Button* button = nextBtn.Get()) {
    button->gameObject()->SetActive(true);
    button->SetInteractable(true);
  }
}

// Unlike Next, a preview that is already open replays its entrance on each opening call.
void GameUI::SwitchPreview(bool open) {
  plat::Animator* anim = previewAnimator.Get();
  if (!anim) return;
  plat::GameObject* panel = anim->gameObject();
  if (open) {
    // An opening wins over a closing still under way.
    Frame::Task::Cancel(previewClose);
    if (panel->activeSelf()) {
      Play(anim, kEnter);
    } else {
      panel->SetActive(true);
    }
    return;
  }
  if (!panel->activeSelf()) return;
  Play(anim, kExit);
  plat::Ref<plat::GameObject> target(panel);
  Later(previewClose, Length(anim, kExit), [target] { Show(target.Get(), false); });
}

// On opening, bottle picks which pictures the buttons show: the big shadows when true, the
// ordinary perfume icons when false. A panel that is already up keeps the pictures it has.
void GameUI::SwitchPerfume(bool open, bool bottle) {
  plat::Animator* anim = perfumeAnimator.Get();
  if (!anim) return;
  plat::GameObject* panel = anim->gameObject();
  if (open) {
    Frame::Task::Cancel(perfumeHideTask_);
    if (panel->activeSelf()) return;
    for (auto& c : chooses) {
      Show(c.bigIcon.Get(), bottle);
      Show(c.icon.Get(), !bottle);
    }
    panel->SetActive(true);
    return;
  }
  if (!panel->activeSelf()) return;
  Play(anim, kPerfumeOut);
  plat::Ref<plat::GameObject> target(panel);
  Later(perfumeHideTask_, Length(anim, kPerfumeOut), [target] { Show(target.Get(), false); });
}

// Flies the check onto a step's icon, then lengthens the line to that icon and finally runs the
// action. Flow that depends on the step being marked belongs in the action, since this returns
// before the flight ends.
void GameUI::FlyCheck(int index, std::function<void()> action) {
  Frame::Haptics::Success();
  plat::RectTransform* icon =
      index >= 0 && index < static_cast<int>(steps.size()) ? steps[index].Get() : nullptr;
  // The line runs in the bar's order, which is the order the level plays its steps.
  int activeSteps = 0;
  int newIndex = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    if (!Shown(steps[i].Get())) continue;
    ++activeSteps;
    // Position is counted by sibling order among the visible icons, not by index in steps. With
    // four visible and the marked one third, newIndex is 2 and the line fills to 2/3.
    if (icon && steps[i]->GetSiblingIndex() < icon->GetSiblingIndex()) ++newIndex;
  }
  SwitchPreview(false);
  plat::Transform* check = ChildAt(icon, 1);
  // Without an icon or check there is nothing to fly, but the action still runs, so the level can
  // go on.
  if (!check) {
    if (action) action();
    return;
  }
  plat::Tweens::Kill(icon->gameObject());
  plat::Tweens::Kill(check->gameObject());
  check->gameObject()->SetActive(true);
  plat::Ref<GameUI> self(this);
  plat::Ref<plat::Transform> iconRef(icon);
  plat::Tweens::LocalMove(check, plat::Vec3(0.0f), 0.8f)
      .OnComplete([self, iconRef, activeSteps, newIndex, action] {
        GameUI* ui = self.Get();
        if (!ui) return;
        Show(ChildAt(iconRef.Get(), 2), true);
        plat::Image* line = ui->stepImg.Get();
        // With a single visible icon there is no line to draw, and the division below would be by
        // zero.
        if (activeSteps > 1 && line) {
          // An icon marked a second time (the palette's, again when grinding ends) never
          // draws the line back.
          const float fill = std::max(line->fillAmount(), static_cast<float>(newIndex) /
                                                              static_cast<float>(activeSteps - 1));
          plat::Tweens::Fill(line, fill, 0.2f).OnComplete([self, action] {
            // Actions capture the bare screen pointer, so they run only while the reference still
            // finds the screen.
            if (self && action) action();
          });
        } else if (action) {
          action();
        }
      });
}

void GameUI::OnOneBroken(float value) {
  plat::Image* bar = makeProcess.Get();
  // The bar never moves back: a value below the present fill is dropped.
  if (!bar || bar->fillAmount() > value) return;
  plat::Tweens::Kill(bar);
  plat::Ref<GameUI> self(this);
  plat::Tweens::Fill(bar, value, 0.5f).SetEase(plat::Ease::Linear).OnComplete([self] {
    GameUI* ui = self.Get();
    GameControl* gc = GameControl::Instance();
    plat::Image* b = ui ? ui->makeProcess.Get() : nullptr;
    // The fill is compared with 0.99 to allow for rounding. The state test keeps a late animation
    // from advancing a step that is no longer Broken.
    if (!b || !gc || b->fillAmount() < 0.99f || gc->State() != GameState::Broken) return;
    Show(ui->ProgressPanel(), false);
    gc->PlayCelebrate();
    ui->ClickNext();
  });
}

void GameUI::OnLiquidProcess(float value) {
  const float liquidH = gameui::Config().LiquidH;
  if (plat::Image* bar = makeProcess.Get()) {
    plat::Tweens::Kill(bar);
    // The bar shows the share of LiquidH reached: a value of 0.5 with LiquidH 2 fills a quarter.
    plat::Tweens::Fill(bar, value / liquidH, 0.5f).SetEase(plat::Ease::Linear);
  }
  // A visible Next button means the full mark was already handled, so later messages do not repeat
  // the celebration and clean-up.
  if (value < liquidH || Shown(nextBtn.Get())) return;
  SwitchNextBtn(true);
  GameControl* gc = GameControl::Instance();
  gc->PlayCelebrate();
  if (GameManager* manager = GameManager::Instance()) {
    // The solids are gone once the liquid is full: the pieces are hidden, the fracture holder is
    // destroyed, and the materials themselves are hidden.
    for (auto& piece : manager->AllFragemts) Show(piece.Get(), false);
  }
  if (plat::FractureManager* holder = plat::FractureManager::Find(engine())) {
    engine().scene().Destroy(holder->gameObject());
  }
  for (auto& ref : gc->materialInfo) Show(ref.Get(), false);
  FlyCheck(1, nullptr);
}
