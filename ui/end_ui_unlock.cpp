// The end screen's unlock showcase: material progress, a new making step, a new perfume.
#include <algorithm>
#include <string>

#include "core/game_control.h"
#include "data/game_data.h"
#include "frame/task.h"
#include "platform/anim/animator.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/end_ui.h"
#include "ui/ui_text.h"

namespace {

// Icon names are appended directly to these folders, so the trailing slash is required.
constexpr const char* kShadowPath = "Sprites/Shadow/";
constexpr const char* kMaxPath = "Sprites/Max/";
constexpr const char* kMinPath = "Sprites/Min/";
constexpr const char* kPerfumePath = "Sprites/Perfume/";

void SetActive(plat::GameObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}
template <class C>
void SetActive(C* component, bool on) {
  // A plat::GameObject pointer picks the plain overload above; this one serves pointers to types
  // that have gameObject().
  if (component) component->gameObject()->SetActive(on);
}
void SetText(plat::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}
void SetFill(plat::Image* img, float fill) {
  if (img) img->SetFillAmount(fill);
}
std::string Percent(int value) { return std::to_string(value) + "%"; }

// What the player calls each step, in English; the table has the Chinese.
std::string StepName(GameState state) {
  // ClickOpen passes these words through TranslateText. A state not listed here gets an empty
  // name.
  switch (state) {
    case GameState::Talk:
      return "The order";
    case GameState::Palette:
      return "Dosing fragrances";
    case GameState::Choose:
      return "Picking ingredients";
    case GameState::Broken:
      return "Smashing with the hammer";
    case GameState::Grind:
      return "Grinding";
    case GameState::Liquid:
      return "Adding water";
    case GameState::Bottle1:
      return "Choosing the bottle";
    case GameState::Canning:
      return "Filling the bottle";
    case GameState::Bottle2:
      return "Choosing the cap";
    case GameState::QTE:
      return "Spraying";
    default:
      return "";
  }
}

// The id is the row index itself and starts at 0, unlike level and day numbers, which start at 1.
const RawMaterial* MaterialRow(int id) {
  const auto& rows = GameData::Instance().rawMaterials.array;
  return id >= 0 && id < static_cast<int>(rows.size()) ? &rows[id] : nullptr;
}

// The material whose unlock a level row advances, or null when it advances none. A row that
// names a material without its percentage is a data error and counts as none.
const RawMaterial* UnlockedMaterial(const Level& row) {
  // Unlock holds a material id and then the percentage reached: {4, 60} brings row 4 to 60%. An
  // empty list or an id of -1 is the normal case of no unlock and is not logged. A non-null result
  // means that Unlock[1] exists, which ShowUnlockMaterial relies on.
  if (row.Unlock.empty() || row.Unlock[0] == -1) return nullptr;
  const RawMaterial* m = row.Unlock.size() >= 2 ? MaterialRow(row.Unlock[0]) : nullptr;
  if (!m) plat::Log::Error("解锁原料数据错误：" + std::to_string(row.Unlock[0]));
  return m;
}

void HideCoinCounter() {
  if (GameControl* gc = GameControl::Instance()) SetActive(gc->coinUI.Get(), false);
}

}  // namespace

void EndUI::HideUnlockPanels() {
  SetActive(unlockMatPanel.Get(), false);
  SetActive(unlockStepPanel.Get(), false);
  SetActive(unlockPerfumePanel.Get(), false);
}

void EndUI::RefreshUnlockMaterial() {
  SetActive(unlockMatPanel.Get(), false);
  const RawMaterial* m = UnlockedMaterial(lvTable);
  if (!m) {
    hasMaterialPanel = false;
    return;
  }
  hasMaterialPanel = true;
  int start = 0;
  const auto& levels = GameData::Instance().levels.array;
  // Since level counts from 1, levels[level - 2] is the row before the finished one. The bar
  // starts where that row left the same material: {4, 40} followed by {4, 70} runs from 40 to 70.
  // A different material, or level 1, starts from 0.
  if (level != 1 && level - 2 >= 0 && level - 2 < static_cast<int>(levels.size())) {
    const Level& previous = levels[level - 2];
    if (previous.Unlock.size() >= 2 && previous.Unlock[0] == lvTable.Unlock[0]) {
      start = previous.Unlock[1];
    }
  }
  // Kept for the tween in ShowUnlockMaterial, whose label counts up from this value.
  unlockValue = start;
  SetFill(unlockProcess.Get(), start / 100.0f);
  SetFill(maskImg.Get(), start / 100.0f);
  SetText(unlockText.Get(), Percent(start));
  if (plat::Image* bg = itemBg.Get()) bg->SetSprite(kShadowPath + m->Icon);
  // The covering is the material itself, so it fills in over its silhouette as the bar runs.
  if (plat::Image* mask = maskImg.Get()) mask->SetSprite(kMaxPath + m->Icon);
  SetText(itemName.Get(), Frame::TranslateText(m->Name));
  // The name and the finished item stay hidden until the bar has ended at 100% or more.
  SetActive(itemName.Get(), false);
  SetActive(unlockTitleText.Get(), true);
  SetActive(maskImg.Get(), true);
  SetActive(unlockText.Get(), true);
  SetActive(unlockItem.Get(), false);
}

void EndUI::RefreshUnlockStep() {
  SetActive(unlockStepPanel.Get(), false);
  SetActive(stepTitle.Get(), false);
  if (plat::Text* name = stepName.Get()) name->gameObject()->SetActive(false);
  hasStepPanel = lvTable.stepState != GameState::None;
}

void EndUI::RefreshUnlockPerfume() {
  SetActive(unlockPerfumePanel.Get(), false);
  const int id = lvTable.UnlockPerfume;
  const int rows = static_cast<int>(GameData::Instance().perfumes.array.size());
  // An id of -1 means no perfume and passes silently; any other id outside the table is logged and
  // its panel dropped.
  hasPerfumePanel = id != -1;
  if (hasPerfumePanel && (id < 0 || id >= rows)) {
    plat::Log::Error("解锁香水不存在：" + std::to_string(id));
    hasPerfumePanel = false;
  }
}

void EndUI::ShowUnlockMaterial() {
  // Cleared first, so the CommonNext call below cannot lead back here and moves on to the next
  // panel.
  hasMaterialPanel = false;
  const RawMaterial* m = UnlockedMaterial(lvTable);
  if (!m) {
    CommonNext();
    return;
  }
  HideCoinCounter();
  SetActive(unlockMatPanel.Get(), true);
  // The button stays dead while the bar runs; finish enables it again.
  if (plat::Button* b = nextBtn.Get()) b->SetInteractable(false);

  const int end = lvTable.Unlock[1];
  // The callback keeps a copy of the icon name, so it does not depend on a pointer into the table.
  const std::string icon = m->Icon;
  plat::Ref<EndUI> self(this);
  // Runs when the tween completes, or at once when there is no bar. Below 100% it leaves the
  // silhouette partly covered; from 100% it swaps the covering for the finished item, plays its
  // entrance and replaces the title with the name.
  auto finish = [self, end, icon] {
    EndUI* ui = self.Get();
    if (!ui) return;
    if (plat::Button* b = ui->nextBtn.Get()) b->SetInteractable(true);
    SetText(ui->unlockText.Get(), Percent(end));
    plat::Image* bar = ui->unlockProcess.Get();
    SetFill(ui->maskImg.Get(), bar ? bar->fillAmount() : end / 100.0f);
    if (end < 100) return;
    if (plat::Image* item = ui->unlockItem.Get()) item->SetSprite(kMaxPath + icon);
    SetActive(ui->maskImg.Get(), false);
    SetActive(ui->unlockText.Get(), false);
    SetActive(ui->unlockItem.Get(), true);
    if (plat::Animator* anim = ui->itemAnim.Get()) anim->Play("Enter", -1, 0.0f);
    SetActive(ui->itemName.Get(), true);
    SetActive(ui->unlockTitleText.Get(), false);
  };
  barTime_ = 0.0f;
  // An earlier tween would also add to barTime_ and make the label run too fast.
  barTween_.Kill();
  plat::Image* bar = unlockProcess.Get();
  if (!bar) {
    finish();
    return;
  }
  barTween_ = plat::Tweens::Fill(bar, end / 100.0f, kBarSeconds)
                  .SetEase(plat::Ease::Linear)
                  .SetTarget(bar)
                  .OnUpdate([self, end] {
                    EndUI* ui = self.Get();
                    if (!ui) return;
                    ui->barTime_ += ui->engine().time().deltaTime;
                    // The last frame may run past the tween's end; the label never overshoots.
                    const float t = std::min(ui->barTime_, kBarSeconds);
                    // From 40 to 70, after 0.3 of the 0.6 seconds, this gives 0.5 * 30 + 40 = 55.
                    // The cast cuts fractions, so the label reaches a number only once the time
                    // for it has passed.
                    const int shown = static_cast<int>(t / kBarSeconds * (end - ui->unlockValue) +
                                                       ui->unlockValue);
                    SetText(ui->unlockText.Get(), Percent(shown));
                    plat::Image* img = ui->unlockProcess.Get();
                    // The covering copies the bar's own fill, which keeps the two in step.
                    if (img) SetFill(ui->maskImg.Get(), img->fillAmount());
                  })
                  .OnComplete(finish);
}

void EndUI::ShowUnlockStep() {
  hasStepPanel = false;
  HideCoinCounter();
  if (plat::Button* b = openBtn.Get()) {
    b->SetInteractable(true);
    b->gameObject()->SetActive(true);
  }
  // The way onward stays hidden until the chest has opened, so the player has to tap the open
  // button first.
  if (plat::Button* b = stepNextBtn.Get()) {
    b->SetInteractable(false);
    b->gameObject()->SetActive(false);
  }
  SetActive(chestFx.Get(), false);
  SetActive(unlockStepPanel.Get(), true);
  unlockIndex = -1;
  for (size_t i = 0; i < unlockSteps.size(); ++i) {
    plat::GameObject* icon = unlockSteps[i].Get();
    if (!icon) continue;
    // Every icon is hidden while searching; the match is only remembered here and shown by
    // ClickOpen.
    icon->SetActive(false);
    GameState state = GameState::None;
    if (GameStateFromString(icon->name(), state) && state == lvTable.stepState) {
      unlockIndex = static_cast<int>(i);
    }
  }
  // A missing icon does not stop the showcase: the chest still opens and the next button still
  // appears, but the icon and the step's name are left out.
  if (unlockIndex < 0) {
    plat::Log::Error(std::string("解锁步骤没有图标：") + ToString(lvTable.stepState));
  }
  SetActive(chestAnim.Get(), true);
}

void EndUI::ClickOpen() {
  PlayClick();
  // Hiding the button prevents a second tap from restarting the animation and both timers.
  if (plat::Button* b = openBtn.Get()) b->gameObject()->SetActive(false);
  if (plat::Animator* chest = chestAnim.Get()) chest->Play("Open2", -1, 0.0f);
  plat::Ref<EndUI> self(this);
  Frame::Task::Cancel(chestFxTask_);
  // Both timers start at the tap: the effect appears after 0.8 seconds, and at 2.0 seconds the
  // chest and effect give way to the new step.
  chestFxTask_ = Frame::Task::After(0.8f, [self] {
    if (EndUI* ui = self.Get()) SetActive(ui->chestFx.Get(), true);
  });
  Frame::Task::Cancel(chestOpenTask_);
  chestOpenTask_ = Frame::Task::After(2.0f, [self] {
    EndUI* ui = self.Get();
    if (!ui) return;
    if (plat::Animator* panel = ui->unlockStepPanel.Get()) panel->Play("Enter2", -1, 0.0f);
    SetActive(ui->chestAnim.Get(), false);
    SetActive(ui->chestFx.Get(), false);
    // Enabled only now, so the panel cannot be left through this button before the step is
    // revealed.
    if (plat::Button* b = ui->stepNextBtn.Get()) {
      b->gameObject()->SetActive(true);
      b->SetInteractable(true);
    }
    SetActive(ui->stepTitle.Get(), true);
    if (ui->unlockIndex >= 0 && ui->unlockIndex < static_cast<int>(ui->unlockSteps.size())) {
      SetActive(ui->unlockSteps[static_cast<size_t>(ui->unlockIndex)].Get(), true);
      if (plat::Text* name = ui->stepName.Get()) {
        name->SetText(Frame::TranslateText(StepName(ui->lvTable.stepState)));
        name->gameObject()->SetActive(true);
      }
    }
  });
}

void EndUI::ShowUnlockPerfume() {
  hasPerfumePanel = false;
  HideCoinCounter();
  // The button and the panel are set up before the id is checked, so the player can go on even
  // when the details are not filled in.
  if (plat::Button* b = perfumeOkBtn.Get()) {
    b->SetInteractable(true);
    b->gameObject()->SetActive(true);
  }
  SetActive(unlockPerfumePanel.Get(), true);
  const auto& perfumes = GameData::Instance().perfumes.array;
  const int id = lvTable.UnlockPerfume;
  if (id < 0 || id >= static_cast<int>(perfumes.size())) return;
  const Perfume& p = perfumes[id];
  if (plat::Image* img = perfumeImg.Get()) img->SetSprite(kPerfumePath + p.Sprite);
  SetText(perfumeText.Get(), Frame::TranslateText(p.Name));
  for (size_t i = 0; i < materialsImg.size(); ++i) {
    // A recipe of 3 with 5 icons gives null for indexes 3 and 4. A material id outside the table
    // gives null as well and hides its icon in the same way.
    const RawMaterial* m = i < p.Materials.size() ? MaterialRow(p.Materials[i]) : nullptr;
    plat::Text* name = i < materialsText.size() ? materialsText[i].Get() : nullptr;
    // A recipe shorter than the row of icons leaves the extra icons out.
    SetActive(materialsImg[i].Get(), m != nullptr);
    SetActive(name, m != nullptr);
    if (!m) continue;
    if (plat::Image* img = materialsImg[i].Get()) img->SetSprite(kMinPath + m->Icon);
    SetText(name, Frame::TranslateText(m->Name));
  }
}

void EndUI::ClickNext() {
  // Disabled before CommonNext, so one tap advances one panel.
  if (plat::Button* b = nextBtn.Get()) b->SetInteractable(false);
  PlayClick();
  CommonNext();
}

void EndUI::ClickStepNext() {
  // Taken once: a second tap would skip the panel after this one.
  if (plat::Button* b = stepNextBtn.Get()) b->SetInteractable(false);
  PlayClick();
  CommonNext();
}

// The perfume is the last of the three panels, so CommonNext goes on to the day panel or the
// close.
void EndUI::ClickPerfumeOk() {
  if (plat::Button* b = perfumeOkBtn.Get()) b->SetInteractable(false);
  PlayClick();
  CommonNext();
}
