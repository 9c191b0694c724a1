/*
 * Shared helpers for the tools: finding the level controller, posting messages, keeping the
 * fragment lists, placing the fragments' holder, random numbers and camera moves. The found level,
 * the listener flag and the generator live in one state object per engine. The fragment lists
 * belong to the game manager, and callers get pointers straight into them after dead references
 * are removed.
 */
#include "tools/tool_support.h"

#include <algorithm>

#include "core/game_config.h"
#include "core/game_manager.h"
#include "frame/message_center.h"
#include "platform/core/engine.h"
#include "platform/fracture/fracture.h"
#include "platform/fracture/fracture_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/view/camera.h"
#include "tools/camera_control.h"
#include "tools/level_link.h"

namespace tools {
namespace {

struct ToolRun {
  // Held as a component reference, which turns null when the level goes away; Level() casts it
  // back to LevelLink.
  plat::Ref<plat::Component> level;  // the level controller, once found
  bool listening = false;
  std::mt19937 rng;
  bool seeded = false;
};

ToolRun& Run() { return plat::Engine::Current().Service<ToolRun>(); }

void Prune(std::vector<plat::Ref<plat::Transform>>& list) {
  std::erase_if(list, [](const plat::Ref<plat::Transform>& r) { return !r; });
}

}  // namespace

// The scene is searched only while there is no live cached level. A failed search caches null, so
// the next call searches again.
LevelLink* Level() {
  ToolRun& run = Run();
  if (plat::Component* found = run.level.Get()) return dynamic_cast<LevelLink*>(found);
  auto* level = plat::Engine::Current().scene().FindObjectOfType<LevelLink>();
  run.level = dynamic_cast<plat::Component*>(level);
  return level;
}

GameState LevelState() {
  LevelLink* level = Level();
  return level ? level->State() : GameState::None;
}

const GameConfig& Tunables() {
  // Stands in while there is no game manager. The result is a reference, so callers should read
  // from it and not keep it beyond the manager's life.
  static const GameConfig defaults;
  const GameManager* manager = GameManager::Instance();
  return manager ? manager->config : defaults;
}

std::shared_ptr<Frame::s_message> Message(const std::string& type) {
  auto msg = std::make_shared<Frame::s_message>();
  msg->m_type = type;
  return msg;
}

void Post(std::shared_ptr<Frame::s_message> msg) {
  Frame::MessageCenter::Instance()->add_message(std::move(msg));
}

void Post(const std::string& type, float value) {
  auto msg = Message(type);
  msg->m_float = value;
  Post(std::move(msg));
}

// any_cast matches the exact stored type, so only these four forms are recognised. Another type,
// such as a pointer to a component, gives null, as does an empty item.
plat::Transform* TransformOf(const std::any& item) {
  if (const auto* r = std::any_cast<plat::Ref<plat::Transform>>(&item)) return r->Get();
  if (const auto* r = std::any_cast<plat::Ref<plat::GameObject>>(&item)) {
    plat::GameObject* o = r->Get();
    return o ? o->transform() : nullptr;
  }
  if (const auto* t = std::any_cast<plat::Transform*>(&item)) return *t;
  if (const auto* o = std::any_cast<plat::GameObject*>(&item))
    return *o ? (*o)->transform() : nullptr;
  return nullptr;
}

// The caller gets the manager's own list, so edits to it are lasting. Null means there is no
// manager, which is not the same as an empty list.
std::vector<plat::Ref<plat::Transform>>* Fragments() {
  GameManager* manager = GameManager::Instance();
  if (!manager) return nullptr;
  Prune(manager->Fragments);
  return &manager->Fragments;
}

std::vector<plat::Ref<plat::Transform>>* AllFragments() {
  GameManager* manager = GameManager::Instance();
  if (!manager) return nullptr;
  Prune(manager->AllFragemts);
  return &manager->AllFragemts;
}

bool Contains(const std::vector<plat::Ref<plat::Transform>>& list, const plat::Transform* t) {
  // A dead reference also reads as null, so without this test a null transform could seem to be
  // listed.
  if (!t) return false;
  return std::any_of(list.begin(), list.end(),
                     [t](const plat::Ref<plat::Transform>& r) { return r.Get() == t; });
}

bool Remove(std::vector<plat::Ref<plat::Transform>>& list, const plat::Transform* t) {
  const size_t before = list.size();
  std::erase_if(list, [t](const plat::Ref<plat::Transform>& r) { return !r || r.Get() == t; });
  return t && list.size() != before && !Contains(list, t);
}

// Relies on Fragments() to drop dead references first; otherwise destroyed pieces would still
// count as being in the mortar.
bool AnyPieceInMortar() {
  const auto* inside = Fragments();
  return inside && !inside->empty();
}

void KeepFragmentListsClean() {
  plat::Engine& engine = plat::Engine::Current();
  ToolRun& run = Run();
  if (run.listening) return;
  // Set once per engine, so repeated calls do not add the listener again.
  run.listening = true;
  plat::FractureManager::AddDemolishListener(
      engine, [](plat::Fracture& piece, const std::vector<plat::GameObject*>&) {
        GameManager* manager = GameManager::Instance();
        if (!manager) return;
        // AllFragemts is the plate's: it swaps a demolished piece for its fragments there.
        Remove(manager->Fragments, piece.transform());
      });
}

void KeepFragmentsWithTheMaterials() {
  LevelLink* level = Level();
  plat::Transform* holder = level ? level->MaterialsHolder() : nullptr;
  if (!holder) return;
  plat::Transform* root = plat::FractureManager::Of(plat::Engine::Current()).transform();
  // A holder already placed, or already holding pieces, stays: moving it would move them.
  if (root->parent() || root->childCount() > 0) return;
  // The parent comes first, because the local values copied next are relative to it. When that
  // parent is the plate's materials root, Plate::HoldFragments later finds the holder in place and
  // leaves it.
  root->SetParent(holder->parent(), false);
  root->SetLocalPosition(holder->localPosition());
  root->SetLocalRotation(holder->localRotation());
  root->SetLocalScale(holder->localScale());
}

std::mt19937& Random() {
  ToolRun& run = Run();
  // Seeded on first use. An engine seed other than 0 gives the same sequence on each run, and 0
  // takes a random one. This generator is separate from the plate's, so draws from one do not
  // shift the other.
  if (!run.seeded) {
    const uint64_t seed = plat::Engine::Current().options().seed;
    run.rng.seed(seed ? static_cast<std::mt19937::result_type>(seed) : std::random_device{}());
    run.seeded = true;
  }
  return run.rng;
}

// Does nothing without a main camera or when that camera has no CameraControl.
void MoveMainCamera(int poseIndex) {
  plat::Camera* cam = plat::Camera::main();
  if (!cam) return;
  if (auto* control = cam->gameObject()->GetComponent<CameraControl>()) {
    control->MoveToInfo(poseIndex);
  }
}

}  // namespace tools
