#pragma once

#include <string>

#include "data/game_state.h"
#include "frame/i_message.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace plat {
class Animator;
class Engine;
class GameObject;
class Transform;
}  // namespace plat

// The plate the raw materials fly into, are smashed on and are tipped from into the mortar.
// Its animator has the states "Pour" (tip over the mortar) and "Back" (return).
// Template fields: "anim" (path; default the object's own animator), "border" (the rim's
// colliders, shown while the hammer works), "pourCollider", "materialParent" (the plate's
// centre), "materialsRoot" (where the level controller's holder of picked materials belongs;
// a reset puts the holder back under it after a pour took it off), "radius" (how far from
// the centre a material may land, default 0.1). An "Idle" state, when there is one, is the
// plate at rest.
// When the level enters Broken, the plate takes the fracture manager's holder of fragments
// under its materials root, beside the picked materials, so a pour carries both.
// The plate also keeps the level's breaking in step: see WatchBreaking.
class Plate : public plat::Component, public Frame::IMessage {
 public:
  OLF_COMPONENT(Plate)

  // The scene's plate: the latest one created.
  static Plate* Instance();

  plat::Ref<plat::Animator> anim;
  plat::Ref<plat::GameObject> border;
  plat::Ref<plat::GameObject> pourCollider;
  plat::Ref<plat::Transform> materialParent;
  plat::Ref<plat::Transform> materialsRoot;
  float radius = 0.1f;

  // A landing point: the centre raised by 0.2 along world up, moved at random by up to
  // radius on x and on z.
  plat::Vec3 RandomPos() const;
  // Shows or hides the rim.
  void SwitchBorder(bool open);
  // Plays a state of the plate from its start and returns its clip's length (0 if none).
  float PlayAnim(const std::string& name);
  // Hides the rim and the pour collider (a new level).
  void Init();
  // A new level: the plate at rest and the picked materials' holder back on it.
  void ResetForLevel();

  // From now on, whenever a piece of the level's materials is demolished, its fragments join
  // GameManager.AllFragemts, and while the level is in Broken the breaking progress is
  // reported (GameControl.OneBroken). Once per engine; the plate does it when it is made.
  static void WatchBreaking(plat::Engine& engine);

  void message(const Frame::s_message& msg) override;
  void Deserialize(plat::FieldReader& fields) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void HoldFragments();
  GameState lastState_ = GameState::None;
};
