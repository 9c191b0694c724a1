#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/game_object.h"

namespace plat {

class Engine;

// Owns every scene object. Destruction requested during a frame takes effect at its end.
class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }

  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Destroys at once; for tools and tests, never from inside a component's hook.
  void DestroyImmediate(GameObject* object);
  // Destroys every object (the end of a run).
  void Clear();

  // The first active object with this name, or, for a path with "/", the object at that path
  // from a root ("Canvas/UIPanel").
  GameObject* Find(std::string_view nameOrPath) const;
  // Same, but also finds inactive objects.
  GameObject* FindIncludingInactive(std::string_view nameOrPath) const;

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (GameObject* root : roots_) {
      if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (GameObject* root : roots_) root->GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }

  const std::vector<GameObject*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }

  // Frame phases, called by the engine.
  void RunStart();
  void RunUpdate();
  void RunFixedUpdate();
  void RunLateUpdate();
  void FlushDestroyed();
  void ForEachActiveComponent(const std::function<void(Component&)>& fn);

 private:
  friend class GameObject;

  void Register(Component* component);
  void Unregister(Component* component);
  void CompactLive();
  void AddRoot(GameObject* object, int index);
  void RemoveRoot(GameObject* object);
  void DestroyNow(GameObject* object);
  void CollectPending(GameObject* object, std::vector<GameObject*>& out);

  Engine& engine_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> live_;  // creation order; null entries are compacted away
  size_t deadEntries_ = 0;
  std::vector<Ref<GameObject>> pendingObjects_;
  std::vector<Ref<Component>> pendingComponents_;
};

}  // namespace plat
