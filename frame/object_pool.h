#pragma once

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/pool_tag.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"

namespace Frame {

// Hands out scene objects made from templates and takes them back for reuse, first in
// first out per key (the template's resource path, or its name for a template given
// directly). One pool per engine run.
class ObjectPool {
 public:
  static ObjectPool* Instance();

  // An idle object of that key under _parent (world position kept), active; else a new
  // copy of the template; none (logged) when there is no such template.
  plat::GameObject* Create(const std::string& _path, plat::Transform* _parent);
  plat::GameObject* Create(const plat::Template* _path, plat::Transform* _parent);
  // Makes the object inactive and idle in its key's queue; an idle object is left alone.
  void Recycle(plat::GameObject* _obj);
  // Recycles the object after _delay seconds of game time, if it still exists then.
  void Recycle(plat::GameObject* _obj, float _delay);
  void RecycleObjs(const std::vector<plat::GameObject*>& _objs);
  // Makes _count objects of _path under _parent and gives each back at once.
  void PoolInit(const std::string& _path, int _count, plat::Transform* _parent);
  // Forgets every queue; the idle objects stay where they are.
  void Clear();

  // Idle objects queued under a key (for checks and tools).
  size_t IdleCount(const std::string& key) const;

  std::unordered_map<std::string, std::deque<plat::Ref<plat::GameObject>>> pools;

 private:
  plat::GameObject* TakeIdle(const std::string& key, plat::Transform* parent);
  plat::GameObject* MakeCopy(const plat::Template& t, const std::string& key,
                             plat::Transform* parent);
};

}  // namespace Frame
