#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/anim/tween_handle.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

class CustomerQueue;

// One set of reaction icons: the templates one of which is shown at random.
struct ExpressionDate {
  std::vector<std::string> expressions;
};

// How the customer at the counter shows what it thinks: pleased or cross effects after the
// perfume is picked, a named effect for the stars, and floating reaction icons.
// Template fields: "happyFx", "sadFx" (object paths), "butterfly" (list of object paths),
// "EmojParent" (object path), "expressionDates" (list of lists of template paths: set 0
// pleased, 1 displeased, 2 not yet enough), "queue" (object path, default this object).
class CustomerReactions : public plat::Component {
 public:
  OLF_COMPONENT(CustomerReactions)

  static constexpr float kMoodSeconds = 4.0f;
  static constexpr float kFeelSeconds = 3.0f;

  plat::Ref<plat::GameObject> happyFx;
  plat::Ref<plat::GameObject> sadFx;
  std::vector<plat::Ref<plat::GameObject>> butterfly;
  plat::Ref<plat::Transform> EmojParent;
  std::vector<ExpressionDate> expressionDates;
  plat::Ref<CustomerQueue> queue;
  plat::TweenRef happySeq;
  plat::TweenRef sadSeq;

  static CustomerReactions* Instance();

  // The customer's answer to the perfume picked; celebrate runs on a pleased one.
  void ActAfterChoose(bool happy, const std::function<void()>& celebrate = nullptr);
  // The effect of the stars earned: "Sick" (1), "Helpless" (2) or "Heart" (3).
  void PlayClientFeel(int starNum);
  void PlayClientFeel();
  // A random icon of set type at position, scaled by scale, given back after time seconds.
  plat::GameObject* EmojManage(int type, const plat::Vec3& position, float time, float scale);

  void Awake() override;
  void Deserialize(plat::FieldReader& fields) override;
};
