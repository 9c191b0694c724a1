#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace plat {
class Animator;
class GameObject;
}  // namespace plat

// A perfume bottle: loads its body and cap from templates, shows or hides its top parts,
// spins the turntable and places the bottle for the spray finale.
// Template fields: "bottleParent", "trayAnim" (paths), "m_Tops" (list of paths), "id",
// "rotateSpeed".
class BottleControl : public plat::Component {
 public:
  OLF_COMPONENT(BottleControl)

  // The bottle controller created most recently.
  static BottleControl* Instance();

  plat::Ref<plat::GameObject> bottleParent;
  plat::Ref<plat::GameObject> body;
  plat::Ref<plat::GameObject> capParent;
  plat::Ref<plat::GameObject> cap;
  plat::Ref<plat::Animator> bottleAnim;
  plat::Ref<plat::Animator> trayAnim;
  std::vector<plat::Ref<plat::GameObject>> m_Tops;
  int id = 0;
  float rotateSpeed = 360.0f;

  void LoadBody(const std::string& path);
  void ClearBottle();
  void LoadCap(const std::string& path);
  void ClearCap();
  void StartRotate();
  void StopRotate();
  void SetBottleTrans(const plat::Vec3& position, const plat::Vec3& euler);
  void TopShow(bool flag);

  void Deserialize(plat::FieldReader& fields) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
