#pragma once

#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace Frame {
class Task;
}
namespace plat {
class Transform;
}

// Picture groups that GameControl::GetSprite looks pictures up in.
enum class SpriteType { Skin = 0 };

// One fragrance bottle of the palette step. Picked up by a press (GameControl::ChoosePalette),
// it follows the pouring pose over the mortar while held, pours while it is tilted and goes
// back to its slot on release. The collider that the press hits is a child of this object on
// the layer "Fragrance".
// Template fields: "Liquid" (path to the pouring stream; the child "Liquid" when not given).
class FragranceControl : public plat::Component {
 public:
  OLF_COMPONENT(FragranceControl)

  bool isFollow = false;
  bool CanClick = true;
  plat::Ref<plat::Transform> Liquid;
  bool Left = false;
  bool Stop = false;
  plat::Vec3 Localpos{0.0f};
  int Messagetype = 0;
  float PosZ = 0.0f;
  int RawMatieralID = 0;
  std::shared_ptr<Frame::Task> task;

  // The pose a held bottle takes, relative to its pouring point, and its tilt.
  static constexpr float kTiltDegrees = 94.0f;
  static const plat::Vec3 kLeftOffset;
  static const plat::Vec3 kRightOffset;

  // Takes the side, the pouring point and the stream placement from the slot the bottle
  // stands in (runs when the bottle first wakes; call again after moving it to a new slot).
  void InitSlot();
  // Sends the held bottle back to its slot.
  void Back();
  // Forces pouring off until the next Back.
  void HideLiquid();
  // Whether a local z rotation counts as tilted for pouring.
  static bool IsTilted(float localZDegrees);

  void Deserialize(plat::FieldReader& fields) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowStream(bool show);
  void Arrived();
};
