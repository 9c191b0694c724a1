/*
 * Owns the life cycle of an object's components and its place in the scene tree. Components are
 * registered with the scene when they join and unregistered before they are destroyed. Changing
 * the active flag or the parent leads to RefreshActiveInHierarchy, which runs the enable or
 * disable hooks here and then moves down to the children. Hooks can change the tree or the flags
 * while this runs, so state is read again after they return.
 */
#include "platform/scene/game_object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/scene/scene.h"

namespace plat {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
  // The Transform skips Attach, so no hook runs during construction, and it takes slot 0, where
  // transform() expects it.
  auto t = std::make_unique<Transform>();
  t->owner_ = this;
  components_.push_back(std::move(t));
  scene_->Register(components_.front().get());
}

GameObject::~GameObject() {
  for (auto& c : components_) scene_->Unregister(c.get());
}

std::string GameObject::Path() const {
  if (!parent_) return name_;
  return parent_->Path() + "/" + name_;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->owner_ = this;
  components_.push_back(std::move(component));
  scene_->Register(raw);
  if (activeInHierarchy_) {
    raw->awoken_ = true;
    raw->Awake();
    // Awake may have disabled or destroyed the component or deactivated the object. It may also
    // have switched the component off and on, in which case SetEnabled has already called
    // OnEnable.
    if (raw->enabled_ && !raw->destroyPending_ && activeInHierarchy_ && !raw->onEnableCalled_) {
      raw->onEnableCalled_ = true;
      raw->OnEnable();
    }
  }
}

void GameObject::SwapTransform(std::unique_ptr<Transform> replacement) {
  Transform* old = transform();
  replacement->CopyLocalFrom(*old);
  replacement->owner_ = this;
  // Carrying these flags over spares the replacement a second Awake or OnEnable.
  replacement->awoken_ = old->awoken_;
  replacement->onEnableCalled_ = old->onEnableCalled_;
  // Must come before the assignment below, which destroys the old Transform.
  scene_->Unregister(old);
  components_.front() = std::move(replacement);
  scene_->Register(components_.front().get());
  for (GameObject* child : children_) child->transform()->MarkDirty();
}

void GameObject::SetParentInternal(GameObject* newParent, int siblingIndex) {
  if (newParent == parent_) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) list.erase(it);
    // A negative index means last. The index counts the siblings left after the erase: moving A to
    // 1 in [A, B, C] gives [B, A, C].
    int idx = std::clamp(siblingIndex < 0 ? static_cast<int>(list.size()) : siblingIndex, 0,
                         static_cast<int>(list.size()));
    list.insert(list.begin() + idx, this);
    return;
  }
  if (parent_) {
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  } else {
    scene_->RemoveRoot(this);
  }
  parent_ = newParent;
  if (parent_) {
    auto& list = parent_->children_;
    int idx = std::clamp(siblingIndex < 0 ? static_cast<int>(list.size()) : siblingIndex, 0,
                         static_cast<int>(list.size()));
    list.insert(list.begin() + idx, this);
  } else {
    scene_->AddRoot(this, siblingIndex);
  }
  // Runs after both links are updated, since the result depends on the new parent and the hooks
  // may look at the tree.
  RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  // Descendants depend on this object only through this flag, so when it is unchanged the walk can
  // stop.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) {
    ActivateComponents();
  } else {
    DeactivateComponents();
  }
  // Children may be re-parented or destroyed by the hooks; walk a copy.
  std::vector<Ref<GameObject>> kids(children_.begin(), children_.end());
  for (auto& k : kids) {
    // A child moved elsewhere by a hook was already refreshed under its new parent.
    if (GameObject* child = k.Get(); child && child->parent_ == this) {
      child->RefreshActiveInHierarchy();
    }
  }
}

void GameObject::ActivateComponents() {
  // Indexing survives a hook that adds a component and reallocates the vector. On an active object
  // Attach has already run the newcomer's hooks, and the flags keep them from running again here.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!activeInHierarchy_) return;
    if (c->destroyPending_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_ && !c->onEnableCalled_ && activeInHierarchy_) {
      c->onEnableCalled_ = true;
      c->OnEnable();
    }
  }
}

void GameObject::DeactivateComponents() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // A component that never had OnEnable gets no OnDisable.
    if (c->onEnableCalled_) {
      c->onEnableCalled_ = false;
      c->OnDisable();
      scene_->engine().scheduler().StopAll(c);
    }
  }
}

}  // namespace plat
