#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace Frame {
class UGUISpriteAnimation;
}
namespace plat {
class Button;
class GameObject;
class RectTransform;
}  // namespace plat

// A timed spray button of the level screen's quick-time sequence, taken from and given back
// to the object pool. A tap reports "ClickQTE"; the end of its countdown animation, or
// existTime seconds of real time without a tap, reports "QTEBadEffect". It reports once.
// Template fields: "button", "rt", "fx" (paths; button and rt default to the object's own),
// "existTime", "width", "height". The countdown is the first UGUISpriteAnimation at or
// below the object.
class QTEButton : public plat::Component {
 public:
  OLF_COMPONENT(QTEButton)

  plat::Ref<plat::Button> button;
  plat::Ref<plat::RectTransform> rt;
  plat::Ref<plat::GameObject> fx;
  float lifeTime = 0.0f;  // real seconds since start-up when it was shown
  float existTime = 4.0f;
  bool alive = true;
  float width = 300.0f;
  float height = 500.0f;
  plat::Vec3 qtePos{0.0f};
  int count = 1;

  // Numbers the button in its sequence and puts it at a random place.
  void Init(int count);
  void ClickButton();

  void Deserialize(plat::FieldReader& fields) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static constexpr float kRecycleDelay = 0.5f;

 private:
  void Missed();
  void Send(const std::string& type);
  float Now() const;

  plat::Ref<Frame::UGUISpriteAnimation> countdown_;
  int missedListener_ = 0;
};
