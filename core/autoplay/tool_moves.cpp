// The built-in player's hands-on tools: the hammer steered over the pieces, the rod pushed
// round the bowl and the straw's water, drop by drop.
#include <algorithm>
#include <cmath>

#include "core/autoplay/auto_player.h"
#include "core/autoplay/autoplay_support.h"
#include "core/game_control.h"
#include "platform/fracture/fracture.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "tools/hammer.h"

using autoplay::LevelScreen;
using autoplay::Now;
using autoplay::ObjectOf;

namespace {

// Grinding: the finger draws circles of this radius (screen heights) and period.
constexpr float kCircleRadius = 0.09f;
constexpr float kCirclePeriod = 1.1f;
// Breaking: pointer pixels per frame at most, and how long one piece is aimed at.
constexpr float kHammerStep = 22.0f;
constexpr double kAimSeconds = 0.7;
constexpr float kAimGain = 0.35f;
// Water: a drop needs this long to fall and be judged.
constexpr double kDropLands = 1.3;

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
