/*
 * Declares the scene tree's node, which owns its components and offers typed lookups over itself,
 * its descendants and its ancestors. Both ways of adding a component go through Attach, which sets
 * the owner, registers it with the scene and runs its first hooks. Lookups scan the component list
 * with dynamic_cast at each call, so they match base classes and cost time in proportion to what
 * they visit. Components already marked for destruction are left out of them.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace plat {

class Scene;

// A node of the scene tree: a name, an active flag, a layer, a tag and its components.
// The first component is always its Transform (or a subclass of it).
class GameObject : public Tracked {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // True from the moment a destroy was requested; the object goes at the end of the frame.
  bool destroyPending() const { return destroyPending_; }

  // The cast is unchecked: it relies on the constructor and SwapTransform putting nothing but a
  // Transform in front, and on the list never being empty.
  Transform* transform() const { return static_cast<Transform*>(components_.front().get()); }
  Scene& scene() const { return *scene_; }

  // On an active object Awake, and OnEnable if enabled, run before this returns. Values set
  // through the returned pointer come too late for them; pass those as constructor arguments.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
  }

  // Replaces the Transform by a subclass (a UI rect), keeping position, tree and children.
  template <class T>
  T* ReplaceTransform() {
    // T must derive from Transform. The old one is destroyed in the swap, so pointers to it must
    // be fetched again.
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    SwapTransform(std::move(owned));
    return raw;
  }

  // Returns the first match in the order of attachment, or null.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
    }
    return out;
  }
  // Searches depth first, starting with this object: an earlier child's whole subtree comes before
  // the next child. An inactive object ends its branch, as everything below it is inactive too.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : children_) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  // Appends to out without clearing it, which lets the recursion share one list and callers gather
  // from several roots.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (GameObject* child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  // Starts at this object, not its parent, and looks at inactive objects as well.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }

  // Path of names from the root, such as "Canvas/UIPanel/MainUI".
  std::string Path() const;

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;

  void Attach(std::unique_ptr<Component> component);
  void SwapTransform(std::unique_ptr<Transform> replacement);
  // Also reorders within the same parent. A null parent makes the object a root, and a negative
  // index puts it last.
  void SetParentInternal(GameObject* parent, int siblingIndex);
  void RefreshActiveInHierarchy();
  void ActivateComponents();
  void DeactivateComponents();

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  // Cached result of activeSelf_ and the parent's own cached value, so a child with activeSelf_
  // true under an inactive parent holds false here. RefreshActiveInHierarchy must run whenever
  // either input changes.
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  size_t objectIndex_ = 0;  // place in the scene's list of owned objects
  // The tree links are plain pointers and own nothing; the two sides must be changed together, as
  // SetParentInternal does.
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  // Owned here, in order of attachment with the Transform first.
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace plat
