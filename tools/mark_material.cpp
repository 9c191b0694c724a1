/*
 * Keeps a raw material's starting place and switches the physics of its loose pieces. Awake
 * records the object's local pose and parent, which ReturnHome later restores, so both depend on
 * Awake having run. For the Bean kind it also records child places, and ChangeChildrenPhysics
 * pairs these with the pieces in ray by index.
 */
#include "tools/mark_material.h"

#include "platform/fracture/fracture.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"

void MarkMaterial::Deserialize(plat::FieldReader& fields) {
  int type = static_cast<int>(materialType);
  if (fields.Get("materialType", type)) {
    if (type < 0 || type > 2) fields.Fail("field \"materialType\": 0, 1 or 2");
    materialType = static_cast<MaterialType>(type);
  }
  fields.Get("materialId", materialId);
  fields.GetRef("rb", rb);
}

void MarkMaterial::Awake() {
  plat::Transform* self = transform();
  pos = self->localPosition();
  rotate = self->localEulerAngles();
  home = self->parent();
  if (!rb) rb = gameObject()->GetComponent<plat::Rigidbody>();
  ray.clear();
  for (plat::Fracture* f : gameObject()->GetComponentsInChildren<plat::Fracture>(true)) {
    // A Fracture on the material's own object is left out, so ray holds only pieces below it.
    if (f->gameObject() != gameObject()) ray.emplace_back(f);
  }
  datas.clear();
  if (materialType != MaterialType::Bean) return;
  // Only direct children are recorded, and place k is later given to ray[k], so the pieces must be
  // direct children in the same order.
  for (int i = 0; i < self->childCount(); ++i) {
    const plat::Transform* child = self->GetChild(i);
    datas.push_back({child->localPosition(), child->localEulerAngles()});
  }
}

void MarkMaterial::SetKinematic(bool kinematic) {
  if (plat::Rigidbody* body = rb.Get()) body->SetIsKinematic(kinematic);
}

void MarkMaterial::ReturnHome(plat::Transform* drawer) {
  plat::Transform* slot = home.Get();
  if (!slot) slot = drawer;
  plat::Transform* self = transform();
  self->SetParent(slot, false);
  self->SetLocalPosition(pos);
  self->SetLocalEulerAngles(rotate);
}

namespace {

plat::Rigidbody* PieceBody(plat::Fracture& piece) {
  return piece.gameObject()->GetComponent<plat::Rigidbody>();
}

}  // namespace

void ChangeChildrenPhysics(MarkMaterial* material, bool open) {
  if (!material || material->materialType != MaterialType::Bean) return;
  for (size_t k = 0; k < material->ray.size(); ++k) {
    plat::Fracture* piece = material->ray[k].Get();
    // A piece already marked for destruction can still resolve through its reference, so both
    // cases are skipped.
    if (!piece || piece->gameObject()->destroyPending()) continue;
    if (open) {
      if (!piece->initialized()) piece->Initialize();
      if (plat::Rigidbody* body = PieceBody(*piece)) body->SetIsKinematic(false);
      continue;
    }
    if (plat::Rigidbody* body = PieceBody(*piece)) body->SetIsKinematic(true);
    // With four pieces and three recorded places, the piece at index 3 is held where it is and not
    // moved.
    if (k < material->datas.size()) {
      plat::Transform* t = piece->transform();
      t->SetLocalPosition(material->datas[k].pos);
      t->SetLocalEulerAngles(material->datas[k].eulerAngle);
    }
  }
}
