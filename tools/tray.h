#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace plat {
class GameObject;
class Transform;
}  // namespace plat
class BottleControl;

// The tray of candidate bottles: filled with the level's bottles, slides in, and turns a tap on
// a bottle into the player's choice.
// Template fields: "targetPoint" (path), "poses" (list of paths).
class Tray : public plat::Component {
 public:
  OLF_COMPONENT(Tray)

  // The tray created most recently.
  static Tray* Instance();

  plat::Ref<plat::Transform> targetPoint;
  std::vector<plat::Ref<plat::Transform>> poses;
  plat::Vec3 putPos{0.0f};  // world position at rest, taken at start-up

  // Back to the rest position, then one fresh candidate per perfume of the level's choice.
  void InitTray();
  // Slides to targetPoint in 1.4 s.
  void TrayIn();
  // Slides back to rest in 1 s and empties the slots.
  void TrayOut();
  void Show(bool show);
  // Destroys the children of every slot.
  void Clear();

  // The candidate bottle whose collider a screen point (pixels, origin lower left) hits, or
  // none.
  BottleControl* BottleAt(const plat::Vec2& screenPoint) const;
  // Takes a tapped candidate as the player's choice: the bottle score, the move up, the log
  // line and "ChooseBottle".
  void Choose(BottleControl* bottle);

  void Deserialize(plat::FieldReader& fields) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Candidates this tray made; one carried off its slot is still destroyed at the refill.
  std::vector<plat::Ref<plat::GameObject>> made_;
};
