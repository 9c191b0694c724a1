/*
 * Builds tweens for transforms, paths, component properties and plain values. Each builder fills a
 * core with an end value, a duration and, where needed, a getter and setter, then hands it to
 * Start, which shares it between the caller's handle and the current TweenManager. Start values
 * are not read here but in the core's Startup, once the tween begins. Objects are held through
 * Ref, so the setters can tell when one is gone and then do nothing.
 */
#include "platform/anim/tweens.h"

#include <string>

#include "platform/anim/catmull_rom_path.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"

namespace plat {
namespace {

using detail::ValueTween;

// Takes get and set as plain function pointers. Callers must spell out V, because a lambda without
// captures converts to such a pointer only once V is known.
template <class V>
TweenHandle TransformTween(Transform* t, V to, float duration, V (*get)(const Transform&),
                           void (*set)(Transform&, const V&)) {
  if (!t) {
    Log::Warning("tween on a missing transform");
    return {};
  }
  auto core = std::make_shared<ValueTween<V>>();
  Ref<Transform> ref(t);
  core->getter = [ref, get]() { return get(*ref.Get()); };  // called only while ref lives
  core->setter = [ref, set](const V& v) {
    if (Transform* x = ref.Get()) set(*x, v);
  };
  core->to = to;
  core->duration = duration;
  // The target is what TweenManager::Kill and IsTweening match on; the Ref inside the lambdas
  // plays no part in that.
  core->SetTarget(t);
  return Tweens::Start(core);
}

// One axis of a position; the other two follow whatever else moves the object.
TweenHandle AxisTween(Transform* t, int axis, bool local, float to, float duration) {
  if (!t) {
    Log::Warning("tween on a missing transform");
    return {};
  }
  auto core = std::make_shared<ValueTween<float>>();
  Ref<Transform> ref(t);
  core->getter = [ref, axis, local]() {
    const Transform* x = ref.Get();
    return (local ? x->localPosition() : x->position())[axis];
  };
  core->setter = [ref, axis, local](const float& v) {
    Transform* x = ref.Get();
    if (!x) return;
    // Read afresh on each update instead of being kept from the start, so MoveX and MoveY can run
    // on one object together. With the object at (1, 2, 3), axis 1 and v = 5 write (1, 5, 3).
    Vec3 p = local ? x->localPosition() : x->position();
    p[axis] = v;
    local ? x->SetLocalPosition(p) : x->SetPosition(p);
  };
  core->to = to;
  core->duration = duration;
  core->SetTarget(t);
  return Tweens::Start(core);
}

// Prefers the component given and searches its object only when that one lacks the property. The
// result can therefore be a different component from c, or null when none fits.
Component* WithProperty(Component* c, std::string_view property) {
  if (!c) return nullptr;
  if (Properties().Has(*c, property)) return c;
  return Properties().FindComponent(*c->gameObject(), property);
}

// The caller must have checked that c is not null and has the property, as Property and Fade do
// through WithProperty.
template <class V>
TweenHandle PropertyTween(Component* c, const std::string& property, V to, float duration) {
  auto core = std::make_shared<ValueTween<V>>();
  Ref<Component> ref(c);
  // Looked up once so that updates need no search by name. The setter keeps this pointer for the
  // tween's whole life, so the binding must stay in place that long; without one, the setter goes
  // by name instead.
  const PropertyRegistry::Binding* binding = Properties().Find(*c, property);
  core->getter = [ref, property, to]() {
    PropertyValue v;
    // If the property can't be read, the tween starts from its own end value and so holds still
    // there.
    return Properties().Get(*ref.Get(), property, v) ? PropertyAs<V>(v) : to;
  };
  core->setter = [ref, property, binding](const V& v) {
    Component* x = ref.Get();
    if (!x) return;
    if (binding) {
      binding->set(*x, v);
    } else {
      Properties().Set(*x, property, v);
    }
  };
  core->to = to;
  core->duration = duration;
  core->SetTarget(c);
  return Tweens::Start(core);
}

TweenHandle MissingProperty(Component* c, std::string_view property) {
  Log::Warning(std::string("tween: no property \"") + std::string(property) + "\" on " +
               (c ? c->gameObject()->Path() : std::string("a missing component")));
  return {};
}

}  // namespace

// Only queues the tween. It first advances in a later Update, which leaves the caller time to set
// the ease, delay or callbacks on the returned handle.
TweenHandle Tweens::Start(std::shared_ptr<detail::TweenCore> core) {
  // Made first, because the next line moves core away.
  TweenHandle handle(core);
  TweenManager::Current().Add(std::move(core));
  return handle;
}

TweenHandle Tweens::Move(Transform* t, const Vec3& to, float d) {
  return TransformTween<Vec3>(
      t, to, d, [](const Transform& x) { return x.position(); },
      [](Transform& x, const Vec3& v) { x.SetPosition(v); });
}
TweenHandle Tweens::MoveX(Transform* t, float v, float d) { return AxisTween(t, 0, false, v, d); }
TweenHandle Tweens::MoveY(Transform* t, float v, float d) { return AxisTween(t, 1, false, v, d); }
TweenHandle Tweens::MoveZ(Transform* t, float v, float d) { return AxisTween(t, 2, false, v, d); }

TweenHandle Tweens::LocalMove(Transform* t, const Vec3& to, float d) {
  return TransformTween<Vec3>(
      t, to, d, [](const Transform& x) { return x.localPosition(); },
      [](Transform& x, const Vec3& v) { x.SetLocalPosition(v); });
}
TweenHandle Tweens::LocalMoveX(Transform* t, float v, float d) {
  return AxisTween(t, 0, true, v, d);
}
TweenHandle Tweens::LocalMoveY(Transform* t, float v, float d) {
  return AxisTween(t, 1, true, v, d);
}
TweenHandle Tweens::LocalMoveZ(Transform* t, float v, float d) {
  return AxisTween(t, 2, true, v, d);
}

TweenHandle Tweens::Rotate(Transform* t, const Vec3& euler, float d, RotateMode mode) {
  // The quaternion route takes the short way round: from a yaw of 10 to one of 350 it turns back
  // 20 degrees. The euler route below blends the numbers themselves and turns forward 340.
  if (mode == RotateMode::Fast) return RotateQuaternion(t, QuatFromEuler(euler), d);
  return TransformTween<Vec3>(
      t, euler, d, [](const Transform& x) { return x.eulerAngles(); },
      [](Transform& x, const Vec3& v) { x.SetEulerAngles(v); });
}

TweenHandle Tweens::LocalRotate(Transform* t, const Vec3& euler, float d, RotateMode mode) {
  if (mode == RotateMode::Fast) return LocalRotateQuaternion(t, QuatFromEuler(euler), d);
  return TransformTween<Vec3>(
      t, euler, d, [](const Transform& x) { return x.localEulerAngles(); },
      [](Transform& x, const Vec3& v) { x.SetLocalEulerAngles(v); });
}

TweenHandle Tweens::RotateQuaternion(Transform* t, const Quat& to, float d) {
  return TransformTween<Quat>(
      t, to, d, [](const Transform& x) { return x.rotation(); },
      [](Transform& x, const Quat& q) { x.SetRotation(q); });
}

TweenHandle Tweens::LocalRotateQuaternion(Transform* t, const Quat& to, float d) {
  return TransformTween<Quat>(
      t, to, d, [](const Transform& x) { return x.localRotation(); },
      [](Transform& x, const Quat& q) { x.SetLocalRotation(q); });
}

TweenHandle Tweens::Scale(Transform* t, const Vec3& to, float d) {
  return TransformTween<Vec3>(
      t, to, d, [](const Transform& x) { return x.localScale(); },
      [](Transform& x, const Vec3& v) { x.SetLocalScale(v); });
}

TweenHandle Tweens::Scale(Transform* t, float to, float d) { return Scale(t, Vec3(to), d); }

namespace {

// Moves a transform along a curve through its waypoints. The curve can't be built when the tween
// is made, since its first point is where the object stands when the tween starts.
class PathTween : public detail::TweenCore {
 public:
  Ref<Transform> target;
  std::vector<Vec3> waypoints;
  PathOptions options;

 protected:
  void Startup() override {
    Transform* t = target.Get();
    std::vector<Vec3> points;
    // The current position goes in front, so two waypoints make a curve through three points. It
    // must be read in the same space as the waypoints.
    points.push_back(options.local ? t->localPosition() : t->position());
    points.insert(points.end(), waypoints.begin(), waypoints.end());
    path_ = CatmullRomPath(std::move(points), options.closed);
    // In a speed-based tween, duration holds units per second until now: a path 12 long at 3
    // becomes 4 seconds. A speed of zero or less counts as 1, which avoids dividing by zero.
    if (speedBased) duration = path_.length() / (duration > 0.0f ? duration : 1.0f);
  }
  void Apply(int, float e) override {
    Transform* t = target.Get();
    if (!t) return;
    const Vec3 p = path_.Evaluate(e);
    options.local ? t->SetLocalPosition(p) : t->SetPosition(p);
    if (options.lookAhead < 0.0f) return;
    // A look-ahead of 0 still needs two distinct points to give a direction, hence the small
    // minimum.
    const float ahead = std::max(options.lookAhead, 0.001f);
    // Held back near the end so that a + ahead stays on the path. With ahead = 0.1 and e = 0.95,
    // the direction runs from 0.9 to 1.0 and the object keeps facing along the last stretch.
    const float a = std::clamp(e, 0.0f, 1.0f - ahead);
    Vec3 dir = path_.Evaluate(a + ahead) - path_.Evaluate(a);
    // Local points give a direction in the parent's space, while LookAt below is given a world
    // position.
    if (options.local && t->parent()) dir = t->parent()->TransformDirection(dir);
    // Where the two samples coincide there is no direction to face, so the rotation is left as it
    // was.
    if (glm::dot(dir, dir) > 1e-12f) t->LookAt(t->position() + dir);
  }

 private:
  CatmullRomPath path_;
};

}  // namespace

TweenHandle Tweens::Path(Transform* t, std::vector<Vec3> points, float d, PathOptions options) {
  if (!t) {
    Log::Warning("tween on a missing transform");
    return {};
  }
  auto core = std::make_shared<PathTween>();
  core->target = t;
  core->waypoints = std::move(points);
  core->options = options;
  core->duration = d;
  core->SetTarget(t);
  return Start(core);
}

TweenHandle Tweens::Fill(Component* image, float to, float d) {
  return Property(image, "fillAmount", to, d);
}

TweenHandle Tweens::Fade(Component* c, float to, float d) {
  // An "alpha" on any component of the object wins, even when c itself has a "color".
  if (Component* withAlpha = WithProperty(c, "alpha")) {
    return PropertyTween<float>(withAlpha, "alpha", to, d);
  }
  Component* withColor = WithProperty(c, "color");
  if (!withColor) return MissingProperty(c, "alpha");
  auto core = std::make_shared<ValueTween<float>>();
  Ref<Component> ref(withColor);
  core->getter = [ref]() {
    PropertyValue v;
    return Properties().Get(*ref.Get(), "color", v) ? PropertyChannel(v, 3) : 1.0f;
  };
  core->setter = [ref](const float& a) {
    Component* x = ref.Get();
    PropertyValue v;
    // The whole color is read again on each update and only its alpha replaced, so changes made to
    // red, green and blue meanwhile survive.
    if (!x || !Properties().Get(*x, "color", v)) return;
    Vec4 color = PropertyAs<Vec4>(v);
    color.a = a;
    Properties().Set(*x, "color", color);
  };
  core->to = to;
  core->duration = d;
  core->SetTarget(withColor);
  return Start(core);
}

TweenHandle Tweens::ColorTo(Component* c, const Color& to, float d) {
  return Property(c, "color", to, d);
}

TweenHandle Tweens::FieldOfView(Component* camera, float to, float d) {
  return Property(camera, "fieldOfView", to, d);
}

TweenHandle Tweens::Property(Component* c, std::string_view property, const PropertyValue& to,
                             float d) {
  Component* target = WithProperty(c, property);
  if (!target) return MissingProperty(c, property);
  // Copied, because the tween's lambdas outlive the caller's string_view.
  const std::string name(property);
  // The type held in the variant picks V, so a float end value makes a ValueTween<float>. A type
  // added to PropertyValue needs its own TweenLerp, TweenDistance and TweenOffset, or this won't
  // compile.
  return std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        return PropertyTween<V>(target, name, v, d);
      },
      to);
}

TweenHandle Tweens::Value(float from, float to, float d, std::function<void(float)> onValue) {
  return FromTo<float>(
      [fn = std::move(onValue)](const float& v) {
        // An empty function is allowed; the tween then just runs out its time.
        if (fn) fn(v);
      },
      from, to, d);
}

TweenHandle Tweens::DelayedCall(float seconds, std::function<void()> fn) {
  // Has neither getter nor setter, so its updates write nothing. It serves as a timer, and fn
  // hangs on its completion.
  auto core = std::make_shared<ValueTween<float>>();
  core->duration = seconds;
  core->ease = Ease::Linear;
  core->onComplete = std::move(fn);
  return Start(core);
}

// The type is written plat::Sequence because inside Tweens the plain name means this function.
plat::Sequence Tweens::Sequence() {
  auto core = std::make_shared<detail::SequenceCore>();
  plat::Sequence seq(core);
  TweenManager::Current().Add(core);
  return seq;
}

int Tweens::Kill(GameObject* target, bool complete) {
  return TweenManager::Current().Kill(target, complete);
}

int Tweens::Kill(Component* target, bool complete) {
  // Goes by the owning object, so tweens on its other components are killed as well.
  return target ? Kill(target->gameObject(), complete) : 0;
}

int Tweens::KillAll(bool complete) { return TweenManager::Current().KillAll(complete); }

bool Tweens::IsTweening(GameObject* target) { return TweenManager::Current().IsTweening(target); }

}  // namespace plat
