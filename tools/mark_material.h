#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace plat {
class Fracture;
class Rigidbody;
}  // namespace plat

// How a raw material is built: pieces under one body, one piece until its first hit, or a
// handful of loose pieces each with a body of its own.
enum class MaterialType { Whole = 0, NoWhole = 1, Bean = 2 };

// A loose piece's place in the drawer.
struct MaterialData {
  plat::Vec3 pos{0.0f};
  plat::Vec3 eulerAngle{0.0f};
};

// One raw material object in the drawer.
// Template fields: "materialType" (0, 1, 2), "materialId", "rb" (path; default the object's own).
class MarkMaterial : public plat::Component {
 public:
  OLF_COMPONENT(MarkMaterial)

  MaterialType materialType = MaterialType::Whole;
  int materialId = 0;
  plat::Ref<plat::Rigidbody> rb;
  std::vector<plat::Ref<plat::Fracture>> ray;
  plat::Vec3 pos{0.0f};
  plat::Vec3 rotate{0.0f};
  std::vector<MaterialData> datas;
  // The drawer slot the material lay in when it was made; a put-back returns it there.
  plat::Ref<plat::Transform> home;

  // Makes the material's own body kinematic or free; nothing without a body.
  void SetKinematic(bool kinematic);
  // Back into its slot at the recorded local place (the slot, else the given drawer).
  void ReturnHome(plat::Transform* drawer);

  void Deserialize(plat::FieldReader& fields) override;
  void Awake() override;
};

// A handful's loose pieces: open frees them on the plate (setting up those not yet set up),
// closing holds them again at their recorded places in the handful. Other kinds are left alone.
void ChangeChildrenPhysics(MarkMaterial* material, bool open);
