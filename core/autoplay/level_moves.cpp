// The built-in player's level screen and its picking steps: the order, the palette, the
// drawer, the bottles and the spray, each played as a person plays them: by looking at the
// screen and moving the finger.
#include <algorithm>
#include <cmath>

#include "core/autoplay/auto_player.h"
#include "core/autoplay/autoplay_support.h"
#include "core/game_control.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/view/mesh_renderer.h"
#include "tools/bottle_control.h"
#include "tools/counter.h"
#include "tools/fragrance_control.h"
#include "tools/liquid_volume.h"
#include "tools/tray.h"
#include "ui/qte_button.h"

using autoplay::LevelScreen;
using autoplay::Now;
using autoplay::ObjectOf;
using autoplay::SpriteName;

namespace {

// A scale mark has been reached once it starts to blink away.
constexpr float kMarkReachedAlpha = 0.999f;
// A held bottle whose stream has stopped for this long has run dry for now.
constexpr double kDryAfter = 0.35;
// How long a step waits for the Next button to bring the step to its end.
constexpr double kNextSettle = 1.5;
// A quick-time button lives four seconds; a late player may wait past that.
constexpr float kQteLateMin = 2.5f;
constexpr float kQteLateMax = 6.0f;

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
