/*
 * Loads the level screen's references, resets the screen for the current level, and turns bus
 * messages and button clicks into steps, feedback and hints. OnEnable hooks the buttons, then
 * Refresh copies the level's row into level and levelSteps, arranges the step icons and puts the
 * game into Talk. From there message() checks the GameControl state where a message belongs to one
 * step, and moves on through ClickNext or ClickDone. Delayed work lives in task slots, tweens and
 * two coroutines; OnDisable calls CancelPending, StopQTE and RecycleQTEButtons to end what a level
 * left halfway still has going.
 */
#include "ui/game_ui.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/constant.h"
#include "core/game_control.h"
#include "frame/message_center.h"
#include "frame/object_pool.h"
#include "frame/task.h"
#include "platform/anim/animator.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/ref_list.h"
#include "platform/scene/templates.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/game_ui_helpers.h"
#include "ui/qte_button.h"

using gameui::ChildAt;
using gameui::ObjectOf;
using gameui::Show;
using gameui::Shown;

namespace {

// Holds the screen's generator as an engine service, so that its users draw from one shared
// sequence. An extra draw anywhere shifts the results of the draws after it.
struct ScreenRng {
  ScreenRng() {
    const uint64_t seed = plat::Engine::Current().options().seed;
    // A given seed is offset by one, so seed 7 starts the generator at 8 and repeats from run to
    // run. Zero counts as no seed and takes a fresh value from the system.
    rng.seed(seed != 0 ? static_cast<uint32_t>(seed + 1) : std::random_device{}());
  }
  std::mt19937 rng;
};

// Reads "chooses": a list of {"button", "icon", "choose", "bigIcon", "name"} paths.
void ReadChooses(plat::FieldReader& fields, std::vector<ChoosePerfume>& out) {
  const nlohmann::json* list = fields.Raw("chooses");
  if (!list) return;
  if (!list->is_array()) fields.Fail("field \"chooses\": expected a list of choice buttons");
  struct Paths {
    std::string button, icon, choose, bigIcon, name;
  };
  // Paths are only collected here; the components are looked up in the deferred step below.
  std::vector<Paths> all;
  for (const auto& item : *list) {
    if (!item.is_object()) fields.Fail("field \"chooses\": expected objects of paths");
    Paths p;
    for (auto it = item.begin(); it != item.end(); ++it) {
      // Entries are strict: a value that is not a string, or a key outside the five known ones,
      // fails the load instead of being passed over.
      if (!it->is_string()) fields.Fail("field \"chooses\": \"" + it.key() + "\" is not a path");
      const std::string& key = it.key();
      std::string* slot = key == "button"    ? &p.button
                          : key == "icon"    ? &p.icon
                          : key == "choose"  ? &p.choose
                          : key == "bigIcon" ? &p.bigIcon
                          : key == "name"    ? &p.name
                                             : nullptr;
      if (!slot) fields.Fail("field \"chooses\": unknown entry \"" + key + "\"");
      *slot = it->get<std::string>();
    }
    all.push_back(p);
  }
  plat::TemplateContext* ctx = &fields.context();
  const std::string where = ctx->source().file.string() + ", field \"chooses\"";
  // Runs later, when the paths can be resolved. The parsed paths and the error prefix are captured
  // by copy because the locals are gone by then, while out is captured by reference, so the
  // vector's owner must still exist and must not have moved.
  ctx->Defer([ctx, all, where, &out]() {
    // The vector gets its full size before any reference is filled in, so entry i of the list
    // always lands in out[i].
    out.assign(all.size(), ChoosePerfume{});
    auto resolve = [&]<class C>(const std::string& path, plat::Ref<C>& ref) {
      // A path left out of the entry leaves its reference empty, which the users of chooses have
      // to check. A path that is given but leads to no such component throws instead.
      if (path.empty()) return;
      plat::GameObject* target = ctx->ResolvePath(path);
      C* c = target ? target->GetComponent<C>() : nullptr;
      if (!c) throw plat::AssetError(where + ": no such component at \"" + path + "\"");
      ref = c;
    };
    for (size_t i = 0; i < all.size(); ++i) {
      resolve(all[i].button, out[i].button);
      resolve(all[i].icon, out[i].icon);
      resolve(all[i].choose, out[i].choose);
      resolve(all[i].bigIcon, out[i].bigIcon);
      resolve(all[i].name, out[i].name);
    }
  });
}

}  // namespace

std::mt19937& GameUIRandom() { return plat::Engine::Current().Service<ScreenRng>().rng; }

void GameUI::Deserialize(plat::FieldReader& f) {
  UIBase::Deserialize(f);
  f.GetRef("nextAnimator", nextAnimator);
  f.GetRef("perfumeAnimator", perfumeAnimator);
  f.GetRef("talk", talk);
  f.GetRef("choose", choose);
  f.GetRef("make", make);
  f.GetRef("closeBtn", closeBtn);
  f.GetRef("nextBtn", nextBtn);
  f.GetRef("clientPerfume", clientPerfume);
  f.GetRef("perfectChoose", perfectChoose);
  f.GetRef("perfectScale", perfectScale);
  f.GetRef("perfectFx", perfectFx);
  f.GetRef("badAnim", badAnim);
  f.GetRef("makeProcess", makeProcess);
  f.GetRef("previewAnimator", previewAnimator);
  f.GetRef("previewImg", previewImg);
  ReadRefList(f, "matImgs", matImgs);
  f.GetRef("clientWords", clientWords);
  ReadChooses(f, chooses);
  ReadRefList(f, "steps", steps);
  f.GetRef("stepImg", stepImg);
  f.GetRef("shadowImg", shadowImg);
  ReadRefList(f, "guideAnim", guideAnim);
  f.GetRef("tipText", tipText);
  f.GetRef("tipPlate", tipPlate);
  f.Get("odds", odds);
  // Keeps the loaded chance apart, because OnEnable overwrites odds with 0 or with this value. It
  // has to follow the read of "odds".
  baseOdds = odds;
  f.GetRef("keyTrans", keyTrans);
  f.GetRef("flyKey", flyKey);
  f.Get("keySprites", keySprites);
  f.GetRef("keyFx", keyFx);
  if (const nlohmann::json* j = f.Raw("data")) {
    plat::FieldReader r(*j, f.context(), "GameUI.data");
    data.Deserialize(r);
    r.Finish();
  }
  f.GetRef("bottle", bottle);
  ReadRefList(f, "bottlesBtn", bottlesBtn);
  f.Get("unChoose", unChoose);
  f.Get("hasChoose", hasChoose);
  f.GetRef("qteParent", qteParent);
  f.Get("firstAnimName", firstAnimName);
  f.Get("secondAnimName", secondAnimName);
  f.Get("ceateQteCd", ceateQteCd);
}

// Refresh must run before the odds are chosen, since it sets levelNum. With guideChest unset and
// chestLv at 3, for example, levels 1 to 3 get odds of 0 and level 4 gets baseOdds.
void GameUI::OnEnable() {
  AddListeners();
  Refresh();
  Tip();
  if (GameControl* gc = GameControl::Instance()) Show(gc->coinUI.Get(), false);
  // Before the chest is introduced, the early levels never drop a key; later levels of the
  // same run get the screen's own chance back.
  odds = !gameui::ThePlayer().guideChest && levelNum <= Constant::chestLv ? 0.0f : baseOdds;
}

// Joins the message bus once and notes where the flying key and the hint text stand. The screen
// stays registered while it is disabled; OnDestroy is what takes it off the bus.
void GameUI::Start() {
  if (Frame::MessageCenter* bus = Frame::MessageCenter::Instance()) {
    bus->add_handle(this);
    registered_ = true;
  }
  if (plat::Image* key = flyKey.Get()) keyPos = key->transform()->localPosition();
  if (auto* rect = tipText ? dynamic_cast<plat::RectTransform*>(tipText->transform()) : nullptr) {
    textPos = rect->anchoredPosition();
  }
}

// The quick-time routine is stopped before its buttons are recycled, so it cannot add another one
// afterwards.
void GameUI::OnDisable() {
  RemoveListeners();
  CancelPending();
  StopQTE();
  RecycleQTEButtons();
}

void GameUI::OnDestroy() {
  // Only a screen that did join the bus leaves it; Start may have found no bus, or may never have
  // run.
  if (registered_) {
    if (Frame::MessageCenter* bus = Frame::MessageCenter::instance()) bus->remove_handle(this);
    registered_ = false;
  }
  UIBase::OnDestroy();
}

void GameUI::AddListeners() {
  if (plat::Button* b = closeBtn.Get()) b->onClick.AddListener([this] { ClickClose(); });
  if (plat::Button* b = nextBtn.Get()) b->onClick.AddListener([this] { ClickNext(); });
  for (size_t i = 0; i < bottlesBtn.size(); ++i) {
    if (plat::Button* b = bottlesBtn[i].Get()) {
      // The index is captured by value, so each button keeps reporting its own place in bottlesBtn
      // after the loop has moved on.
      b->onClick.AddListener([this, i] { ClickBottle(static_cast<int>(i)); });
    }
  }
}

void GameUI::RemoveListeners() {
  if (plat::Button* b = closeBtn.Get()) b->onClick.RemoveAllListeners();
  if (plat::Button* b = nextBtn.Get()) b->onClick.RemoveAllListeners();
  for (auto& ref : bottlesBtn) {
    if (plat::Button* b = ref.Get()) b->onClick.RemoveAllListeners();
  }
  // The choice buttons get no listeners in AddListeners, but are cleared here too, so that none
  // hooked up elsewhere outlives the screen being shown.
  for (auto& c : chooses) {
    if (plat::Button* b = c.button.Get()) b->onClick.RemoveAllListeners();
  }
}

// The panel has no reference of its own: it is taken to be the parent of the progress bar, and is
// null when the bar or its parent is missing.
plat::GameObject* GameUI::ProgressPanel() const {
  plat::Image* bar = makeProcess.Get();
  plat::Transform* parent = bar ? bar->transform()->parent() : nullptr;
  return parent ? parent->gameObject() : nullptr;
}

// Brings the whole screen back to the start of the player's current level, whatever state the last
// one was left in. The order matters: the level row and levelSteps come first because the icons
// are filtered by them, and the Talk state is set before ClickNext can be called.
void GameUI::Refresh() {
  GameControl* gc = GameControl::Instance();
  createQteNum = 0;
  sprayShown_ = false;
  GameData& gameData = GameData::Instance();
  levelNum = gameData.jsonData.PlayerData.level;
  // Levels count from 1 and rows from 0, so level 1 reads row 0. A level without a row is logged
  // and played as a default Level, so no data of the previous level lingers.
  if (const Level* row = gameui::RowAt(gameData.levels.array, levelNum - 1)) {
    level = *row;
  } else {
    plat::Log::Error("GameUI: no level row for level " + std::to_string(levelNum));
    level = Level{};
  }
  levelSteps = level.stepStates;

  FillOrder();

  Frame::Task::Cancel(nextHideTask_);
  nextHiding_ = false;
  Show(nextBtn.Get(), false);
  Show(make.Get(), false);
  if (plat::Image* bar = makeProcess.Get()) {
    // The tween is killed before the fill is reset; one still running would write its own value
    // over the 0.
    plat::Tweens::Kill(bar);
    bar->SetFillAmount(0.0f);
  }
  // A level left mid-step must not start the next one with its bar on show.
  Show(ProgressPanel(), false);
  Show(shadowImg.Get(), false);
  for (auto& ref : matImgs) {
    Show(ref.Get(), false);
    Show(ChildAt(ref.Get(), 1), false);
  }

  // The bar shows the level's icons in the order the level plays their steps.
  std::vector<std::pair<GameState, plat::RectTransform*>> shown;
  for (auto& ref : steps) {
    plat::RectTransform* icon = ref.Get();
    if (!icon) continue;
    Show(ChildAt(icon, 1), false);
    Show(ChildAt(icon, 2), false);
    GameState state = GameState::None;
    // The icon's object name doubles as its data: it must spell a GameState. An icon whose name
    // does not parse, or whose state the level does not list, is switched off.
    const bool listed = GameStateFromString(icon->gameObject()->name(), state) && InSteps(state);
    icon->gameObject()->SetActive(listed);
    if (listed) shown.emplace_back(state, icon);
  }
  // The order comes from the GameState values, not from positions in levelSteps. Icons with equal
  // states keep their order from steps.
  std::stable_sort(shown.begin(), shown.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Moving each icon to the end in turn leaves them in sorted order: after A, B and C have each
  // been moved last, they stand as A, B, C behind the hidden ones.
  for (const auto& entry : shown) entry.second->SetAsLastSibling();
  startStep = shown.empty() ? nullptr : shown.front().second;
  endStep = shown.empty() ? nullptr : shown.back().second;
  if (plat::Image* line = stepImg.Get()) {
    plat::Tweens::Kill(line);
    line->SetFillAmount(0.0f);
  }

  for (size_t i = 0; i < steps.size(); ++i) {
    auto* check = dynamic_cast<plat::RectTransform*>(ChildAt(steps[i].Get(), 1));
    // The first Refresh records where each check mark rests, before any has flown; later ones put
    // the marks back there. A missing mark still adds a zero entry, so that flyPoses[i] keeps
    // matching steps[i].
    if (!flyPosesTaken_) {
      const plat::Vec2 p = check ? check->anchoredPosition() : plat::Vec2(0.0f);
      flyPoses.emplace_back(p.x, p.y, check ? check->localPosition().z : 0.0f);
    } else if (check && i < flyPoses.size()) {
      // Check-mark tweens are keyed by the game object, whereas bar tweens are keyed by the Image.
      // CancelPending has to use the same keys to find them.
      plat::Tweens::Kill(check->gameObject());
      check->SetAnchoredPosition(plat::Vec2(flyPoses[i].x, flyPoses[i].y));
    }
  }
  flyPosesTaken_ = true;

  hasPerfect = false;
  Frame::Task::Cancel(perfectTask);
  Show(perfectChoose.Get(), false);
  Show(perfectScale.Get(), false);
  Show(badAnim.Get(), false);
  Show(perfectFx.Get(), false);
  Show(closeBtn.Get(), true);
  Show(ObjectOf(previewAnimator.Get()), false);
  if (gc) gc->tempKey = 0;
  UpdateKey();
  keySeq.Kill();
  Show(flyKey.Get(), false);
  Show(keyFx.Get(), false);

  if (gc) gc->SetState(GameState::Talk);

  // Type 1 levels have a fixed order: the perfume comes from the level row, the Talk step is
  // passed at once, and the order panel is hidden without waiting for a delayed hide.
  if (level.Type == 1) {
    LoadPerfumeInfo(level.ClientPerfume);
    ClickNext();
    Frame::Task::Cancel(perfumeHideTask_);
    Show(ObjectOf(perfumeAnimator.Get()), false);
    Show(talk.Get(), false);
  } else {
    Show(ObjectOf(perfumeAnimator.Get()), true);
    // The panel comes in afresh: a fixed order may have sent it out before it was ever shown,
    // and its animator would keep that exit.
    if (plat::Animator* anim = perfumeAnimator.Get()) anim->Play("Enter", -1, 0.0f);
    Show(talk.Get(), true);
  }

  Show(ObjectOf(bottle.Get()), false);
  Show(make.Get(), true);
  // A routine left from an earlier Refresh is stopped first, so two never resize the bar in turn.
  StopCoroutine(adaptRoutine_);
  adaptRoutine_ = StartCoroutine(AdaptProcess());
  createQteNum = 0;
}

// Stretches the bar's holder and the holder's parent to span the first to the last shown icon.
// Positions are read a moment after Refresh has reordered the icons. With anchored positions of
// -200 and 200 on the same height, both get a size delta of 400 by 40.
plat::Routine GameUI::AdaptProcess() {
  co_await plat::WaitSeconds{0.05f};
  plat::RectTransform* first = startStep.Get();
  plat::RectTransform* last = endStep.Get();
  // The first entry of steps serves only to find the holder the icons share, so it may itself be
  // hidden in this level.
  plat::RectTransform* icon = steps.empty() ? nullptr : steps[0].Get();
  if (!first || !last || !icon) co_return;
  const float distance = glm::distance(last->anchoredPosition(), first->anchoredPosition());
  auto* holder = dynamic_cast<plat::RectTransform*>(icon->parent());
  if (!holder) co_return;
  holder->SetSizeDelta(plat::Vec2(distance, 40.0f));
  if (auto* outer = dynamic_cast<plat::RectTransform*>(holder->parent())) {
    outer->SetSizeDelta(plat::Vec2(distance, 40.0f));
  }
}

bool GameUI::InSteps(GameState state) const {
  return std::find(levelSteps.begin(), levelSteps.end(), state) != levelSteps.end();
}

void GameUI::message(const Frame::s_message& msg) {
  const std::string& type = msg.m_type;
  GameControl* gc = GameControl::Instance();
  // Without a GameControl the state reads as None, so messages tied to a step are ignored, while
  // those without a state check still act.
  const GameState state = gc ? gc->State() : GameState::None;
  if (type == Constant::Message_CanSpin) {
    Show(ProgressPanel(), true);
    SwitchPreview(true);
  } else if (type == Constant::Message_OneBroken) {
    if (state == GameState::Broken) OnOneBroken(msg.m_float);
  } else if (type == Constant::Message_MaxMaterial) {
    if (state == GameState::Choose) ClickNext();
  } else if (type == Constant::Message_Choose) {
    if (state == GameState::Choose) OnChoosePerfume(msg);
  } else if (type == Constant::Message_PaletteNext) {
    SwitchNextBtn(true);
  } else if (type == Constant::Message_PalettePeferct) {
    if (msg.m_bool) {
      ShowPerfectAnim(true);
    } else {
      ShowBadAnim();
    }
  } else if (type == Constant::Message_FragranceEmpty) {
    if (state == GameState::Palette) FlashTip(kEmptyBottleTip, kEmptyBottleTipSeconds);
  } else if (type == Constant::Message_LiquidProcess) {
    if (state == GameState::Grind) OnLiquidProcess(msg.m_float);
  } else if (type == Constant::Message_DiluentNext) {
    FlyCheck(2, nullptr);
    ShowNextNow();
  } else if (type == Constant::Message_DiluentPeferct) {
    ShowPerfectAnim(true);
    if (gc) gc->PlayCelebrate();
  } else if (type == Constant::Message_ChooseBottle) {
    if (Shown(shadowImg.Get())) Show(shadowImg.Get(), false);
    SwitchNextBtn(true);
  } else if (type == Constant::Message_BoltEnd) {
    if (state == GameState::Canning) ClickNext();
  } else if (type == Constant::Message_ClickQTE) {
    OnClickQTE(msg.m_site);
  } else if (type == Constant::Message_QTEBadEffect) {
    OnQTEBadEffect(msg.m_site);
  } else if (type == Constant::Message_TrackEnd) {
    ClickDone();
  }
  // "HammerOver", "CarOver", "StrawOver", "QTETrackEnd", "LastQTEButton" and "HideSpinAnim "
  // are known and need nothing here.
}

// Runs fn after the delay, with at most one action waiting per slot: a new call replaces the old
// one. The callback goes through a Ref, so an fn that captures this is skipped once the screen is
// gone. A new slot should also be listed in CancelPending if hiding the screen must stop it.
void GameUI::Later(std::shared_ptr<Frame::Task>& slot, float seconds, std::function<void()> fn) {
  Frame::Task::Cancel(slot);
  plat::Ref<GameUI> self(this);
  slot = Frame::Task::After(seconds, [self, fn = std::move(fn)] {
    if (self) fn();
  });
}

// Cancelling the older task restarts the time: a blink at 0 s repeated at 0.5 s hides the object
// at 1.3 s, not at 0.8 s. The callback holds only the object, not the screen.
void GameUI::Blink(plat::GameObject* obj, std::shared_ptr<Frame::Task>& slot) {
  if (!obj) return;
  obj->SetActive(true);
  plat::Ref<plat::GameObject> target(obj);
  Frame::Task::Cancel(slot);
  slot = Frame::Task::After(kBlinkSeconds, [target] { Show(target.Get(), false); });
}

void GameUI::CancelPending() {
  for (auto* slot : {&pourTask, &previewClose, &shadowImgTask, &disappearTask, &perfectTask,
                     &tipTask_, &nextHideTask_, &perfumeHideTask_, &strawTask_, &bottlingTask_,
                     &bottleHideTask_, &qteStartTask_, &sprayTask_}) {
    Frame::Task::Cancel(*slot);
  }
  // The flag goes with nextHideTask_, which has just been cancelled, so no hide is on its way any
  // more.
  nextHiding_ = false;
  StopCoroutine(adaptRoutine_);
  adaptRoutine_ = {};
  // Flights and bars of an abandoned level end here, so their follow-ups never run.
  if (plat::Image* bar = makeProcess.Get()) plat::Tweens::Kill(bar);
  if (plat::Image* line = stepImg.Get()) plat::Tweens::Kill(line);
  for (auto& ref : steps) {
    if (plat::Transform* check = ChildAt(ref.Get(), 1)) plat::Tweens::Kill(check->gameObject());
  }
  keySeq.Kill();
}

// Stopping first keeps a single routine alive. createQteNum is not reset here, so a restart
// carries on from the buttons already counted.
void GameUI::StartQTE() {
  StopQTE();
  qteRoutine_ = StartCoroutine(CreateQTE());
}

void GameUI::StopQTE() {
  StopCoroutine(qteRoutine_);
  qteRoutine_ = {};
}

bool GameUI::qteRunning() const {
  // The handle stays set after the routine ends by itself, so the scheduler has to be asked as
  // well.
  return qteRoutine_ && engine().scheduler().IsRunning(qteRoutine_);
}

void GameUI::RecycleQTEButtons() {
  plat::Transform* parent = qteParent.Get();
  if (!parent) return;
  // A button left live under a hidden screen would report on the next level.
  std::vector<plat::GameObject*> live;
  for (int i = 0; i < parent->childCount(); ++i) {
    plat::GameObject* child = parent->GetChild(i)->gameObject();
    // activeSelf is the right test because the screen may already be hidden, which makes every
    // child inactive in the hierarchy. Buttons are gathered first and recycled afterwards, since
    // recycling may change the child list being walked.
    if (child->activeSelf() && child->GetComponent<QTEButton>()) live.push_back(child);
  }
  for (plat::GameObject* obj : live) Frame::ObjectPool::Instance()->Recycle(obj);
}

// Spawns one button at once and another every ceateQteCd seconds until createQteNum reaches
// QTECount. At 3 seconds and a count of 3, they come at 0, 3 and 6 s, and the routine ends just
// after 9 s.
plat::Routine GameUI::CreateQTE() {
  while (true) {
    if (createQteNum >= Constant::QTECount) {
      co_await plat::NextFrame{};
      co_return;
    }
    plat::GameObject* obj =
        Frame::ObjectPool::Instance()->Create(Constant::path.Path_QTE, qteParent.Get());
    // Counted even when the pool returns nothing, so the loop still ends. Numbers passed to Init
    // therefore start at 1.
    createQteNum += 1;
    if (obj) {
      // Init comes before activation, so the button has its number by the time it goes live.
      if (QTEButton* button = obj->GetComponent<QTEButton>()) button->Init(createQteNum);
      obj->SetActive(true);
    }
    co_await plat::WaitSeconds{ceateQteCd};
  }
}

// Refits the plate every frame, after the frame's other updates, so changes to the hint's text or
// visibility are followed without the code that makes them knowing about the plate.
void GameUI::LateUpdate() {
  plat::RectTransform* plate = tipPlate.Get();
  plat::Text* text = tipText.Get();
  if (!plate || !text) return;
  const bool shown = text->gameObject()->activeInHierarchy() && !text->text().empty();
  if (plate->gameObject()->activeSelf() != shown) plate->gameObject()->SetActive(shown);
  auto* box = dynamic_cast<plat::RectTransform*>(text->transform());
  plat::Vec2 size;
  // With no measured size the plate keeps its last one; its visibility has already been settled
  // above.
  if (!shown || !box || !text->GetPreferredSize(size)) return;
  // The plate hugs the hint's lines, a margin round them, and never spills past its box.
  const plat::Vec2 margin(kTipPlateMargin * 2.0f, kTipPlateMargin);
  // The limit applies to the text and the margin is added on top. The margin is 56 by 28 in total,
  // so a hint of 300 by 40 in a box of 500 by 100 gets a plate of 356 by 68.
  plate->SetSizeDelta(glm::min(size, box->rect().size()) + margin);
  plat::Vec3 corners[4];
  box->GetWorldCorners(corners);
  // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre of the box, and the
  // plate is centred there.
  plate->SetPosition((corners[0] + corners[2]) * 0.5f);
}
