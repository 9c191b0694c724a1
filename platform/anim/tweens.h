#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/anim/property_registry.h"
#include "platform/anim/sequence.h"
#include "platform/anim/tween_handle.h"
#include "platform/anim/tween_manager.h"
#include "platform/anim/value_tween.h"

namespace plat {

class Component;
class GameObject;
class Transform;

// How a rotation tween turns: the short way to the end orientation, or through the euler
// angles as written, so (0, 360, 0) from (0, 90, 0) turns 270 degrees.
enum class RotateMode { Fast, FastBeyond360 };

struct PathOptions {
  bool local = false;   // points are in the parent's space
  bool closed = false;  // back to the start at the end
  // When 0 or more, the object looks along the path this far ahead (fraction of it).
  float lookAhead = -1.0f;
};

// Ready-made tweens on the current engine. Each returns a handle for options and callbacks:
//   Tweens::LocalMove(t, to, 0.3f).SetEase(Ease::OutCubic).OnComplete([this] { Hide(); });
// A tween on a transform or component has it as its target: the tween ends quietly (no
// callbacks) once that is destroyed, and Tweens::Kill(object) stops it. A null target, or a
// component without the property, gives an inactive handle and a warning in the log.
// A tween starts from the value its target has when it starts (after its delay).
class Tweens {
 public:
  static TweenHandle Move(Transform* t, const Vec3& to, float duration);
  static TweenHandle MoveX(Transform* t, float x, float duration);
  static TweenHandle MoveY(Transform* t, float y, float duration);
  static TweenHandle MoveZ(Transform* t, float z, float duration);
  static TweenHandle LocalMove(Transform* t, const Vec3& to, float duration);
  static TweenHandle LocalMoveX(Transform* t, float x, float duration);
  static TweenHandle LocalMoveY(Transform* t, float y, float duration);
  static TweenHandle LocalMoveZ(Transform* t, float z, float duration);
  // Euler angles in degrees.
  static TweenHandle Rotate(Transform* t, const Vec3& euler, float duration,
                            RotateMode mode = RotateMode::Fast);
  static TweenHandle LocalRotate(Transform* t, const Vec3& euler, float duration,
                                 RotateMode mode = RotateMode::Fast);
  static TweenHandle RotateQuaternion(Transform* t, const Quat& to, float duration);
  static TweenHandle LocalRotateQuaternion(Transform* t, const Quat& to, float duration);
  static TweenHandle Scale(Transform* t, const Vec3& to, float duration);
  static TweenHandle Scale(Transform* t, float to, float duration);
  // Through the points, starting where the object is.
  static TweenHandle Path(Transform* t, std::vector<Vec3> points, float duration,
                          PathOptions options = {});

  // Named properties (see PropertyRegistry); when the component given lacks the property,
  // the first component of its object that has it is used.
  static TweenHandle Fill(Component* image, float to, float duration);  // "fillAmount"
  // "alpha", or else the alpha of "color".
  static TweenHandle Fade(Component* c, float to, float duration);
  static TweenHandle ColorTo(Component* c, const Color& to, float duration);  // "color"
  static TweenHandle FieldOfView(Component* camera, float to, float duration);
  static TweenHandle Property(Component* c, std::string_view property, const PropertyValue& to,
                              float duration);

  // A float from `from` to `to`, handed to onValue on every update.
  static TweenHandle Value(float from, float to, float duration,
                           std::function<void(float)> onValue);
  // Any value with a getter and a setter: float, int (rounded), Vec2, Vec3, Vec4, Quat.
  template <class V>
  static TweenHandle To(std::type_identity_t<std::function<V()>> get,
                        std::type_identity_t<std::function<void(const V&)>> set, V to,
                        float duration) {
    auto core = std::make_shared<detail::ValueTween<V>>();
    core->getter = std::move(get);
    core->setter = std::move(set);
    core->to = to;
    core->duration = duration;
    return Start(core);
  }
  template <class V>
  static TweenHandle FromTo(std::type_identity_t<std::function<void(const V&)>> set, V from, V to,
                            float duration) {
    auto core = std::make_shared<detail::ValueTween<V>>();
    core->setter = std::move(set);
    core->from = from;
    core->hasFrom = true;
    core->to = to;
    core->duration = duration;
    return Start(core);
  }
  // Calls fn once after `seconds` of game time (a tween, so Kill and SetTarget apply).
  static TweenHandle DelayedCall(float seconds, std::function<void()> fn);

  static plat::Sequence Sequence();

  // Kills the tweens on this object or its components (see TweenManager::Kill).
  static int Kill(GameObject* target, bool complete = false);
  static int Kill(Component* target, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(GameObject* target);

  static TweenHandle Start(std::shared_ptr<detail::TweenCore> core);
};

}  // namespace plat
