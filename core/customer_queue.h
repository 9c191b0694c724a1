#pragma once

#include <memory>
#include <vector>

#include "core/role_type.h"
#include "platform/anim/sequence.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace Frame {
class Task;
}
namespace plat {
class Transform;
}
class RoleControl;

// The day's customers in front of the counter: builds the queue from the day's levels, walks
// it up, sends the first customer away and times the first customer's animations. The level
// controller forwards its queue operations here.
// Template fields: "clientParents" (object path), "clientPos" (list of world points; place i
// is for the i-th figure), "idleCd".
class CustomerQueue : public plat::Component {
 public:
  OLF_COMPONENT(CustomerQueue)

  static constexpr float kWalkSeconds = 1.0f;
  static constexpr float kTurnSeconds = 0.8f;
  static constexpr float kLeaveSeconds = 10.0f;
  static constexpr float kLeaveDistance = 10.0f;

  std::vector<plat::Ref<RoleControl>> roles;
  plat::Ref<plat::Transform> clientParents;
  std::vector<plat::Vec3> clientPos;
  bool clientWalking = false;
  plat::Sequence leaveSeq;
  std::shared_ptr<Frame::Task> firstAnimTask;
  float idleTime = 0.0f;
  float idleCd = 0.0f;  // 0: drawn from 4..7 at start
  bool ifInIdle = true;

  // The newest queue of the run.
  static CustomerQueue* Instance();

  // The customer at the counter (roles[0]), or null when the queue is empty.
  RoleControl* First() const;

  // Builds the queue from the current day's levels from the player's level on.
  void LoadClients();
  // Puts every figure on its place, facing the shop.
  void SetPos();
  // Walks the queue up to its places, or builds it when it is empty.
  void RefreshClients();
  // The first customer leaves: walking off when anim is set, at once otherwise.
  void DeQueue(bool anim);
  void RoleLeave(RoleControl* role, bool anim);
  // The first customer plays anim; the idle timer pauses for the length of the clip.
  void FirstPlayAnim(RoleAnim anim);
  // One frame of the idle timer while the first customer waits: every idleCd seconds the
  // customer plays Special. True when it did.
  bool IdleStep(float dt);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Deserialize(plat::FieldReader& fields) override;
};
