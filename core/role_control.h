#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/role_type.h"
#include "data/config/config_records.h"
#include "platform/anim/animator.h"
#include "platform/anim/sequence.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

// One customer figure: dresses itself from pooled parts for a row of the customer table and
// plays its animations on every controller it is made of.
// Template fields: "roleType" ("Old" | "New"), "walkSpeed", "hairParent", "roleAnimator",
// "clothAnimator", "shoeAnimator", "upAnimator", "downAnimator" (object paths), "manAnimator"
// (list of object paths), "vipPath".
class RoleControl : public plat::Component {
 public:
  OLF_COMPONENT(RoleControl)

  RoleType type = RoleType::Old;
  float walkSpeed = 1.0f;
  std::vector<plat::Ref<plat::Animator>> manAnimator;
  plat::Ref<plat::Transform> hairParent;
  plat::Ref<plat::Animator> roleAnimator;
  plat::Ref<plat::Animator> clothAnimator;
  plat::Ref<plat::Animator> shoeAnimator;
  plat::Ref<plat::Animator> upAnimator;
  plat::Ref<plat::Animator> downAnimator;
  People people;
  plat::Sequence animSeq;
  std::vector<std::string> happyStrs = {"ani_Happy_01", "ani_Happy_02", "ani_Happy_03"};
  std::vector<std::string> talkStrs = {"ani_Talk_01", "ani_Talk_02", "ani_Talk_03",
                                       "ani_Talk_04", "ani_Talk_05", "ani_Talk_06"};
  std::vector<std::string> specialStrs = {"ani_Specially_01", "ani_Specially_02"};
  std::vector<std::string> changeStrs = {"ani_Change_01"};
  std::string vipPath = "Prefabs/Fx/Vip";

  // The last figure made; kept for familiarity, nothing reads it.
  static RoleControl* Instance();

  // Dresses the figure for customer id (a row of the customer table) and plays Idle.
  void InitRole(int id);
  // Plays anim (a random variant for Old figures where there is one); returns the state.
  std::string PlayAnim(RoleAnim anim);
  // Plays the state on all of the figure's controllers.
  void PlayAnim(std::string_view name);

  // The parts put on by InitRole, for the queue to give back when the figure goes.
  plat::GameObject* hair() const { return hair_.Get(); }
  plat::GameObject* vipFx() const { return vip_.Get(); }
  std::vector<plat::GameObject*> Parts() const;
  // Hands every pooled part back to the pool under holder, so it outlives the figure.
  void ReleaseParts(plat::Transform* holder);

  void Awake() override;
  void Update() override;
  void Deserialize(plat::FieldReader& fields) override;

 private:
  plat::GameObject* Attach(const std::string& path, plat::Transform* parent);
  void RecycleChild(plat::GameObject* part);

  plat::Ref<plat::GameObject> hair_;
  plat::Ref<plat::GameObject> cloth_;
  plat::Ref<plat::GameObject> top_;
  plat::Ref<plat::GameObject> bottom_;
  plat::Ref<plat::GameObject> shoe_;
  plat::Ref<plat::GameObject> vip_;
};
