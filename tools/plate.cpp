/*
 * Runs the plate and ties the breaking of materials to it. One state object per engine holds the
 * latest plate, the random generator and the flag that the demolish listener is in place. The
 * listener swaps a broken piece for its fragments in the game manager's list and then reports
 * progress to the level, while Update watches the level state and takes the fragments' holder
 * under the plate on entering Broken. An init message puts the plate back at rest.
 */
#include "tools/plate.h"

#include <algorithm>
#include <random>

#include "core/constant.h"
#include "core/game_manager.h"
#include "frame/message_center.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/fracture/fracture.h"
#include "platform/fracture/fracture_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "tools/level_link.h"
#include "tools/mark_material.h"
#include "tools/tool_support.h"

namespace {

struct PlateState {
  // A non-zero engine seed makes the landing points repeatable, and only its low 32 bits are used.
  // Zero asks for a fresh random seed.
  PlateState() {
    const uint64_t seed = plat::Engine::Current().options().seed;
    rng.seed(seed != 0 ? static_cast<uint32_t>(seed) : std::random_device{}());
  }
  plat::Ref<Plate> instance;
  std::mt19937 rng;
  bool watching = false;
};

// Local place for an empty fragments' holder when the materials' holder is not under the plate's
// root to copy from.
const plat::Vec3 kHolderHome(-2.401111f, -1.248445f, 2.12333f);

PlateState& State() { return plat::Engine::Current().Service<PlateState>(); }

bool Listed(const std::vector<plat::Ref<plat::Transform>>& list, const plat::Transform* t) {
  return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.Get() == t; });
}

// A piece of a picked material: under one of them, or already counted among the fragments.
bool OfTheLevel(const GameManager& manager, const plat::Fracture& piece) {
  if (Listed(manager.AllFragemts, piece.transform())) return true;
  const LevelLink* level = tools::Level();
  if (!level) return false;
  for (const plat::Ref<MarkMaterial>& m : level->MaterialPieces()) {
    if (m && piece.transform()->IsChildOf(m->transform())) return true;
  }
  return false;
}

// The membership test must come before the list is edited, since being listed is one way a piece
// qualifies. With A listed and broken into B and C, the list becomes B and C, so a later break of
// B counts too. Progress is reported last, when the list already holds the new fragments.
void OnDemolished(plat::Fracture& piece, const std::vector<plat::GameObject*>& fragments) {
  GameManager* manager = GameManager::Instance();
  if (!manager || !OfTheLevel(*manager, piece)) return;
  auto& all = manager->AllFragemts;
  std::erase_if(all, [&](const auto& r) { return !r || r.Get() == piece.transform(); });
  for (plat::GameObject* f : fragments) {
    if (f && !Listed(all, f->transform())) all.emplace_back(f->transform());
  }
  LevelLink* level = tools::Level();
  if (level && level->State() == GameState::Broken) level->OneBroken();
}

}  // namespace

Plate* Plate::Instance() {
  plat::Engine* engine = plat::Engine::CurrentOrNull();
  return engine ? engine->Service<PlateState>().instance.Get() : nullptr;
}

// The flag belongs to the engine, not to a plate, so a second plate adds no second listener and a
// break is not reported twice.
void Plate::WatchBreaking(plat::Engine& engine) {
  PlateState& s = engine.Service<PlateState>();
  if (s.watching) return;
  s.watching = true;
  plat::FractureManager::AddDemolishListener(engine, OnDemolished);
}

plat::Vec3 Plate::RandomPos() const {
  const plat::Transform* centre = materialParent ? materialParent.Get() : transform();
  // A negative radius becomes 0, because the distribution needs its lower bound not above its
  // upper one.
  const float r = std::max(radius, 0.0f);
  std::uniform_real_distribution<float> offset(-r, r);
  std::mt19937& rng = State().rng;
  // x and z are drawn in separate statements to fix their order, which keeps a seeded run
  // repeatable.
  const float x = offset(rng);
  const float z = offset(rng);
  return centre->position() + plat::Vec3(x, 0.2f, z);
}

void Plate::SwitchBorder(bool open) {
  if (plat::GameObject* rim = border.Get()) rim->SetActive(open);
}

float Plate::PlayAnim(const std::string& name) {
  plat::Animator* a = anim.Get();
  if (!a) return 0.0f;
  a->Play(name, -1, 0.0f);
  return a->GetClipLength(name);
}

void Plate::Init() {
  SwitchBorder(false);
  if (plat::GameObject* pour = pourCollider.Get()) pour->SetActive(false);
}

void Plate::ResetForLevel() {
  Init();
  if (plat::Animator* a = anim.Get(); a && a->HasState("Idle")) a->Play("Idle", -1, 0.0f);
  plat::Transform* root = materialsRoot.Get();
  LevelLink* level = tools::Level();
  plat::Transform* holder = level ? level->MaterialsHolder() : nullptr;
  // Keeps the local place the reset gave the holder, now under its root again.
  if (root && holder && holder->parent() != root) holder->SetParent(root, false);
}

void Plate::message(const Frame::s_message& msg) {
  if (msg.m_type == Constant::Message_Init) ResetForLevel();
}

void Plate::Deserialize(plat::FieldReader& fields) {
  fields.GetRef("anim", anim);
  fields.GetObjectRef("border", border);
  fields.GetObjectRef("pourCollider", pourCollider);
  fields.GetRef("materialParent", materialParent);
  fields.GetRef("materialsRoot", materialsRoot);
  fields.Get("radius", radius);
}

// A later plate replaces an earlier one as the instance. An animator set by the template wins over
// the object's own.
void Plate::Awake() {
  State().instance = this;
  if (!anim) anim = gameObject()->GetComponent<plat::Animator>();
  Frame::MessageCenter::Instance()->add_handle(this);
  WatchBreaking(engine());
}

void Plate::Start() { Init(); }

void Plate::Update() {
  const GameState state = tools::LevelState();
  // Acts on the change into Broken, not on each frame spent there; leaving and entering again
  // triggers it again.
  if (state == GameState::Broken && lastState_ != GameState::Broken) HoldFragments();
  lastState_ = state;
}

// A holder that already has pieces keeps its world place, so they do not jump. An empty one is
// lined up with the materials' holder instead.
void Plate::HoldFragments() {
  plat::Transform* root = materialsRoot.Get();
  if (!root) return;
  plat::Transform* fragments = plat::FractureManager::Of(engine()).transform();
  if (fragments->parent() == root) return;
  const bool empty = fragments->childCount() == 0;
  fragments->SetParent(root, !empty);
  if (!empty) return;
  // Where the level reset puts the materials' holder, which is where the step's end puts it.
  const LevelLink* level = tools::Level();
  const plat::Transform* holder = level ? level->MaterialsHolder() : nullptr;
  // The holder's local position means the same place here only if both share the root as parent.
  const bool besideHolder = holder && holder->parent() == root;
  fragments->SetLocalPosition(besideHolder ? holder->localPosition() : kHolderHome);
  fragments->SetLocalRotation(plat::Quat(1, 0, 0, 0));
  fragments->SetLocalScale(plat::Vec3(1.0f));
}

void Plate::OnDestroy() {
  if (Frame::MessageCenter* bus = Frame::MessageCenter::instance()) bus->remove_handle(this);
}
