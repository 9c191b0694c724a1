// The level screen's order panel, recipe check marks, bottle and cap buttons, feedback, chest
// key and hints.
#include <algorithm>
#include <random>

#include "core/constant.h"
#include "core/game_control.h"
#include "core/score.h"
#include "frame/haptics.h"
#include "frame/task.h"
#include "platform/anim/animator.h"
#include "platform/anim/tweens.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/game_system.h"
#include "tools/bottle_control.h"
#include "ui/game_ui.h"
#include "ui/game_ui_helpers.h"
#include "ui/ui_text.h"

using gameui::ChildAt;
using gameui::ObjectOf;
using gameui::RowAt;
using gameui::Show;
using gameui::Shown;

namespace {

const std::string kMinIcon = "Sprites/Min/";
const std::string kBodyPrefab = "Prefabs/Body/";
const std::string kCapPrefab = "Prefabs/Cap/";
constexpr int kKeysEvent = 18;

// A null image is skipped, so callers can pass scene references straight from Get() without
// checking them first.
void SetSprite(plat::Image* image, const std::string& path) {
  if (image) image->SetSprite(path);
}
void SetSprite(plat::Transform* t, const std::string& path) {
  if (t) SetSprite(t->gameObject()->GetComponent<plat::Image>(), path);
}

// The image on the button's own object is its frame, which changes between unChoose and hasChoose.
// The picture of the body or cap sits on the button's second child instead.
plat::Image* LookOf(plat::Button* b) {
  return b ? b->gameObject()->GetComponent<plat::Image>() : nullptr;
}

}  // namespace

void GameUI::LogShortList(const char* what, size_t listed, size_t buttons) const {
  plat::Log::Warning("GameUI: level " + std::to_string(levelNum) + " lists " +
                     std::to_string(listed) + " " + what + " ids for " + std::to_string(buttons) +
                     " buttons; the others are hidden");
}

// Entry i of level.Choose belongs to button i. A button is hidden when the list is too short for
// it, and also when its id has no row in the perfume table.
void GameUI::FillOrder() {
  GameData& gameData = GameData::Instance();
  if (plat::Text* words = clientWords.Get())
    words->SetText(Frame::TranslateText(level.ClientWords));
  SetSprite(clientPerfume.Get(), Constant::path.Path_Perfume + level.ShowImg);
  // Only a list that is too short is logged. Ids beyond the last button are ignored by the loop
  // without a message.
  if (level.Choose.size() < chooses.size()) {
    LogShortList("Choose", level.Choose.size(), chooses.size());
  }
  for (size_t i = 0; i < chooses.size(); ++i) {
    ChoosePerfume& c = chooses[i];
    plat::Button* button = c.button.Get();
    const Perfume* perfume =
        i < level.Choose.size() ? RowAt(gameData.perfumes.array, level.Choose[i]) : nullptr;
    Show(button, perfume != nullptr);
    if (!perfume) continue;
    const int id = level.Choose[i];
    Show(c.icon.Get(), true);
    Show(c.choose.Get(), false);
    Show(c.bigIcon.Get(), false);
    SetSprite(c.icon.Get(), Constant::path.Path_Perfume + perfume->Sprite);
    SetSprite(c.bigIcon.Get(), Constant::path.Path_Shadow + perfume->Sprite);
    if (plat::Text* name = c.name.Get()) name->SetText(Frame::TranslateText(perfume->Name));
    if (!button) continue;
    button->SetInteractable(true);
    // Without this, filling the same button twice would leave two listeners, and one tap would run
    // ClickChoose twice. It clears listeners added elsewhere as well.
    button->onClick.RemoveAllListeners();
    // The listener outlives the loop, so it captures copies of the index and the id instead of a
    // reference to the loop's variables.
    const int index = static_cast<int>(i);
    button->onClick.AddListener([this, index, id] { ClickChoose(index, id); });
  }
}

// At most one mark stays on. An index that matches no button, such as -1, clears them all.
void GameUI::MarkChosen(int index) {
  for (size_t i = 0; i < chooses.size(); ++i) {
    Show(chooses[i].choose.Get(), static_cast<int>(i) == index);
  }
}

// The same buttons serve two steps. In Talk the tap picks the perfume to make, in Bottle1 it is
// scored against that pick, and in other states it only gives the haptic and the click sound.
void GameUI::ClickChoose(int index, int id) {
  GameControl* gc = GameControl::Instance();
  const GameState state = gc ? gc->State() : GameState::None;
  if (state == GameState::Talk) {
    const bool ordered = id == level.ClientPerfume;
    // A level of type 2 offers Next whatever was picked. Other levels offer it only for the
    // ordered perfume and take it away again after a wrong tap.
    if (level.Type == 2) {
      gc->ActAfterChoose(ordered);
      SwitchNextBtn(true);
    } else if (ordered) {
      SwitchNextBtn(true);
      gc->ActAfterChoose(true);
    } else {
      gc->ActAfterChoose(false);
      SwitchNextBtn(false);
    }
    MarkChosen(index);
    // Even a wrong pick is loaded, so the preview and gc->choosePerId follow the latest tap made
    // in Talk.
    LoadPerfumeInfo(id);
  } else if (state == GameState::Bottle1) {
    SwitchNextBtn(true);
    MarkChosen(index);
    // The comparison is with the id that LoadPerfumeInfo stored. With choosePerId 4, tapping
    // perfume 4 passes 100 and tapping perfume 7 passes 60.
    Score::SetScore(ScoreType::Bottle, id == gc->choosePerId ? 100 : 60);
    Show(shadowImg.Get(), false);
  }
  Frame::Haptics::SoftImpact();
  PlayClick();
}

// Makes a perfume the current one for the rest of the level and redraws the preview from it. An
// unknown id returns early, leaving the earlier perfume and its pictures in place.
void GameUI::LoadPerfumeInfo(int perfumeId) {
  GameData& gameData = GameData::Instance();
  const Perfume* perfume = RowAt(gameData.perfumes.array, perfumeId);
  if (!perfume) {
    plat::Log::Error("GameUI: no perfume " + std::to_string(perfumeId));
    return;
  }
  if (GameControl* gc = GameControl::Instance()) {
    gc->choosePerId = perfumeId;
    // OnChoosePerfume takes the number of materials it waits for from this perfume, so it has to
    // be set before the drawer step begins.
    gc->choosePerfume = *perfume;
  }
  SetSprite(previewImg.Get(), Constant::path.Path_Perfume + perfume->Sprite);
  SetSprite(shadowImg.Get(), Constant::path.Path_Shadow + perfume->Sprite);
  for (size_t i = 0; i < matImgs.size(); ++i) {
    plat::Image* icon = matImgs[i].Get();
    if (!icon) continue;
    // Spare icons are hidden: a perfume with 3 materials on a panel of 5 icons leaves icons 3 and
    // 4 off.
    if (i >= perfume->Materials.size()) {
      Show(icon, false);
      continue;
    }
    const RawMaterial* raw = RowAt(gameData.rawMaterials.array, perfume->Materials[i]);
    SetSprite(ChildAt(icon, 0), kMinIcon + (raw ? raw->Icon : std::string()));
    Show(ChildAt(icon, 2), false);
    Show(icon, true);
  }
}

// The message carries one flag per material, in the order of the perfume's list. A flag missing
// from a short list counts as not picked, and materials without an icon still count towards the
// total.
void GameUI::OnChoosePerfume(const Frame::s_message& msg) {
  GameControl* gc = GameControl::Instance();
  const size_t needed = gc->choosePerfume.Materials.size();
  size_t picked = 0;
  for (size_t i = 0; i < needed; ++i) {
    const bool on = i < msg.bools.size() && msg.bools[i];
    if (on) ++picked;
    plat::Image* icon = i < matImgs.size() ? matImgs[i].Get() : nullptr;
    if (!icon) continue;
    plat::Transform* check = ChildAt(icon, 1);
    // The icon pulses only when its check goes from off to on, so a repeated message with the same
    // flags does not replay it. This must be tested before Show below switches the check on.
    if (on && check && !check->gameObject()->activeSelf()) {
      plat::Transform* t = icon->transform();
      // The sequence is tied to the icon's object through SetTarget, which lets this Kill find one
      // that is still running.
      plat::Tweens::Kill(icon->gameObject());
      plat::Tweens::Sequence()
          .Append(plat::Tweens::Scale(t, 1.3f, 0.2f))
          .Append(plat::Tweens::Scale(t, 1.0f, 0.2f))
          .SetTarget(icon->gameObject());
    }
    Show(check, on);
    Show(ChildAt(icon, 2), on);
  }
  // Taking a material back out also lands here and withdraws a Next button that was already
  // offered.
  if (picked < needed) {
    SwitchNextBtn(false);
    return;
  }
  SwitchNextBtn(true);
  // The celebration comes once, guarded by hasPerfect. A message with m_bool set offers Next but
  // skips the celebration, and leaves hasPerfect as it was.
  if (hasPerfect || msg.m_bool) return;
  hasPerfect = true;
  gc->PlayCelebrate();
  ShowPerfectAnim(true);
  // No draw is made when this level has already given a key or when the player holds three or
  // more.
  if (gc->tempKey != 0 || gameui::ThePlayer().key > 2) return;
  std::uniform_real_distribution<float> draw(0.0f, 100.0f);
  // The draw lies between 0 and 100, so odds works as a percentage: 25 gives a key about one time
  // in four.
  if (draw(GameUIRandom()) <= odds) {
    // This has to be set before FlyKey, which counts it when choosing the slot to fly to.
    gc->tempKey = 1;
    FlyKey();
  }
}

void GameUI::ShowPerfectAnim(bool material) {
  plat::GameObject* banner = material ? perfectChoose.Get() : perfectScale.Get();
  Show(banner, false);
  Blink(perfectFx.Get(), perfectFxTask_);
  // A hide still pending from an earlier call would otherwise cut the new banner's three seconds
  // short.
  Frame::Task::Cancel(perfectTask);
  if (!banner) return;
  banner->SetActive(true);
  plat::Ref<plat::GameObject> target(banner);
  perfectTask = Frame::Task::After(3.0f, [target] { Show(target.Get(), false); });
}

void GameUI::ShowBadAnim() { Blink(badAnim.Get(), badTask_); }

void GameUI::UpdateKey() {
  const Player& player = gameui::ThePlayer();
  GameControl* gc = GameControl::Instance();
  // Keys already owned and the one won in this level are drawn alike. With key 1 and tempKey 1,
  // slots 0 and 1 get keySprites[0] and slot 2 gets keySprites[1].
  const int n = player.key + (gc ? gc->tempKey : 0);
  if (plat::Transform* slots = keyTrans.Get()) {
    for (int k = 0; k < slots->childCount(); ++k) {
      const size_t look = k < n ? 0 : 1;
      if (look < keySprites.size()) SetSprite(slots->GetChild(k), keySprites[look]);
    }
    Show(slots->gameObject(), player.guideChest || levelNum > Constant::chestLv);
  }
  Services::GameSystem::DesignEvent(kKeysEvent, 0.0f, 1.0f);
}

// Flies the won key from its resting place to its slot. The slots are redrawn only on arrival, so
// the key does not appear in the row while it is still in the air.
void GameUI::FlyKey() {
  plat::Image* key = flyKey.Get();
  if (!key) return;
  plat::Transform* t = key->transform();
  // Both kills come before the reset below, since a running animation would go on writing the
  // position and scale being set here.
  keySeq.Kill();
  plat::Tweens::Kill(key->gameObject());
  t->SetLocalPosition(keyPos);
  t->SetLocalScale(plat::Vec3(0.0f));
  Blink(keyFx.Get(), keyFxTask_);
  key->gameObject()->SetActive(true);
  GameControl* gc = GameControl::Instance();
  // The newest key takes the last filled slot: key 1 plus tempKey 1 gives slot 1, the second one.
  // The clamp keeps the result within slots 0 to 2.
  const int slot = std::clamp(gameui::ThePlayer().key + (gc ? gc->tempKey : 0) - 1, 0, 2);
  plat::Transform* target = ChildAt(keyTrans.Get(), slot);
  // Without a slot to aim at, the key moves to where it already is, and the sequence still ends by
  // hiding it and calling UpdateKey.
  const plat::Vec3 to = target ? target->position() : t->position();
  plat::Ref<GameUI> self(this);
  keySeq = plat::Tweens::Sequence();
  keySeq.Append(plat::Tweens::Scale(t, 1.0f, 0.3f))
      .Append(plat::Tweens::Move(t, to, 0.7f))
      .OnComplete([self] {
        GameUI* ui = self.Get();
        if (!ui) return;
        Show(ui->flyKey.Get(), false);
        ui->UpdateKey();
      });
}

// Fills the shared bottle buttons with the level's bodies but leaves the panel as it is.
// ShowBodyButtons brings it up later, and LoadBottle reuses the same buttons for caps.
void GameUI::SetUpBodyButtons() {
  const auto& bodys = GameData::Instance().bodys.array;
  if (level.Bodys.size() < bottlesBtn.size()) {
    LogShortList("Bodys", level.Bodys.size(), bottlesBtn.size());
  }
  for (size_t i = 0; i < bottlesBtn.size(); ++i) {
    plat::Button* button = bottlesBtn[i].Get();
    const Body* body = i < level.Bodys.size() ? RowAt(bodys, level.Bodys[i]) : nullptr;
    Show(button, body != nullptr);
    if (!body) continue;
    SetSprite(LookOf(button), unChoose);
    SetSprite(ChildAt(button, 1), Constant::path.Path_Body + body->Name);
  }
}

void GameUI::LoadBottle() {
  const auto& caps = GameData::Instance().caps.array;
  if (level.Caps.size() < bottlesBtn.size()) {
    LogShortList("Caps", level.Caps.size(), bottlesBtn.size());
  }
  for (size_t i = 0; i < bottlesBtn.size(); ++i) {
    plat::Button* button = bottlesBtn[i].Get();
    const Cap* cap = i < level.Caps.size() ? RowAt(caps, level.Caps[i]) : nullptr;
    Show(button, cap != nullptr);
    if (!cap) continue;
    SetSprite(LookOf(button), unChoose);
    SetSprite(ChildAt(button, 1), Constant::path.Path_Cap + cap->Name);
  }
  // A level without the palette step has not shown the panel yet.
  Frame::Task::Cancel(bottleHideTask_);
  // The pending hide must be cancelled before this, or the exit begun in Bottle1Step could close
  // the panel after the caps are up.
  Show(ObjectOf(bottle.Get()), true);
  if (plat::Animator* anim = bottle.Get()) anim->Play("Enter", -1, 0.0f);
}

void GameUI::ClickBottle(int index) {
  // Only the body and cap steps take a bottle button: a tap while the panel leaves, or in a
  // step it does not belong to, must not offer Next.
  GameControl* gc = GameControl::Instance();
  const GameState state = gc ? gc->State() : GameState::None;
  // The hide task runs for as long as the panel's exit animation, so a running task means the
  // panel is on its way out.
  const bool leaving = bottleHideTask_ && bottleHideTask_->Running();
  if ((state != GameState::Bottle1 && state != GameState::Bottle2) || leaving) return;
  for (size_t i = 0; i < bottlesBtn.size(); ++i) {
    SetSprite(LookOf(bottlesBtn[i].Get()), static_cast<int>(i) == index ? hasChoose : unChoose);
  }
  plat::Log::Info("+++点击：" + std::to_string(index));
  SwitchNextBtn(true);
  BottleControl* bottleControl = BottleControl::Instance();
  if (!gc || !bottleControl || index < 0) return;
  const auto i = static_cast<size_t>(index);
  GameData& gameData = GameData::Instance();
  // The state decides which list the index refers to: button 2 loads Bodys[2] in Bottle1 and
  // Caps[2] in Bottle2.
  if (gc->State() == GameState::Bottle1 && i < level.Bodys.size()) {
    if (const Body* body = RowAt(gameData.bodys.array, level.Bodys[i])) {
      bottleControl->LoadBody(kBodyPrefab + body->Name);
    }
  } else if (gc->State() == GameState::Bottle2 && i < level.Caps.size()) {
    if (const Cap* cap = RowAt(gameData.caps.array, level.Caps[i])) {
      bottleControl->LoadCap(kCapPrefab + cap->Name);
    }
  }
}

namespace {

// Returns a pointer into the shared configuration, or null for a state without a hint. If a state
// is listed twice, the first entry wins.
const TipDate* TipOf(GameState state) {
  const auto& tips = gameui::Config().Tips;
  const auto it = std::find_if(tips.begin(), tips.end(),
                               [state](const TipDate& t) { return t.gameState == state; });
  return it == tips.end() ? nullptr : &*it;
}

GameState CurrentState() {
  GameControl* gc = GameControl::Instance();
  return gc ? gc->State() : GameState::None;
}

}  // namespace

// Blanks the hint at once and writes the current step's hint after that hint's own delay. Call it
// after the state has changed, because it reads the state on entry.
void GameUI::Tip() {
  plat::Text* text = tipText.Get();
  // The hint of a step that is over must not appear in the next one.
  Frame::Task::Cancel(tipTask_);
  if (!text) return;
  text->SetText("");
  const TipDate* found = TipOf(CurrentState());
  if (!found) {
    text->gameObject()->SetActive(false);
    return;
  }
  text->gameObject()->SetActive(true);
  // The delayed callback keeps its own copy of the hint, so it does not depend on the
  // configuration list staying put.
  const TipDate tip = *found;
  plat::Ref<GameUI> self(this);
  tipTask_ = Frame::Task::After(tip.time, [self, tip] {
    GameUI* ui = self.Get();
    plat::Text* t = ui ? ui->tipText.Get() : nullptr;
    if (!t) return;
    t->SetText(Frame::TranslateText(tip.Tiptext));
    if (auto* rect = dynamic_cast<plat::RectTransform*>(t->transform())) {
      // The offset is added to the fixed textPos, not to the present position, so offsets of
      // successive hints do not add up.
      rect->SetAnchoredPosition(ui->textPos + tip.offset);
    }
  });
}

// Shows a passing message in the hint's place, then puts the step's own hint back without its
// usual delay.
void GameUI::FlashTip(const std::string& english, float seconds) {
  plat::Text* text = tipText.Get();
  if (!text) return;
  // Tip and FlashTip share this task, so whichever is called last decides what the text shows.
  Frame::Task::Cancel(tipTask_);
  text->gameObject()->SetActive(true);
  text->SetText(Frame::TranslateText(english));
  if (auto* rect = dynamic_cast<plat::RectTransform*>(text->transform())) {
    rect->SetAnchoredPosition(textPos);
  }
  const GameState shownIn = CurrentState();
  plat::Ref<GameUI> self(this);
  tipTask_ = Frame::Task::After(seconds, [self, shownIn] {
    GameUI* ui = self.Get();
    plat::Text* t = ui ? ui->tipText.Get() : nullptr;
    // If the step changed while the message was up, the text now belongs to the new step's Tip and
    // is left alone.
    if (!t || CurrentState() != shownIn) return;
    const TipDate* tip = TipOf(shownIn);
    t->SetText(tip ? Frame::TranslateText(tip->Tiptext) : "");
    if (auto* rect = dynamic_cast<plat::RectTransform*>(t->transform())) {
      rect->SetAnchoredPosition(ui->textPos + (tip ? tip->offset : plat::Vec2(0.0f)));
    }
  });
}
