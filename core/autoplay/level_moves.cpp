// The built-in player's hands-on steps of a level, each played as a person plays it: by looking
// at the screen and moving the finger.
#include <algorithm>
#include <cmath>

#include "core/autoplay/auto_player.h"
#include "core/game_control.h"
#include "platform/core/engine.h"
#include "platform/fracture/fracture.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/view/mesh_renderer.h"
#include "tools/bottle_control.h"
#include "tools/counter.h"
#include "tools/fragrance_control.h"
#include "tools/hammer.h"
#include "tools/liquid_volume.h"
#include "tools/tray.h"
#include "ui/game_ui.h"
#include "ui/qte_button.h"
#include "ui/ui_manager.h"

namespace {

// A scale mark has been reached once it starts to blink away.
constexpr float kMarkReachedAlpha = 0.999f;
// A held bottle whose stream has stopped for this long has run dry for now.
constexpr double kDryAfter = 0.35;
// How long a step waits for the Next button to bring the step to its end.
constexpr double kNextSettle = 1.5;
// Grinding: the finger draws circles of this radius (screen heights) and period.
constexpr float kCircleRadius = 0.09f;
constexpr float kCirclePeriod = 1.1f;
// Breaking: pointer pixels per frame at most, and how long one piece is aimed at.
constexpr float kHammerStep = 22.0f;
constexpr double kAimSeconds = 0.7;
constexpr float kAimGain = 0.35f;
// Water: a drop needs this long to fall and be judged.
constexpr double kDropLands = 1.3;
// A held gesture is pictured this long into the hold.
constexpr double kShotAfter = 0.8;
// A quick-time button lives four seconds; a late player may wait past that.
constexpr float kQteLateMin = 2.5f;
constexpr float kQteLateMax = 6.0f;

plat::Ref<plat::GameObject> ObjectOf(const plat::Component* c) {
  return plat::Ref<plat::GameObject>(c ? c->gameObject() : nullptr);
}

double Now(plat::Engine& engine) { return engine.time().time; }

GameUI* LevelScreen() { return dynamic_cast<GameUI*>(UIManager::Instance()->Find("GameUI")); }

std::string SpriteName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

const plat::Image* FirstImage(const plat::GameObject* o) {
  return o ? o->GetComponentInChildren<plat::Image>(true) : nullptr;
}

// The look of a scene object: the shapes and colours of everything it draws, in order.
bool LooksAlike(const plat::GameObject* a, const plat::GameObject* b) {
  if (!a || !b) return false;
  const auto ma = a->GetComponentsInChildren<plat::MeshRenderer>(true);
  const auto mb = b->GetComponentsInChildren<plat::MeshRenderer>(true);
  if (ma.empty() || ma.size() != mb.size()) return false;
  for (size_t i = 0; i < ma.size(); ++i) {
    if (!(ma[i]->shape == mb[i]->shape)) return false;
    // What a bottle holds is no part of its look: only the glass and the cap count.
    const bool liquid = ma[i]->gameObject()->GetComponent<LiquidVolume>() != nullptr;
    if (!liquid && ma[i]->material.baseColor != mb[i]->material.baseColor) return false;
  }
  return true;
}

// A bottle at rest in its slot, upright.
bool AtHome(const plat::Transform* bottle) {
  return bottle && glm::length(bottle->localPosition()) < 1e-3f &&
         std::abs(bottle->localEulerAngles().z) < 0.5f;
}

}  // namespace

std::optional<plat::Vec2> AutoPlayer::BowlOnScreen(GameControl* gc) const {
  plat::Transform* mortar = gc ? gc->yanmobo.Get() : nullptr;
  if (!mortar) return std::nullopt;
  // The liquid's surface marks the middle of the bowl.
  if (const plat::Transform* liquid = mortar->Find("Liquid")) {
    return view_.Project(liquid->position());
  }
  return view_.SceneCentre(mortar->gameObject());
}

void AutoPlayer::ReadRecipeCard() {
  GameUI* ui = LevelScreen();
  plat::Image* perfume = ui ? ui->previewImg.Get() : nullptr;
  if (perfume && ScreenView::Shown(perfume->gameObject())) {
    chosenPerfume_ = SpriteName(perfume->sprite());
  }
}

plat::Routine AutoPlayer::PlayLevelScreen() {
  while (!ScreenOnTop("GameUI")) co_await plat::NextFrame{};
  while (TopScreen() == "GameUI") {
    ReadRecipeCard();
    switch (LevelStep()) {
      case GameState::Talk:
        co_await PlayTalk();
        break;
      case GameState::Palette:
        co_await PlayPalette();
        break;
      case GameState::Choose:
        co_await PlayChoose();
        break;
      case GameState::Broken:
        co_await PlayBroken();
        break;
      case GameState::Grind:
        co_await PlayGrind();
        break;
      case GameState::Liquid:
        co_await PlayLiquid();
        break;
      case GameState::Bottle1:
        co_await PlayBottle1();
        break;
      case GameState::Bottle2:
        co_await PlayBottle2();
        break;
      case GameState::QTE:
        co_await PlayQte();
        break;
      default:
        co_await plat::NextFrame{};
        break;
    }
  }
}

plat::Routine AutoPlayer::WaitStepEnd(GameState step) {
  while (LevelStep() == step && TopScreen() == "GameUI") co_await plat::NextFrame{};
}

plat::Routine AutoPlayer::TapNextUntilStepEnds(GameState step) {
  GameUI* ui = LevelScreen();
  while (ui && LevelStep() == step && TopScreen() == "GameUI") {
    bool tapped = false;
    co_await TapUi(ObjectOf(ui->nextBtn.Get()), &tapped);
    if (!tapped) continue;
    const double at = Now(engine_);
    while (LevelStep() == step && Now(engine_) - at < kNextSettle) co_await plat::NextFrame{};
  }
}

// --- The order ---------------------------------------------------------------------------------

plat::Routine AutoPlayer::PlayTalk() {
  GameUI* ui = LevelScreen();
  if (!ui) co_return;
  co_await WaitCameraStill();
  // The order bubble shows the perfume; the cards show what the shop offers.
  const std::string wanted = ui->clientPerfume ? ui->clientPerfume->sprite() : std::string();
  std::vector<int> cards, others;
  int right = -1;
  for (size_t i = 0; i < ui->chooses.size(); ++i) {
    const ChoosePerfume& c = ui->chooses[i];
    if (!ScreenView::Shown(ObjectOf(c.button.Get()).Get())) continue;
    cards.push_back(static_cast<int>(i));
    if (c.icon && c.icon->sprite() == wanted) {
      right = static_cast<int>(i);
    } else {
      others.push_back(static_cast<int>(i));
    }
  }
  if (cards.empty()) {
    co_await WaitStepEnd(GameState::Talk);
    co_return;
  }
  std::vector<int> picks;
  if (!others.empty() && (right < 0 || habits_.PicksWrongPerfume())) {
    picks.push_back(
        others[static_cast<size_t>(habits_.Between(0, static_cast<int>(others.size()) - 1))]);
  }
  if (right >= 0) picks.push_back(right);
  for (int index : picks) {
    if (LevelStep() != GameState::Talk) break;
    const ChoosePerfume& c = ui->chooses[static_cast<size_t>(index)];
    bool tapped = false;
    co_await TapUi(ObjectOf(c.button.Get()), &tapped);
    if (!tapped) continue;
    chosenPerfume_ = c.icon ? SpriteName(c.icon->sprite()) : std::string();
    co_await Think();
    // A special order takes any perfume: the Next button says the choice stands.
    if (ScreenView::Shown(ObjectOf(ui->nextBtn.Get()).Get())) break;
  }
  co_await TapNextUntilStepEnds(GameState::Talk);
}

// --- The palette -------------------------------------------------------------------------------

plat::Routine AutoPlayer::PlayPalette() {
  GameControl* gc = GameControl::instance();
  if (!gc) co_return;
  co_await WaitCameraStill();
  plat::Transform* marksHolder = gc->RawMaterialPoss.Get();
  plat::Transform* slots = gc->FragranceBottles.Get();
  plat::Transform* labels = slots ? slots->Find("Canvas") : nullptr;
  // The marks from the bottom of the scale up, each with the bottle whose label shows its icon.
  struct Dose {
    plat::Ref<plat::GameObject> mark, bottle;
    float height;
  };
  std::vector<Dose> doses;
  for (int i = 0; marksHolder && i < marksHolder->childCount(); ++i) {
    plat::GameObject* mark = marksHolder->GetChild(i)->gameObject();
    const plat::Image* icon = FirstImage(mark);
    if (!ScreenView::Shown(mark) || !icon) continue;
    plat::GameObject* bottle = nullptr;
    for (int k = 0; labels && k < labels->childCount(); ++k) {
      plat::GameObject* label = labels->GetChild(k)->gameObject();
      const plat::Transform* image = label->transform()->Find("Image");
      const plat::Image* picture =
          image ? image->gameObject()->GetComponent<plat::Image>() : nullptr;
      if (!ScreenView::Shown(label) || !picture || picture->sprite() != icon->sprite()) continue;
      plat::Transform* slot = slots->Find("Pos_" + std::to_string(k));
      if (slot && slot->childCount() > 0) bottle = slot->GetChild(0)->gameObject();
      break;
    }
    const auto at = view_.Project(mark->transform()->position());
    doses.push_back({mark, bottle, at ? at->y : mark->transform()->position().y});
  }
  std::stable_sort(doses.begin(), doses.end(),
                   [](const Dose& a, const Dose& b) { return a.height < b.height; });
  for (const Dose& d : doses) {
    Note("mark " + (d.mark ? d.mark->Path() : "?") + " wants " +
         (d.bottle ? d.bottle->Path() : "none"));
  }
  std::vector<plat::Ref<plat::GameObject>> bottles;
  for (int k = 0; slots && k < slots->childCount(); ++k) {
    plat::Transform* slot = slots->GetChild(k);
    if (slot->childCount() > 0 &&
        slot->GetChild(0)->gameObject()->GetComponent<FragranceControl>()) {
      bottles.emplace_back(slot->GetChild(0)->gameObject());
    }
  }
  for (size_t i = 0; i < doses.size() && LevelStep() == GameState::Palette; ++i) {
    plat::Ref<plat::GameObject> bottle = doses[i].bottle;
    // A new player now and then takes the bottle beside the right one.
    std::vector<plat::Ref<plat::GameObject>> others;
    for (const auto& b : bottles) {
      if (b != bottle) others.push_back(b);
    }
    if (!others.empty() && (!bottle || habits_.PicksWrongFragrance())) {
      bottle = others[static_cast<size_t>(habits_.Between(0, static_cast<int>(others.size()) - 1))];
    }
    if (!bottle) continue;
    co_await PourUntilMark(bottle, doses[i].mark, i + 1 == doses.size());
  }
  co_await TapNextUntilStepEnds(GameState::Palette);
}

plat::Routine AutoPlayer::PourUntilMark(plat::Ref<plat::GameObject> bottle,
                                        plat::Ref<plat::GameObject> mark, bool last) {
  co_await HoldBottle(bottle, mark, 0.0f);
  // A new player tips a little more in after the mark.
  if (!last && habits_.PoursPastMark()) {
    co_await HoldBottle(bottle, plat::Ref<plat::GameObject>(), habits_.Uniform(1.0f, 1.8f));
  }
}

plat::Routine AutoPlayer::HoldBottle(plat::Ref<plat::GameObject> bottle,
                                     plat::Ref<plat::GameObject> mark, float seconds) {
  // A mark is reached once it starts to blink away; without a mark the hold lasts `seconds`.
  auto reached = [&mark] {
    const plat::Image* icon = FirstImage(mark.Get());
    return !icon || !ScreenView::Shown(mark.Get()) || icon->color().a < kMarkReachedAlpha;
  };
  auto stream = [&bottle]() -> const plat::GameObject* {
    const auto* fc = bottle ? bottle->GetComponent<FragranceControl>() : nullptr;
    const plat::Transform* s = fc ? fc->Liquid.Get() : nullptr;
    return s ? s->gameObject() : nullptr;
  };
  const bool timed = !mark;
  double poured = 0.0;
  auto done = [&] { return timed ? poured >= seconds : reached(); };
  while (bottle && !done() && LevelStep() == GameState::Palette) {
    // A bottle on its way back to its slot cannot be picked up yet.
    while (bottle && !AtHome(bottle->transform())) co_await plat::NextFrame{};
    co_await WaitCameraStill();
    co_await Think();
    std::optional<plat::Vec2> at = view_.SceneTapPoint(bottle.Get());
    if (!at) {
      Note("cannot reach " + bottle->Path());
      co_await plat::NextFrame{};
      continue;
    }
    co_await Glide(*at, 0.1f + glm::length(*at - hand_.position()) / 1800.0f);
    Note("hold " + bottle->Path());
    hand_.Press(*at);
    co_await plat::NextFrame{};
    const double heldSince = Now(engine_);
    double dryFrom = -1.0;
    while (!done() && LevelStep() == GameState::Palette) {
      if (Now(engine_) - heldSince > kShotAfter) Shot();
      const plat::GameObject* s = stream();
      const bool pouring = s && s->activeInHierarchy();
      if (pouring) poured += engine_.time().deltaTime;
      if (pouring || Now(engine_) - heldSince < 1.0) {
        dryFrom = -1.0;
      } else if (dryFrom < 0.0) {
        dryFrom = Now(engine_);
      } else if (Now(engine_) - dryFrom > kDryAfter) {
        Note("the bottle has run dry");
        break;  // put it back and pick it up again
      }
      co_await plat::NextFrame{};
    }
    // The finger lifts as soon as the eye sees the mark go.
    if (done()) co_await plat::WaitSeconds{habits_.Uniform(0.05f, 0.15f)};
    hand_.Release();
    co_await plat::NextFrame{};
  }
}

// --- The drawer --------------------------------------------------------------------------------

plat::Routine AutoPlayer::PlayChoose() {
  GameUI* ui = LevelScreen();
  Counter* counter = Counter::Instance();
  if (!ui || !counter) co_return;
  co_await WaitCameraStill();
  // The recipe card leaves while the step icon flies and comes back; it is read once it has
  // stayed on screen for a moment.
  {
    const double since = Now(engine_);
    double shownSince = -1.0;
    while (LevelStep() == GameState::Choose && Now(engine_) - since < 4.0) {
      const bool shown = ui->previewImg && ScreenView::Shown(ui->previewImg->gameObject());
      if (!shown) {
        shownSince = -1.0;
      } else if (shownSince < 0.0) {
        shownSince = Now(engine_);
      } else if (Now(engine_) - shownSince > 0.5) {
        break;
      }
      co_await plat::NextFrame{};
    }
  }
  co_await Think();
  // The recipe card's icons against the materials lying in the drawer.
  std::vector<std::string> recipe;
  for (const auto& ref : ui->matImgs) {
    const plat::Image* img = ref.Get();
    if (!img || !ScreenView::Shown(img->gameObject())) continue;
    const plat::Transform* t = img->transform();
    const auto* icon =
        t->childCount() > 0 ? t->GetChild(0)->gameObject()->GetComponent<plat::Image>() : nullptr;
    if (icon) recipe.push_back(SpriteName(icon->sprite()));
  }
  std::vector<plat::Ref<plat::GameObject>> needed, unneeded;
  plat::GameObject* drawer = counter->drawer.Get();
  for (int k = 1; drawer && k <= 6; ++k) {
    plat::Transform* slot = drawer->transform()->Find(std::to_string(k));
    if (!slot || slot->childCount() == 0) continue;
    plat::GameObject* material = slot->GetChild(0)->gameObject();
    const bool wanted = std::any_of(recipe.begin(), recipe.end(), [&](const std::string& r) {
      return !r.empty() && material->name().find(r) != std::string::npos;
    });
    (wanted ? needed : unneeded).emplace_back(material);
  }
  std::string names;
  for (const auto& m : needed) names += " " + m->name();
  for (const auto& r : recipe) names += " [" + r + "]";
  Note("recipe needs" + names + " of " + std::to_string(needed.size() + unneeded.size()));
  std::vector<plat::Ref<plat::GameObject>> picks = needed;
  // A wrong pick is one of the materials in plain sight.
  std::erase_if(unneeded, [this](const plat::Ref<plat::GameObject>& m) {
    return !view_.SceneTapPoint(m.Get());
  });
  if (!unneeded.empty() && habits_.PicksWrongMaterial()) {
    const auto wrong =
        unneeded[static_cast<size_t>(habits_.Between(0, static_cast<int>(unneeded.size()) - 1))];
    picks.insert(picks.begin() + habits_.Between(0, static_cast<int>(picks.size())), wrong);
  }
  for (const auto& material : picks) {
    if (LevelStep() != GameState::Choose) break;
    // A tap that did not send it flying is tried again.
    for (int attempt = 0; attempt < 3 && material; ++attempt) {
      const plat::Vec3 before = material->transform()->position();
      bool tapped = false;
      co_await TapScene(material, &tapped);
      co_await plat::WaitSeconds{0.3f};
      if (!material || glm::length(material->transform()->position() - before) > 0.01f) break;
    }
  }
  co_await TapNextUntilStepEnds(GameState::Choose);
}

// --- The hammer --------------------------------------------------------------------------------

plat::Routine AutoPlayer::PlayBroken() {
  Hammer* hammer = Hammer::Instance();
  if (!hammer) co_return;
  plat::Ref<plat::GameObject> head = ObjectOf(hammer->collider.Get());
  if (!head) head = ObjectOf(hammer);
  co_await WaitCameraStill();
  // The hammer comes in; the player waits until it has stopped.
  {
    plat::Vec3 last = hammer->transform()->position();
    double stillSince = Now(engine_);
    while (LevelStep() == GameState::Broken && Now(engine_) - stillSince < 0.3) {
      co_await plat::NextFrame{};
      const plat::Vec3 p = hammer->transform()->position();
      if (glm::length(p - last) > 1e-4f) stillSince = Now(engine_);
      last = p;
    }
  }
  co_await Think();
  const plat::Vec2 size = view_.screenSize();
  const plat::Vec2 middle = size * 0.5f;
  // Where the head shows over a piece: its own place brought to the piece's height, so the
  // swing does not shake the aim.
  auto headOver = [&](const plat::Vec3& piece) -> std::optional<plat::Vec2> {
    if (!head) return std::nullopt;
    const plat::Vec3 h = head->transform()->position();
    return view_.Project(plat::Vec3(h.x, piece.y, h.z));
  };
  // The biggest piece on show that has not already been aimed at for a while.
  std::vector<plat::Ref<plat::GameObject>> given;
  auto pickPiece = [&]() -> plat::Ref<plat::GameObject> {
    plat::GameObject* best = nullptr;
    float bestSize = 0.0f;
    for (plat::Fracture* f : engine_.scene().FindObjectsOfType<plat::Fracture>()) {
      plat::GameObject* o = f->gameObject();
      if (!ScreenView::Shown(o) || f->boundsSize() < Hammer::kMinStrikeSize) continue;
      if (std::find(given.begin(), given.end(), plat::Ref<plat::GameObject>(o)) != given.end()) {
        continue;
      }
      if (!view_.Project(o->transform()->position())) continue;
      if (f->boundsSize() > bestSize) {
        bestSize = f->boundsSize();
        best = o;
      }
    }
    return plat::Ref<plat::GameObject>(best);
  };

  plat::Vec2 finger = middle;
  while (view_.UnderUi(finger) && finger.y > size.y * 0.2f) finger.y -= size.y * 0.05f;
  // How the head answers the finger, learnt by a small wiggle at the start.
  glm::mat2 reply(1.0f);
  bool learnt = false;
  double aimedSince = Now(engine_);
  plat::Ref<plat::GameObject> target = pickPiece();
  co_await Glide(finger, 0.2f);
  Note("hammer down");
  hand_.Press(finger);
  co_await plat::NextFrame{};
  const double swingSince = Now(engine_);
  while (LevelStep() == GameState::Broken && TopScreen() == "GameUI") {
    if (Now(engine_) - swingSince > kShotAfter) Shot();
    if (!learnt) {
      const plat::Vec3 ref =
          target ? target->transform()->position() : head->transform()->position();
      glm::vec2 columns[2];
      for (int axis = 0; axis < 2; ++axis) {
        const std::optional<plat::Vec2> before = headOver(ref);
        plat::Vec2 push(0.0f);
        push[axis] = 40.0f;
        co_await Glide(finger + push, 0.15f);
        co_await plat::WaitSeconds{0.2f};
        const std::optional<plat::Vec2> after = headOver(ref);
        finger += push;
        columns[axis] = before && after ? (*after - *before) / 40.0f : plat::Vec2(0.0f);
      }
      reply = glm::mat2(columns[0], columns[1]);
      learnt = true;
      if (std::abs(glm::determinant(reply)) < 1e-3f) reply = glm::mat2(1.0f);
      continue;
    }
    if (!target || Now(engine_) - aimedSince > kAimSeconds * (habits_.perfect() ? 1.0 : 1.6)) {
      if (target) given.push_back(target);
      if (given.size() > 12) given.erase(given.begin());
      target = pickPiece();
      if (!target) {
        given.clear();
        target = pickPiece();
      }
      aimedSince = Now(engine_);
    }
    plat::Vec2 move(0.0f);
    if (target) {
      const plat::Vec3 piece = target->transform()->position();
      const std::optional<plat::Vec2> want = view_.Project(piece);
      const std::optional<plat::Vec2> have = headOver(piece);
      if (want && have) {
        plat::Vec2 error = *want - *have;
        // A new player's aim wanders.
        if (!habits_.perfect())
          error += plat::Vec2(habits_.Uniform(-30.0f, 30.0f), habits_.Uniform(-30.0f, 30.0f));
        move = glm::inverse(reply) * error * kAimGain;
        const float len = glm::length(move);
        if (len > kHammerStep) move *= kHammerStep / len;
      }
    }
    plat::Vec2 next = finger + move;
    if (!view_.OnScreen(next, 12.0f)) {
      // At the edge the finger lifts and comes down again in the middle.
      hand_.Release();
      co_await plat::NextFrame{};
      finger = middle;
      co_await Glide(finger, 0.15f);
      hand_.Press(finger);
      co_await plat::NextFrame{};
      continue;
    }
    finger = next;
    hand_.MoveTo(finger);
    co_await plat::NextFrame{};
  }
  if (hand_.down()) {
    hand_.Release();
    co_await plat::NextFrame{};
  }
}

// --- The rod -----------------------------------------------------------------------------------

plat::Routine AutoPlayer::PlayGrind() {
  GameControl* gc = GameControl::instance();
  GameUI* ui = LevelScreen();
  if (!gc || !ui) co_return;
  // The pieces tip into the mortar first; the rod shows when they have settled.
  while (LevelStep() == GameState::Grind && !ScreenView::Shown(gc->GrindingRod.Get())) {
    co_await plat::NextFrame{};
  }
  co_await WaitCameraStill();
  co_await Think();
  const plat::Vec2 size = view_.screenSize();
  const float radius = kCircleRadius * size.y;
  plat::Vec2 centre = size * 0.5f;
  if (auto p = BowlOnScreen(gc)) centre = *p;
  centre = glm::clamp(centre, plat::Vec2(radius + 16.0f), size - plat::Vec2(radius + 16.0f));
  float angle = 0.0f;
  auto onCircle = [&](float a) { return centre + radius * plat::Vec2(std::cos(a), std::sin(a)); };
  co_await Glide(onCircle(angle), 0.2f);
  Note("rod round the bowl");
  hand_.Press(onCircle(angle));
  co_await plat::NextFrame{};
  const double grindSince = Now(engine_);
  float period = kCirclePeriod;
  double pauseUntil = 0.0;
  while (LevelStep() == GameState::Grind && TopScreen() == "GameUI" &&
         !view_.UiTapPoint(ui->nextBtn.Get())) {
    const double now = Now(engine_);
    if (!habits_.perfect()) {
      // A new player's circles change pace and stop now and then.
      if (now < pauseUntil) {
        co_await plat::NextFrame{};
        continue;
      }
      if (habits_.Chance(0.01f)) pauseUntil = now + habits_.Uniform(0.3f, 1.0f);
      if (habits_.Chance(0.02f)) period = habits_.Uniform(0.9f, 2.2f);
    }
    if (now - grindSince > kShotAfter) Shot();
    angle += 2.0f * 3.14159265f * static_cast<float>(engine_.time().deltaTime) / period;
    hand_.MoveTo(onCircle(angle));
    co_await plat::NextFrame{};
  }
  hand_.Release();
  co_await plat::NextFrame{};
  co_await TapNextUntilStepEnds(GameState::Grind);
}

// --- The water ---------------------------------------------------------------------------------

plat::Routine AutoPlayer::PlayLiquid() {
  GameControl* gc = GameControl::instance();
  GameUI* ui = LevelScreen();
  if (!gc || !ui) co_return;
  // The straw comes in first.
  while (LevelStep() == GameState::Liquid && !ScreenView::Shown(gc->Straw.Get())) {
    co_await plat::NextFrame{};
  }
  {
    plat::Vec3 last = gc->Straw->transform()->position();
    double stillSince = Now(engine_);
    while (LevelStep() == GameState::Liquid && Now(engine_) - stillSince < 0.6) {
      co_await plat::NextFrame{};
      if (!gc->Straw) break;
      const plat::Vec3 p = gc->Straw->transform()->position();
      if (glm::length(p - last) > 1e-4f) stillSince = Now(engine_);
      last = p;
    }
  }
  co_await WaitCameraStill();
  co_await Think();
  const plat::Vec2 size = view_.screenSize();
  plat::Vec2 at = size * 0.5f;
  if (auto p = BowlOnScreen(gc)) at = *p;
  at = glm::clamp(at, plat::Vec2(16.0f), size - plat::Vec2(16.0f));
  while (view_.UnderUi(at) && at.y > size.y * 0.2f) at.y -= size.y * 0.05f;
  auto nextShown = [&] { return view_.UiTapPoint(ui->nextBtn.Get()).has_value(); };
  auto perfectShown = [&] { return ScreenView::Shown(ui->perfectChoose.Get()); };
  if (habits_.AddsTooMuchWater()) {
    // A long hold lets drop after drop fall.
    co_await Glide(at, 0.2f);
    Note("a long hold on the straw");
    hand_.Press(at);
    co_await plat::WaitSeconds{static_cast<float>(kShotAfter)};
    Shot();
    co_await plat::WaitSeconds{habits_.Uniform(2.5f, 4.5f)};
    hand_.Release();
    co_await plat::NextFrame{};
  } else {
    // One drop a tap, each watched before the next; enough once the customer is delighted,
    // or, for a new player, once the Next button shows.
    bool enough = false;
    int pastNext = 0;
    while (!enough && LevelStep() == GameState::Liquid) {
      co_await Tap(at);
      const double dropped = Now(engine_);
      while (Now(engine_) - dropped < kDropLands && !perfectShown()) co_await plat::NextFrame{};
      co_await Think();
      if (nextShown()) ++pastNext;
      enough = perfectShown() || (!habits_.perfect() && nextShown()) || pastNext > 3;
    }
  }
  co_await TapNextUntilStepEnds(GameState::Liquid);
}

// --- Bottling ----------------------------------------------------------------------------------

plat::Routine AutoPlayer::PlayBottle1() {
  GameUI* ui = LevelScreen();
  GameControl* gc = GameControl::instance();
  if (!ui || !gc) co_return;
  co_await WaitCameraStill();
  co_await plat::WaitSeconds{0.4f};
  // The perfume being made, as the recipe card last showed it; its bottle stands on the tray.
  ReadRecipeCard();
  const plat::GameObject* look = nullptr;
  for (const auto& t : gc->Bottles) {
    if (t && t->gameObject()->name() == chosenPerfume_) look = t->gameObject();
  }
  std::vector<plat::Ref<plat::GameObject>> right, wrong;
  if (Tray* tray = Tray::Instance()) {
    for (const auto& pose : tray->poses) {
      if (!pose || pose->childCount() == 0) continue;
      plat::GameObject* bottle = pose->GetChild(0)->gameObject();
      if (!bottle->GetComponent<BottleControl>() || !view_.SceneTapPoint(bottle)) continue;
      (LooksAlike(bottle, look) ? right : wrong).emplace_back(bottle);
    }
  }
  if (!right.empty() || !wrong.empty()) {
    const bool miss = !wrong.empty() && (right.empty() || habits_.PicksWrongBottle());
    const auto& pool = miss ? wrong : right;
    const auto bottle =
        pool[static_cast<size_t>(habits_.Between(0, static_cast<int>(pool.size()) - 1))];
    co_await TapScene(bottle);
  }
  // The bodies, where the level offers them.
  std::vector<plat::Ref<plat::GameObject>> bodies;
  for (const auto& b : ui->bottlesBtn) {
    if (b && view_.UiTapPoint(b.Get())) bodies.push_back(ObjectOf(b.Get()));
  }
  if (!bodies.empty()) {
    co_await TapUi(
        bodies[static_cast<size_t>(habits_.Between(0, static_cast<int>(bodies.size()) - 1))]);
  }
  co_await TapNextUntilStepEnds(GameState::Bottle1);
}

plat::Routine AutoPlayer::PlayBottle2() {
  GameUI* ui = LevelScreen();
  if (!ui) co_return;
  co_await WaitCameraStill();
  // The caps come in with the panel's entry.
  std::vector<plat::Ref<plat::GameObject>> caps;
  const double since = Now(engine_);
  while (caps.empty() && LevelStep() == GameState::Bottle2 && Now(engine_) - since < 3.0) {
    for (const auto& b : ui->bottlesBtn) {
      if (b && view_.UiTapPoint(b.Get())) caps.push_back(ObjectOf(b.Get()));
    }
    if (caps.empty()) co_await plat::NextFrame{};
  }
  if (!caps.empty()) {
    co_await TapUi(
        caps[static_cast<size_t>(habits_.Between(0, static_cast<int>(caps.size()) - 1))]);
  }
  co_await TapNextUntilStepEnds(GameState::Bottle2);
}

// --- The spray ---------------------------------------------------------------------------------

plat::Routine AutoPlayer::PlayQte() {
  GameUI* ui = LevelScreen();
  if (!ui) co_return;
  // Buttons the player has seen and means to let pass (a late or missed tap).
  struct Late {
    plat::Ref<plat::GameObject> button;
    double tapAt;
  };
  std::vector<Late> late;
  while (LevelStep() == GameState::QTE && TopScreen() == "GameUI") {
    std::erase_if(late, [](const Late& l) { return !ScreenView::Shown(l.button.Get()); });
    plat::Ref<plat::GameObject> button;
    plat::Transform* parent = ui->qteParent.Get();
    for (int i = 0; parent && i < parent->childCount(); ++i) {
      plat::GameObject* o = parent->GetChild(i)->gameObject();
      if (!o->GetComponent<QTEButton>() || !view_.UiTapPoint(o)) continue;
      auto seen = std::find_if(late.begin(), late.end(),
                               [o](const Late& l) { return l.button.Get() == o; });
      if (seen != late.end()) {
        if (Now(engine_) < seen->tapAt) continue;
        late.erase(seen);
      } else if (habits_.TapsQteLate()) {
        late.push_back({plat::Ref<plat::GameObject>(o),
                        Now(engine_) + habits_.Uniform(kQteLateMin, kQteLateMax)});
        continue;
      }
      button = plat::Ref<plat::GameObject>(o);
      break;
    }
    if (!button) {
      co_await plat::NextFrame{};
      continue;
    }
    co_await TapUi(button);
  }
}
