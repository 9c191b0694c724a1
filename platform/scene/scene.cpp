/*
 * Creates, looks up, updates and frees the objects of one scene. objects_ owns them, while roots_
 * and live_ hold plain pointers that must be kept in step. A Destroy call marks and queues its
 * target; FlushDestroyed later runs the hooks and frees it, repeating until the hooks queue
 * nothing more. The Run methods walk live_ by index, so an unregistered component leaves a null
 * there instead of shifting its neighbours, and the gaps are closed only at the end of a flush.
 */
#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace plat {

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() { Clear(); }

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = owned.get();
  // Taken before the push, so it equals the position the object is about to get; DestroyNow uses
  // it to find the owning entry.
  raw->objectIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  roots_.push_back(raw);
  if (parent) raw->transform()->SetParent(parent, false);
  return raw;
}

void Scene::Register(Component* component) {
  component->liveIndex_ = live_.size();
  live_.push_back(component);
}

void Scene::Unregister(Component* component) {
  const size_t i = component->liveIndex_;
  if (i < live_.size() && live_[i] == component) {
    live_[i] = nullptr;
    ++deadEntries_;
  }
}

// Survivors keep their order and get new indexes: {A, null, B} becomes {A, B}, with B moved from 2
// to 1. This must not run while a loop is walking live_, which would then skip entries.
void Scene::CompactLive() {
  size_t out = 0;
  for (Component* c : live_) {
    if (!c) continue;
    c->liveIndex_ = out;
    live_[out++] = c;
  }
  live_.resize(out);
  deadEntries_ = 0;
}

void Scene::AddRoot(GameObject* object, int index) {
  // A negative index appends and a large one is clamped: with 3 roots, -1 and 7 both give position
  // 3.
  int idx = index < 0 ? static_cast<int>(roots_.size())
                      : std::clamp(index, 0, static_cast<int>(roots_.size()));
  roots_.insert(roots_.begin() + idx, object);
}

void Scene::RemoveRoot(GameObject* object) {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
}

void Scene::CollectPending(GameObject* object, std::vector<GameObject*>& out) {
  object->destroyPending_ = true;
  for (auto& c : object->components_) c->destroyPending_ = true;
  out.push_back(object);
  for (GameObject* child : object->children_) CollectPending(child, out);
}

void Scene::Destroy(GameObject* object) {
  if (!object || object->destroyPending_) return;
  // Only this object is marked now; its descendants are marked when DestroyNow collects them. The
  // mark makes a repeated call do nothing.
  object->destroyPending_ = true;
  pendingObjects_.push_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroyPending_) return;
  if (component == component->gameObject()->transform()) {
    Destroy(component->gameObject());
    return;
  }
  component->destroyPending_ = true;
  pendingComponents_.push_back(component);
}

void Scene::DestroyNow(GameObject* object) {
  // Hooks first, for the whole subtree (parents before children), then free it.
  std::vector<GameObject*> subtree;
  CollectPending(object, subtree);
  std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
  for (auto& r : refs) {
    GameObject* o = r.Get();
    if (!o) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->onEnableCalled_) {
        // Cleared before the call, so OnDisable can't run twice for the same enabling.
        c->onEnableCalled_ = false;
        c->OnDisable();
      }
      engine_.scheduler().StopAll(c);
      if (c->awoken_) c->OnDestroy();
    }
  }
  if (GameObject* p = object->parent_) {
    auto& list = p->children_;
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
  } else {
    RemoveRoot(object);
  }
  object->parent_ = nullptr;
  // Free children before parents so no object outlives the list that names it.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* o = *it;
    // Collected as A, B, C, a chain is freed as C, B, A, so the pointers dropped here name objects
    // that are already gone.
    o->children_.clear();
    const size_t i = o->objectIndex_;
    if (i < objects_.size() && objects_[i].get() == o) {
      // Swapping with the last entry avoids shifting the list: of 5 objects, freeing index 1 moves
      // the one at 4 to 1, and its stored index must follow.
      std::swap(objects_[i], objects_.back());
      objects_[i]->objectIndex_ = i;
      objects_.pop_back();
    }
  }
}

void Scene::DestroyImmediate(GameObject* object) {
  if (object) DestroyNow(object);
}

void Scene::FlushDestroyed() {
  while (!pendingComponents_.empty() || !pendingObjects_.empty()) {
    // Hooks may call Destroy, so the batch is moved out first; new requests land in the emptied
    // list and the outer loop picks them up.
    auto comps = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (auto& ref : comps) {
      Component* c = ref.Get();
      if (!c) continue;
      GameObject* o = c->gameObject();
      if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        c->OnDisable();
      }
      engine_.scheduler().StopAll(c);
      if (c->awoken_) c->OnDestroy();
      Unregister(c);
      auto& list = o->components_;
      list.erase(std::remove_if(list.begin(), list.end(),
                                [c](const auto& p) { return p.get() == c; }),
                 list.end());
    }
    auto objs = std::move(pendingObjects_);
    pendingObjects_.clear();
    for (auto& ref : objs) {
      if (GameObject* o = ref.Get()) DestroyNow(o);
    }
  }
  // Both limits must be passed: 65 nulls compact a list of 259 entries but not one of 260.
  if (deadEntries_ > 64 && deadEntries_ * 4 > live_.size()) CompactLive();
}

void Scene::Clear() {
  pendingObjects_.clear();
  pendingComponents_.clear();
  while (!roots_.empty()) DestroyNow(roots_.back());
  objects_.clear();
  live_.clear();
  deadEntries_ = 0;
}

namespace {

// A whole list is compared before any child list, so a root wins over a deeper match. After that
// each subtree is finished in turn, so A/C/X is found before B/X.
GameObject* FindIn(const std::vector<GameObject*>& list, std::string_view name, bool inactive) {
  for (GameObject* o : list) {
    if (o->destroyPending()) continue;
    if (!inactive && !o->activeInHierarchy()) continue;
    if (o->name() == name) return o;
  }
  for (GameObject* o : list) {
    if (o->destroyPending()) continue;
    if (!inactive && !o->activeInHierarchy()) continue;
    if (GameObject* found = FindIn(o->children(), name, inactive)) return found;
  }
  return nullptr;
}

GameObject* FindPath(const std::vector<GameObject*>& roots, std::string_view path, bool inactive) {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (GameObject* r : roots) {
    if (r->destroyPending() || r->name() != first) continue;
    if (slash == std::string_view::npos) return r;
    // The rest of the path goes to this root's transform; when nothing fits, the search moves on
    // to the next root of the same name.
    Transform* t = r->transform()->Find(path.substr(slash + 1));
    if (t && (inactive || t->gameObject()->activeInHierarchy())) return t->gameObject();
  }
  return nullptr;
}

}  // namespace

GameObject* Scene::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) return FindPath(roots_, nameOrPath, false);
  return FindIn(roots_, nameOrPath, false);
}

GameObject* Scene::FindIncludingInactive(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) return FindPath(roots_, nameOrPath, true);
  return FindIn(roots_, nameOrPath, true);
}

void Scene::RunStart() {
  // The count is fixed up front, so components registered by a Start hook wait for the next call.
  // The second bound covers a list that shrinks meanwhile.
  const size_t n = live_.size();
  for (size_t i = 0; i < n && i < live_.size(); ++i) {
    Component* c = live_[i];
    if (c && !c->started_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    }
  }
}

void Scene::RunUpdate() {
  const size_t n = live_.size();
  for (size_t i = 0; i < n && i < live_.size(); ++i) {
    Component* c = live_[i];
    // Needing started_ keeps a component created in mid-frame from updating before its Start.
    if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
  }
}

void Scene::RunFixedUpdate() {
  const size_t n = live_.size();
  for (size_t i = 0; i < n && i < live_.size(); ++i) {
    Component* c = live_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
  }
}

void Scene::RunLateUpdate() {
  const size_t n = live_.size();
  for (size_t i = 0; i < n && i < live_.size(); ++i) {
    Component* c = live_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
  }
}

void Scene::ForEachActiveComponent(const std::function<void(Component&)>& fn) {
  const size_t n = live_.size();
  for (size_t i = 0; i < n && i < live_.size(); ++i) {
    Component* c = live_[i];
    // Unlike the update phases, this also visits components whose Start hasn't run yet.
    if (c && c->isActiveAndEnabled()) fn(*c);
  }
}

}  // namespace plat
