/*
 * Links a component to its owner's scene and engine, and pairs OnEnable with OnDisable as its
 * enabled flag changes, stopping its routines on the way out.
 */
#include "platform/scene/component.h"

#include "platform/core/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"

namespace plat {

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }
Engine& Component::engine() const { return owner_->scene().engine(); }
const std::string& Component::name() const { return owner_->name(); }

bool Component::isActiveAndEnabled() const {
  return owner_ && enabled_ && owner_->activeInHierarchy() && !destroyPending_;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake, or under an inactive object, only the flag changes. GameObject reads it when it
  // activates its components and calls OnEnable then.
  if (!owner_ || !owner_->activeInHierarchy() || !awoken_) return;
  if (enabled && !onEnableCalled_) {
    // Set before the hook, so a nested SetEnabled or activation does not call OnEnable twice.
    onEnableCalled_ = true;
    OnEnable();
  } else if (!enabled && onEnableCalled_) {
    onEnableCalled_ = false;
    OnDisable();
    engine().scheduler().StopAll(this);
  }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  // The routine is dropped unstarted and the caller gets a default handle.
  if (!isActiveAndEnabled()) return {};
  return engine().scheduler().Start(std::move(routine), this);
}

void Component::StopCoroutine(const RoutineHandle& handle) {
  if (handle) engine().scheduler().Stop(handle);
}

void Component::StopAllCoroutines() { engine().scheduler().StopAll(this); }

void Component::Deserialize(FieldReader& fields) {}

}  // namespace plat
