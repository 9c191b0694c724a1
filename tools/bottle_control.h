#pragma once

#include <string>
#include <vector>

#include "platform/anim/tween_handle.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace plat {
class Animator;
class GameObject;
}  // namespace plat
class LiquidVolume;

// A perfume bottle: loads its body and cap from templates, shows or hides its top parts,
// colours its liquid after the level's raw materials, spins the turntable and places the
// bottle for the spray finale. The working bottle on the turntable has a bottleParent; a
// tray candidate has none and only carries its perfume id, its tops and its liquid.
// Template fields: "bottleParent", "trayAnim", "liquidRenderer" (paths), "m_Tops" (list of
// paths), "id", "rotateSpeed".
class BottleControl : public plat::Component {
 public:
  OLF_COMPONENT(BottleControl)

  // The working bottle: the controller created most recently that has a bottleParent, or a
  // candidate while no working bottle exists.
  static BottleControl* Instance();

  plat::Ref<plat::GameObject> bottleParent;
  plat::Ref<plat::GameObject> body;
  plat::Ref<plat::GameObject> capParent;
  plat::Ref<plat::GameObject> cap;
  plat::Ref<plat::Animator> bottleAnim;
  plat::Ref<plat::Animator> trayAnim;
  std::vector<plat::Ref<plat::GameObject>> m_Tops;
  // The bottle's liquid: its own (a candidate) or child "PingShen/Liquid" of the loaded body.
  plat::Ref<LiquidVolume> liquidRenderer;
  int id = 0;
  float rotateSpeed = 360.0f;

  // Replaces the body by a new one from the template at path, under bottleParent.
  void LoadBody(const std::string& path);
  void ClearBottle();
  // Puts a cap from the template at path on the loaded body; logs an error without a body.
  void LoadCap(const std::string& path);
  void ClearCap();
  // The turntable turns while its animator is enabled.
  void StartRotate();
  // Stops the turntable and lets it settle forward to a full turn.
  void StopRotate();
  // Takes the body out of the turntable to the common holder, at a world pose.
  void SetBottleTrans(const plat::Vec3& position, const plat::Vec3& euler);
  // Shows or hides the top parts; hiding them also colours the liquid.
  void TopShow(bool flag);

  // The running settle of the turntable (inactive once settled).
  const plat::TweenRef& settleTween() const { return settle_; }

  void Deserialize(plat::FieldReader& fields) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  void ColourLiquid();

  plat::TweenRef settle_;
};
