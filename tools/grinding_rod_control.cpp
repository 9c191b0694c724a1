/*
 * Turns pointer drags into pushes on the grinding rod and breaks the pieces it touches. Update
 * handles press, drag and release during the Grind state, and switches on the grinding collider
 * only while the pointer moves. Contacts come back as the bus message YanMoHitObj, and OnHit then
 * prepares, breaks or dissolves the piece. GrindingRodTime adds up moving time over all holds
 * until the next OnEnable and goes out with each liquid message. Two endless tweens pulse the
 * collider radii, so they must be killed on disable and destroy.
 */
#include "tools/grinding_rod_control.h"

#include <algorithm>

#include "core/constant.h"
#include "frame/game_system.h"
#include "frame/message_center.h"
#include "frame/sound_manager.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/fracture/fracture.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "tools/level_link.h"
#include "tools/liquid_control.h"
#include "tools/mark_material.h"
#include "tools/tool_support.h"

namespace {

// Time for one direction of the yoyo: a full swell and shrink takes 0.2 s here and 8 s for the
// body.
constexpr float kGrindPulseSeconds = 0.1f;
constexpr float kBodyPulseSeconds = 4.0f;
const char* const kGrindChild = "YanmoCollider";
const char* const kBottomChild = "Bottom";

}  // namespace

void GrindingRodControl::Deserialize(plat::FieldReader& f) {
  f.GetRef("YanmoCollider", YanmoCollider);
  f.Get("dragZ", dragZ);
}

void GrindingRodControl::Awake() {
  Frame::MessageCenter::Instance()->add_handle(this);
  registered_ = true;
  rigidbody = gameObject()->GetComponent<plat::Rigidbody>();
  capsuleCollider = gameObject()->GetComponent<plat::CapsuleCollider>();
  // The template field wins; the named child is only the fallback.
  if (!YanmoCollider) {
    if (plat::Transform* child = transform()->Find(kGrindChild)) {
      YanmoCollider = child->gameObject()->GetComponent<plat::CapsuleCollider>();
    }
  }
  bottom = transform()->Find(kBottomChild);
  tools::KeepFragmentListsClean();
}

void GrindingRodControl::OnDestroy() {
  tween.Kill();
  tween1.Kill();
  // An object destroyed before Awake ran was never added to the bus.
  if (!registered_) return;
  if (Frame::MessageCenter* bus = Frame::MessageCenter::instance()) bus->remove_handle(this);
}

void GrindingRodControl::SetGrindActive(bool active) {
  if (plat::CapsuleCollider* c = YanmoCollider.Get()) c->gameObject()->SetActive(active);
}

void GrindingRodControl::SetBodyRadius(float radius) {
  if (plat::CapsuleCollider* c = capsuleCollider.Get()) c->SetRadius(radius);
}

// Puts the rod in its resting state, so a hold cut short by disabling does not carry over. The old
// pulse is killed before the handle is overwritten, as it could not be stopped afterwards.
void GrindingRodControl::OnEnable() {
  SetBodyRadius(kBodyRadius);
  if (plat::CapsuleCollider* c = YanmoCollider.Get()) c->SetRadius(0.0f);
  SetGrindActive(false);
  GrindingRodTime = 0.0f;
  isStarted = false;
  StartGrind = false;
  tween1.Kill();
  plat::Ref<plat::CapsuleCollider> grind = YanmoCollider;
  // Runs for as long as the rod is enabled, even while the grinding object is inactive. Shrinking
  // to 0 ends a contact, so a piece that stays under the rod can be hit again as the radius grows.
  tween1 = plat::Tweens::FromTo<float>(
               [grind](const float& r) {
                 if (plat::CapsuleCollider* c = grind.Get()) c->SetRadius(r);
               },
               0.0f, kGrindRadius, kGrindPulseSeconds)
               .SetEase(plat::Ease::Linear)
               .SetLoops(-1, plat::LoopType::Yoyo)
               .SetTarget(this);
  if (tools::LevelState() == GameState::Grind) tools::MoveMainCamera(kMortarPose);
}

void GrindingRodControl::OnDisable() {
  // The body pulse can stop at any radius in between, so the resting one is written back.
  SetBodyRadius(kBodyRadius);
  if (plat::CapsuleCollider* c = YanmoCollider.Get()) c->SetRadius(0.0f);
  tween.Kill();
  tween1.Kill();
}

// Screen x pushes along world x and screen y along world z, scaled by dragZ. Each axis is clamped
// on its own, so a fast swipe has a bounded force, and y is 0, so a drag never lifts the rod.
plat::Vec3 GrindingRodControl::DragForce(const plat::Vec2& d) const {
  const plat::Vec3 v(std::clamp(d.x, -kMaxDrag, kMaxDrag), 0.0f,
                     std::clamp(d.y, -kMaxDrag, kMaxDrag) * dragZ);
  return v * kForce;
}

void GrindingRodControl::SendAddLiquid() {
  auto msg = tools::Message(Constant::Message_AddLiquid);
  msg->m_float = GrindingRodTime;
  msg->m_object.emplace_back(LiquidType::Yanmobo);
  tools::Post(std::move(msg));
}

void GrindingRodControl::Update() {
  if (tools::LevelState() != GameState::Grind) return;
  const float dt = engine().time().deltaTime;
  const plat::Input& input = engine().input();
  const plat::Vec2 pointer = input.mousePosition();
  Frame::SoundManager* sound = Frame::SoundManager::instance();

  // The pause between breaks that OnHit sets. It runs down during Grind whether or not the rod is
  // held, and stops just below 0.
  if (time >= 0.0f) time -= dt;
  if (input.GetMouseButtonDown(0) && !isStarted && !Frame::GameSystem::IsPointerOverUI()) {
    if (sound) sound->PlayOnce(Constant::sound.Grind, 1.0f, true);
    Frame::GameSystem::SendMessage(Constant::Message_HideSpinAnim);
    isStarted = true;
    // Makes the first drag distance 0; otherwise the jump from the last pointer position would
    // push the rod.
    lastPos = pointer;
  } else if (input.GetMouseButtonUp(0)) {
    SetGrindActive(false);
    tween.Kill();
    isStarted = false;
    StartGrind = false;
    // Drag strengths are lengths and so never negative, which sets -1 apart as the end of the
    // wave.
    tools::Post(Constant::Message_LiquidWave, -1.0f);
    SetBodyRadius(kBodyRadius);
    if (sound) sound->StopSound(Constant::sound.Grind);
  }
  if (!isStarted) return;

  // Sent every frame of a hold past this time, even when the pointer rests.
  if (GrindingRodTime >= kLiquidAfter) SendAddLiquid();
  // StartGrind lets the body pulse begin once per hold; without it each frame would start another
  // endless tween.
  if (!StartGrind) {
    plat::Ref<plat::CapsuleCollider> body = capsuleCollider;
    tween = plat::Tweens::FromTo<float>(
                [body](const float& r) {
                  if (plat::CapsuleCollider* c = body.Get()) c->SetRadius(r);
                },
                kBodyRadius, kBodyRadiusPressed, kBodyPulseSeconds)
                .SetEase(plat::Ease::Linear)
                .SetLoops(-1, plat::LoopType::Yoyo)
                .SetTarget(this);
    StartGrind = true;
  }
  const plat::Vec2 d = pointer - lastPos;
  // Small pointer movements count as rest: they add no grinding time and switch the grinding
  // collider off.
  if (glm::length(d) > kStill) {
    SetGrindActive(true);
    GrindingRodTime += dt;
    const plat::Vec3 force = DragForce(d);
    if (plat::Rigidbody* rb = rigidbody.Get()) {
      const plat::Transform* at = bottom.Get();
      rb->AddForceAtPosition(force, at ? at->position() : transform()->position());
    }
    // Dividing by kForce gives back the clamped drag, so the wave does not depend on the force
    // scale.
    tools::Post(Constant::Message_LiquidWave, glm::length(force / kForce) / kWaveScale);
    // The push at the bottom would tip or lift the rod, so it is set upright and back to kHeight
    // on each moving frame; x and z stay with the physics.
    transform()->SetLocalEulerAngles(plat::Vec3(0.0f));
    const plat::Vec3 p = transform()->position();
    transform()->SetPosition(plat::Vec3(p.x, kHeight, p.z));
  } else {
    SetGrindActive(false);
  }
  // Updated at rest too, so slow movement under kStill never adds up to a push.
  lastPos = pointer;
}

void GrindingRodControl::message(const Frame::s_message& msg) {
  if (msg.m_type != Constant::Message_YanMoHitObj || !isStarted || msg.m_object.empty()) return;
  OnHit(tools::TransformOf(msg.m_object.front()));
}

void GrindingRodControl::OnHit(plat::Transform* piece) {
  // A piece already marked for destruction can still be reported, and must not give liquid twice.
  if (!piece || piece->gameObject()->destroyPending()) return;
  plat::GameObject* object = piece->gameObject();
  auto* fracture = object->GetComponent<plat::Fracture>();
  if (!fracture) {
    // A holder without its own Fracture is only prepared: its body is frozen and its children's
    // fractures are initialized. Marking it Whole makes later hits on it return here.
    auto* material = object->GetComponent<MarkMaterial>();
    if (!material || material->materialType != MaterialType::NoWhole) return;
    if (auto* body = object->GetComponent<plat::Rigidbody>()) body->SetIsKinematic(true);
    for (plat::GameObject* child : object->children()) {
      if (auto* f = child->GetComponent<plat::Fracture>()) f->Initialize();
    }
    material->materialType = MaterialType::Whole;
    return;
  }
  // A piece is ready to dissolve if it was broken here before or has reached the depth the level
  // sets for its name. With a depth of 2, a piece at depth 1 is broken further and one at depth 2
  // dissolves. Without a level the required depth is 0.
  const bool split =
      std::any_of(objs.begin(), objs.end(), [object](const auto& r) { return r.Get() == object; });
  LevelLink* gc = tools::Level();
  const int depth = gc ? gc->GetArg(object->name(), 0) : 0;
  const bool ready = split || depth <= fracture->currentDepth();
  if (ready && object->activeInHierarchy()) {
    auto msg = tools::Message(Constant::Message_AddLiquid);
    msg->m_float = GrindingRodTime;
    msg->m_object.emplace_back(LiquidType::Yanmobo);
    if (auto* all = tools::AllFragments()) tools::Remove(*all, piece);
    engine().scene().Destroy(object);
    if (auto* inside = tools::Fragments()) {
      tools::Remove(*inside, piece);
      // Dead refs and pieces at or below kFallenHeight leave the list in the same pass.
      std::erase_if(*inside, [](const plat::Ref<plat::Transform>& r) {
        return !r || r->position().y <= kFallenHeight;
      });
    }
    // Posted last, when both lists have already lost the piece.
    tools::Post(std::move(msg));
    return;
  }
  // The cooldown holds back only breaking; ready pieces dissolve above without waiting.
  if (time > 0.0f) return;
  Number += 1.0f;
  // The first break is number 1 and takes the odd cooldown, the second the even one, and so on in
  // turn.
  time = static_cast<int>(Number) % 2 == 1 ? kOddCooldown : kEvenCooldown;
  std::erase_if(objs, [](const plat::Ref<plat::GameObject>& r) { return !r; });
  // Recorded before Demolish, so the next hit on this object finds it in objs and dissolves it.
  objs.emplace_back(object);
  fracture->Demolish();
}
