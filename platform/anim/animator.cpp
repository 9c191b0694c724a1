/*
 * Plays one controller state at a time. LateUpdate hands the frame time to Advance, which moves
 * the clock, writes the sampled curves through cached bindings and then fires the events between
 * the old and new time. State changes go through Enter, which resets the clock and bindings and
 * raises serial_, so code that has called out can tell that the state was switched meanwhile.
 * state_ points into the controller, which controller_ keeps alive.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"

namespace plat {

void Animator::Deserialize(FieldReader& f) {
  ReadAnimatorController(f, "controller", controller_);
  f.Get("speed", speed);
  std::string mode;
  if (f.Get("updateMode", mode)) {
    if (mode == "Normal") {
      updateMode = AnimatorUpdateMode::Normal;
    } else if (mode == "UnscaledTime") {
      updateMode = AnimatorUpdateMode::UnscaledTime;
    } else {
      f.Fail("field \"updateMode\": \"Normal\" or \"UnscaledTime\"");
    }
  }
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> c) {
  controller_ = std::move(c);
  // Enter replaces state_ without reading the old one, which may have gone with the previous
  // controller.
  Enter(controller_ ? controller_->DefaultState() : nullptr, 0.0f);
}

void Animator::Play(std::string_view stateName, int, float normalizedTime) {
  const AnimatorState* s = controller_ ? controller_->FindState(stateName) : nullptr;
  if (!s) {
    Log::Warning("Animator on " + gameObject()->Path() + ": no state \"" + std::string(stateName) +
                 "\"");
    return;
  }
  // Otherwise a state played while the object is inactive would be replaced by the default one in
  // OnEnable.
  resetOnEnable_ = false;
  // Negative infinity is kKeepTime. It must not reach Enter, which multiplies the time by the clip
  // length.
  const bool keep = std::isinf(normalizedTime) && normalizedTime < 0.0f;
  if (keep && s == state_) return;
  Enter(s, keep ? 0.0f : normalizedTime);
}

// normalizedTime counts in clip lengths: 0.5 in a clip of 2 seconds starts at 1 second. No pose is
// written here; that waits for the next Advance. Entering the same state again also restarts it
// and looks up its objects afresh.
void Animator::Enter(const AnimatorState* state, float normalizedTime) {
  state_ = state;
  ++serial_;
  time_ = static_cast<double>(normalizedTime) * Length();
  // Lets the next Advance fire events that sit exactly on the entry time, such as one at 0.
  freshState_ = true;
  advanced_ = false;
  endPosed_ = false;
  bindings_.assign(state_ && state_->clip ? state_->clip->curves.size() : 0, Binding{});
}

float Animator::Length() const { return state_ && state_->clip ? state_->clip->length : 0.0f; }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
  AnimatorStateInfo info;
  if (!state_) return info;
  info.name = state_->name;
  info.length = Length();
  info.speed = state_->speed;
  info.loop = state_->loop;
  if (info.length > 0.0f) {
    double n = time_ / info.length;
    // Frame times are floats: a clock a hair short of a whole pass has finished it.
    const double whole = std::round(n);
    // With a length of 0.3 and a clock of 0.299999, n is about 0.999997 and becomes 1, so a test
    // for "normalizedTime >= 1" passes.
    if (std::fabs(n - whole) < 1e-5) n = whole;
    info.normalizedTime = static_cast<float>(n);
  } else {
    // A state without length counts as finished, but only once it has had an update.
    info.normalizedTime = advanced_ ? 1.0f : 0.0f;
  }
  return info;
}

bool Animator::HasState(std::string_view stateName) const {
  return controller_ && controller_->FindState(stateName);
}

float Animator::GetClipLength(std::string_view clipName) const {
  const AnimationClip* c = controller_ ? controller_->FindClip(clipName) : nullptr;
  return c ? c->length : 0.0f;
}

void Animator::AddEventHandler(std::string functionName, Component* owner,
                               std::function<void(const AnimationEvent&)> fn) {
  handlers_.push_back(Handler{std::move(functionName), Ref<Component>(owner), std::move(fn)});
}

void Animator::RemoveEventHandlers(const Component* owner) {
  std::erase_if(handlers_, [&](const Handler& h) { return h.owner.Get() == owner; });
}

void Animator::OnEnable() {
  // The first enable has no state yet and takes the default. Later ones restart it only if
  // OnDisable set the flag and Play has not cleared it.
  if (resetOnEnable_ || !state_) Enter(controller_ ? controller_->DefaultState() : nullptr, 0.0f);
  resetOnEnable_ = false;
}

void Animator::OnDisable() { resetOnEnable_ = true; }

void Animator::LateUpdate() {
  const Time& t = engine().time();
  Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void Animator::Advance(float dt) {
  if (!state_) return;
  // Taken before the pose is written, since switching an object on or setting a property can run
  // code that plays another state.
  const uint64_t serial = serial_;
  const double from = time_;
  // Both speeds multiply, and a negative product runs back to 0 and stops there. The end is not
  // clamped, so normalizedTime can grow past 1.
  time_ = std::max(0.0, time_ + static_cast<double>(dt) * speed * state_->speed);
  const bool includeFrom = freshState_;
  freshState_ = false;
  advanced_ = true;
  const float length = Length();
  if (state_->clip && !state_->clip->curves.empty()) {
    // A looping clip of 1 second at clock 2.5 is posed at 0.5. A once-state writes its last pose a
    // single time and then leaves the properties free for others; if the clock runs back before
    // the end, posing resumes.
    if (state_->loop && length > 0.0f) {
      WritePose(static_cast<float>(std::fmod(time_, static_cast<double>(length))));
    } else if (time_ < length || !endPosed_) {
      endPosed_ = time_ >= length;
      WritePose(static_cast<float>(std::min(time_, static_cast<double>(length))));
    }
  }
  // After a switch, from and time_ belong to different states and span no meaningful interval.
  if (serial == serial_) FireEvents(from, time_, includeFrom);
}

void Animator::Resolve(const ClipCurve& curve, Binding& b) {
  // Set before the lookup, so a missing object or component is not searched for again each frame,
  // only when a state is next entered.
  b.resolved = true;
  Transform* t = transform()->Find(curve.path);
  if (!t) return;
  b.object = t->gameObject();
  if (curve.isActiveFlag()) return;
  Component* c = Properties().FindComponent(*t->gameObject(), curve.property, curve.type);
  if (!c) return;
  b.component = c;
  b.binding = Properties().Find(*c, curve.property);
}

void Animator::WritePose(float clipTime) {
  const AnimationClip& clip = *state_->clip;
  float value[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < clip.curves.size() && i < bindings_.size(); ++i) {
    const ClipCurve& curve = clip.curves[i];
    Binding& b = bindings_[i];
    if (!b.resolved) Resolve(curve, b);
    curve.Evaluate(clipTime, value);
    WriteCurve(curve, b, value);
  }
}

void Animator::WriteCurve(const ClipCurve& curve, Binding& b, const float* value) {
  if (curve.isActiveFlag()) {
    GameObject* o = b.object.Get();
    const bool on = value[0] >= 0.5f;
    // SetActive is called only on a real change, not on every frame the curve is sampled.
    if (o && o->activeSelf() != on) o->SetActive(on);
    return;
  }
  Component* c = b.component.Get();
  if (!c) return;
  PropertyValue v = MakePropertyValue(value, curve.size);
  // Merges the one animated channel into the current value: "localPosition.y" at 5 over (1, 2, 3)
  // writes (1, 5, 3). If the property can't be read, nothing is written, as the other channels
  // would be made up.
  if (curve.channel >= 0) {
    PropertyValue current;
    const bool read = b.binding ? (b.binding->get ? (current = b.binding->get(*c), true) : false)
                                : Properties().Get(*c, curve.property, current);
    if (!read) return;
    float channels[4];
    for (int k = 0; k < 4; ++k) channels[k] = PropertyChannel(current, k);
    channels[curve.channel] = value[0];
    v = MakePropertyValue(channels, PropertySize(current));
  }
  if (b.binding) {
    b.binding->set(*c, v);
  } else {
    Properties().Set(*c, curve.property, v);
  }
}

void Animator::FireEvents(double from, double to, bool includeFrom) {
  const AnimationClip* clip = state_ ? state_->clip.get() : nullptr;
  if (!clip || clip->events.empty() || to < from || (to == from && !includeFrom)) return;
  const uint64_t serial = serial_;
  const double length = clip->length;
  // The interval excludes its start and includes its end, so an event on a frame boundary fires in
  // one frame and not again in the next. The first update after entry includes the start too.
  auto due = [&](double at) { return (includeFrom ? at >= from : at > from) && at <= to; };
  const bool loop = state_->loop && length > 0.0;
  // Begins at the pass that holds the old time. With length 1, going from 0.9 to 1.1 fires an
  // event at 0.05 in the second pass, at 1.05.
  double base = loop ? std::floor(from / length) * length : 0.0;
  // The cap bounds the work of one huge step over a very short loop; events in later passes of
  // that step are dropped.
  for (int pass = 0; pass < 64 && base <= to; ++pass, base += length) {
    for (const AnimationEvent& e : clip->events) {
      if (!due(base + e.time)) continue;
      Fire(e);
      // An event that changes the state or turns the animator off ends this pass.
      if (serial != serial_ || !isActiveAndEnabled()) return;
    }
    if (!loop) break;
  }
}

void Animator::Fire(const AnimationEvent& e) {
  const std::vector<Handler> handlers = handlers_;  // handlers may add or remove handlers
  for (const Handler& h : handlers) {
    // The owner is checked just before its call because an earlier handler may have destroyed it.
    // A handler that switches the state does not keep the others from getting this event.
    if (h.functionName == e.functionName && h.owner.Alive() && h.fn) h.fn(e);
  }
  // Gathered before the calls, so a receiver that adds a component does not disturb the walk over
  // the list.
  std::vector<AnimationEventReceiver*> receivers;
  for (const auto& c : gameObject()->components()) {
    if (auto* r = dynamic_cast<AnimationEventReceiver*>(c.get())) receivers.push_back(r);
  }
  for (AnimationEventReceiver* r : receivers) r->OnAnimationEvent(e);
}

}  // namespace plat
