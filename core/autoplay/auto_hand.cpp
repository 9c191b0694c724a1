#include "core/autoplay/auto_hand.h"

#include "core/autoplay/screen_view.h"
#include "platform/core/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace {

// The hand picture in canvas units, and its fingertip as a fraction of it (the sprite's own).
const plat::Vec2 kHandSize(88.0f, 110.0f);
const plat::Vec2 kFingertip(0.425f, 0.95f);
// A pressed finger looks pushed in a little.
constexpr float kPressedScale = 0.86f;
const plat::Color kPressedTint{0.86f, 0.86f, 0.92f, 1.0f};
const plat::Color kUpTint{1.0f, 1.0f, 1.0f, 0.92f};

}  // namespace

AutoHand::AutoHand(plat::Engine& engine, bool drawn) : engine_(engine), drawn_(drawn) {
  position_ = engine.screenSize() * 0.5f;
}

AutoHand::~AutoHand() {
  if (plat::RectTransform* rt = picture_.Get(); rt && plat::Engine::CurrentOrNull()) {
    rt->gameObject()->scene().Destroy(rt->root()->gameObject());
  }
}

void AutoHand::Press(plat::Vec2 screen) {
  position_ = screen;
  down_ = true;
  engine_.input().QueuePress(screen);
}

void AutoHand::MoveTo(plat::Vec2 screen) {
  position_ = screen;
  engine_.input().QueueMove(screen);
}

void AutoHand::Release() {
  down_ = false;
  engine_.input().QueueRelease(position_);
}

void AutoHand::MakeDrawing() {
  plat::Scene& scene = engine_.scene();
  // Names that start with "__" are the engine's own and stay out of scene dumps.
  plat::RectTransform* root = plat::CreateUiObject(scene, ScreenView::kOwnCanvas, nullptr);
  root->gameObject()->AddComponent<plat::Canvas>()->SetSortOrder(kSortOrder);
  plat::RectTransform* rt = plat::CreateUiObject(scene, "Hand", root);
  rt->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  rt->SetPivot(kFingertip);
  rt->SetSizeDelta(kHandSize);
  auto* image = rt->gameObject()->AddComponent<plat::Image>();
  image->SetSprite("Sprites/UI/Hand");
  // The picture must never take the touches it shows.
  image->raycastTarget = false;
  picture_ = rt;
}

void AutoHand::Draw() {
  if (!drawn_) return;
  if (!picture_) MakeDrawing();
  plat::RectTransform* rt = picture_.Get();
  if (!rt) return;
  const auto* canvas = rt->root()->gameObject()->GetComponent<plat::Canvas>();
  if (!canvas) return;
  rt->SetAnchoredPosition(canvas->ScreenToCanvas(position_));
  rt->SetLocalScale(plat::Vec3(down_ ? kPressedScale : 1.0f));
  if (auto* image = rt->gameObject()->GetComponent<plat::Image>()) {
    image->SetColor(down_ ? kPressedTint : kUpTint);
  }
}
