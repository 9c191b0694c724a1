/*
 * Reuses scene objects through one queue per key: Create asks TakeIdle for a queued object and has
 * MakeCopy instantiate the template only when there is none. MakeCopy stamps the copy with a
 * PoolTag holding its key, which is how Recycle finds the queue again. The tag's idle flag mirrors
 * membership of a queue, so code that moves an object in or out must change both.
 */
#include "frame/object_pool.h"

#include "frame/task.h"
#include "frame/utils.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"

namespace Frame {

ObjectPool* ObjectPool::Instance() { return &plat::Engine::Current().Service<ObjectPool>(); }

plat::GameObject* ObjectPool::TakeIdle(const std::string& key, plat::Transform* parent) {
  auto it = pools.find(key);
  while (it != pools.end() && !it->second.empty()) {
    plat::GameObject* obj = it->second.front().Get();
    it->second.pop_front();
    if (!obj || obj->destroyPending()) {
      // A dead entry costs the whole queue rather than a scan of it.
      for (auto& ref : it->second) {
        // Survivors leave the queue too, so their mark is cleared; with it still set, Recycle
        // would ignore them from then on.
        if (plat::GameObject* rest = ref.Get()) {
          if (auto* tag = rest->GetComponent<PoolTag>()) tag->idle = false;
        }
      }
      pools.erase(it);
      return nullptr;
    }
    if (auto* tag = obj->GetComponent<PoolTag>()) tag->idle = false;
    // Moved before it is activated, so it is already under its new parent when it becomes active.
    obj->transform()->SetParent(parent, true);
    obj->SetActive(true);
    return obj;
  }
  return nullptr;
}

plat::GameObject* ObjectPool::MakeCopy(const plat::Template& t, const std::string& key,
                                       plat::Transform* parent) {
  plat::GameObject* obj = plat::Engine::Current().resources().Instantiate(t, parent);
  if (!obj) return nullptr;
  obj->AddComponent<PoolTag>()->path = key;
  return obj;
}

plat::GameObject* ObjectPool::Create(const std::string& _path, plat::Transform* _parent) {
  if (plat::GameObject* obj = TakeIdle(_path, _parent)) return obj;
  const plat::Template* t = plat::Engine::Current().resources().LoadTemplate(_path);
  if (!t) {
    plat::Log::Error("预设读取失败:" + _path);
    return nullptr;
  }
  return MakeCopy(*t, _path, _parent);
}

plat::GameObject* ObjectPool::Create(const plat::Template* _path, plat::Transform* _parent) {
  if (!_path) {
    plat::Log::Error("预设读取失败:");
    return nullptr;
  }
  // Templates whose roots share a name share a queue, so names must differ where the objects must
  // not be mixed.
  const std::string& key = _path->root.name;
  if (plat::GameObject* obj = TakeIdle(key, _parent)) return obj;
  return MakeCopy(*_path, key, _parent);
}

void ObjectPool::Recycle(plat::GameObject* _obj) {
  if (!_obj) {
    plat::Log::Error("回收失败，对象为空！");
    return;
  }
  auto* tag = _obj->GetComponent<PoolTag>();
  if (!tag) {
    plat::Log::Error("回收失败，标识丢失！");
    return;
  }
  if (tag->idle) return;  // already queued: a second entry would hand it out twice
  tag->idle = true;
  _obj->SetActive(false);
  pools[tag->path].push_back(_obj);
}

void ObjectPool::Recycle(plat::GameObject* _obj, float _delay) {
  plat::Ref<plat::GameObject> target(_obj);
  auto task = std::make_shared<Task>(Utils::Delay(_delay), nullptr, true);
  task->Finished += [target](bool) {
    if (plat::GameObject* obj = target.Get()) ObjectPool::Instance()->Recycle(obj);
  };
}

void ObjectPool::RecycleObjs(const std::vector<plat::GameObject*>& _objs) {
  for (plat::GameObject* obj : _objs) Recycle(obj);
}

// _count is a level to reach, not a number to add: with three live idle objects and a _count of 5,
// Create reuses the three and makes two, leaving five queued.
void ObjectPool::PoolInit(const std::string& _path, int _count, plat::Transform* _parent) {
  // All are made before any is given back, so each one is a separate object.
  std::vector<plat::GameObject*> made;
  for (int i = 0; i < _count; ++i) {
    plat::GameObject* obj = Create(_path, _parent);
    // Stops at the first failure; the objects made so far are still given back below.
    if (!obj) break;
    made.push_back(obj);
  }
  RecycleObjs(made);
}

void ObjectPool::Clear() {
  // Forgotten objects are no longer queued, so a later Recycle may queue them again.
  for (auto& [key, queue] : pools) {
    for (auto& ref : queue) {
      if (plat::GameObject* obj = ref.Get()) {
        if (auto* tag = obj->GetComponent<PoolTag>()) tag->idle = false;
      }
    }
  }
  pools.clear();
}

size_t ObjectPool::IdleCount(const std::string& key) const {
  auto it = pools.find(key);
  return it == pools.end() ? 0 : it->second.size();
}

}  // namespace Frame
