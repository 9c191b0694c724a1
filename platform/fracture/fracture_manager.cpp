/*
 * Keeps the current fragment holder and the demolition listeners in one state object owned by the
 * engine. Of asks Find first and creates a holder when none is usable; one placed by a template
 * enters the same slot through Awake.
 */
#include "platform/fracture/fracture_manager.h"

#include "platform/core/engine.h"
#include "platform/fracture/fracture.h"
#include "platform/scene/scene.h"

namespace plat {
namespace {

struct FractureState {
  Ref<FractureManager> manager;
  std::vector<FractureManager::DemolishListener> listeners;
};

}  // namespace

FractureManager& FractureManager::Of(Engine& engine) {
  if (FractureManager* m = Find(engine)) return *m;
  GameObject* o = engine.scene().CreateObject(kObjectName);
  FractureManager* m = o->AddComponent<FractureManager>();
  // Awake leaves the slot alone while an old manager awaiting destruction is still alive, so the
  // new one is stored here explicitly.
  engine.Service<FractureState>().manager = m;
  return *m;
}

FractureManager* FractureManager::Find(Engine& engine) {
  FractureState& s = engine.Service<FractureState>();
  FractureManager* m = s.manager.Get();
  // A holder about to be destroyed counts as missing; new fragments under it would vanish with it.
  if (m && !m->gameObject()->destroyPending()) return m;
  return nullptr;
}

void FractureManager::AddDemolishListener(Engine& engine, DemolishListener listener) {
  engine.Service<FractureState>().listeners.push_back(std::move(listener));
}

void FractureManager::NotifyDemolished(Engine& engine, Fracture& piece,
                                       const std::vector<GameObject*>& fragments) {
  // A copy: a listener may add another.
  const auto listeners = engine.Service<FractureState>().listeners;
  for (const auto& l : listeners) l(piece, fragments);
}

void FractureManager::Awake() {
  // One placed by a template becomes the engine's manager unless one already exists.
  FractureState& s = engine().Service<FractureState>();
  if (!s.manager.Alive()) s.manager = this;
}

void FractureManager::OnDestroy() {
  FractureState& s = engine().Service<FractureState>();
  // A manager that was already replaced must not clear its successor.
  if (s.manager.Get() == this) s.manager.Reset();
}

}  // namespace plat
