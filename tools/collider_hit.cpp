/*
 * Filters physics contacts by the component's type, so one class can sit on several kinds of
 * collider. Each callback serves a single type and returns at once for the others. Collisions and
 * particle hits leave as bus messages, while trigger entry and exit edit the shared list from
 * tools::Fragments() in place.
 */
#include "tools/collider_hit.h"

#include <string>

#include "core/constant.h"
#include "frame/haptics.h"
#include "frame/object_pool.h"
#include "platform/fracture/fracture.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "tools/liquid_control.h"
#include "tools/tool_support.h"

namespace {

constexpr float kDropReturnSeconds = 2.0f;
const char* const kDropParticles = "Liquid";

bool IsBreakable(const plat::GameObject* o) {
  return o->layer() == plat::NameToLayer(Constant::layer.Layer_Broken);
}

}  // namespace

void ColliderHit::Deserialize(plat::FieldReader& f) {
  int kind = static_cast<int>(type);
  // A template without the field keeps the type already set.
  if (f.Get("colliderType", kind)) {
    if (kind < 0 || kind > 4) f.Fail("field \"colliderType\": 0 (YanMo) to 4 (FragranceRight)");
    type = static_cast<ColliderType>(kind);
  }
}

void ColliderHit::Awake() { tools::KeepFragmentListsClean(); }

void ColliderHit::OnCollisionEnter(const plat::Collision& collision) {
  if (type != ColliderType::YanMo) return;
  plat::Transform* other = collision.transform();
  if (!other) return;
  auto msg = tools::Message(Constant::Message_YanMoHitObj);
  msg->m_object.emplace_back(plat::Ref<plat::Transform>(other));
  tools::Post(std::move(msg));
}

void ColliderHit::OnTriggerEnter(plat::Collider* other) {
  if (type != ColliderType::YMCover || !other) return;
  plat::GameObject* o = other->gameObject();
  auto* inside = tools::Fragments();
  const auto* all = tools::AllFragments();
  // Either list can be null, and then the contact is dropped.
  if (!inside || !all || !IsBreakable(o)) return;
  plat::Transform* t = o->transform();
  // A piece already listed is skipped, so a second entry adds no duplicate, and one absent from
  // the full list is not let in.
  if (tools::Contains(*inside, t) || !tools::Contains(*all, t)) return;
  const auto* piece = o->GetComponent<plat::Fracture>();
  if (!piece || !piece->initialized()) return;
  inside->emplace_back(t);
}

void ColliderHit::OnTriggerExit(plat::Collider* other) {
  if (type != ColliderType::YMCover || !other) return;
  plat::GameObject* o = other->gameObject();
  auto* inside = tools::Fragments();
  if (!inside || !IsBreakable(o)) return;
  tools::Remove(*inside, o->transform());
}

void ColliderHit::OnParticleCollision(plat::GameObject* other) {
  if (type != ColliderType::ShuiDi || !other || other->name() != kDropParticles) return;
  Frame::Haptics::SoftImpact();
  // The particles sit two levels below the pooled drop, so the grandparent is what gets recycled;
  // with no grandparent the message still goes out.
  plat::GameObject* parent = other->parent();
  plat::GameObject* drop = parent ? parent->parent() : nullptr;
  if (drop) Frame::ObjectPool::Instance()->Recycle(drop, kDropReturnSeconds);
  auto msg = tools::Message(Constant::Message_DiluentWater);
  msg->m_object.emplace_back(LiquidType::Yanmobo);
  tools::Post(std::move(msg));
}
