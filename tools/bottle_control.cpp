/*
 * Builds a bottle from a body and a cap template, turns its turntable and sets its liquid colours.
 * The body comes first: loading it finds the cap holder, the liquid and the animator that later
 * calls work on, and clearing it drops them again. The current bottle is kept per engine, claimed
 * in Awake and given up in OnDestroy. The turntable is moved by its animator or by the settle
 * tween, and each switch stops the one before it starts the other.
 */
#include "tools/bottle_control.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "data/game_data.h"
#include "platform/anim/animator.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref_list.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "tools/level_link.h"
#include "tools/liquid_volume.h"
#include "tools/mark_material.h"
#include "tools/tool_support.h"

namespace {

struct BottleState {
  plat::Ref<BottleControl> instance;
};

constexpr const char* kLiquidPath = "PingShen/Liquid";
constexpr const char* kCapParentName = "CapParent";
constexpr const char* kCapEnterState = "Enter";
constexpr float kFullTurn = 360.0f;

// Detached at once, so the holder reads as empty for the rest of the frame.
void DestroyNow(plat::GameObject* obj) {
  // Null is accepted, so ClearCap can pass on an empty reference.
  if (!obj) return;
  obj->transform()->SetParent(nullptr, true);
  obj->SetActive(false);
  obj->scene().Destroy(obj);
}

// Degrees folded into (-180, 180], so a reading of 359.99 settles as -0.01.
float Signed(float degrees) {
  // fmod keeps the sign of its input and stays within one turn, so a single correction is enough:
  // 270 becomes -90 and -190 becomes 170.
  float d = std::fmod(degrees, kFullTurn);
  if (d > 180.0f) d -= kFullTurn;
  if (d <= -180.0f) d += kFullTurn;
  return d;
}

}  // namespace

BottleControl* BottleControl::Instance() {
  plat::Engine* engine = plat::Engine::CurrentOrNull();
  return engine ? engine->Service<BottleState>().instance.Get() : nullptr;
}

void BottleControl::Deserialize(plat::FieldReader& f) {
  f.GetRef("bottleParent", bottleParent);
  f.GetRef("trayAnim", trayAnim);
  f.GetRef("liquidRenderer", liquidRenderer);
  ReadRefList(f, "m_Tops", m_Tops);
  f.Get("id", id);
  f.Get("rotateSpeed", rotateSpeed);
}

void BottleControl::Awake() {
  plat::Ref<BottleControl>& current = engine().Service<BottleState>().instance;
  // A tray candidate cannot hold a body, so it never takes the working bottle's place.
  if (bottleParent || !current) current = this;
  if (plat::GameObject* holder = bottleParent.Get()) {
    plat::Transform* t = holder->transform();
    // Walks from the last child down, because DestroyNow detaches each one and so shortens the
    // list under the index.
    for (int i = t->childCount() - 1; i >= 0; --i) DestroyNow(t->GetChild(i)->gameObject());
  }
  if (plat::Animator* turntable = trayAnim.Get()) turntable->SetEnabled(false);
}

void BottleControl::OnDestroy() {
  settle_.Kill();
  plat::Ref<BottleControl>& current = engine().Service<BottleState>().instance;
  // A bottle that is not the current one leaves the entry alone. After a reset no remaining bottle
  // steps in: the place stays empty until another Awake claims it.
  if (current.Get() == this) current.Reset();
}

void BottleControl::LoadBody(const std::string& path) {
  // The old body goes before the new template is tried, so a failed load leaves no body at all and
  // a following LoadCap only logs its error.
  ClearBottle();
  plat::Transform* parent = bottleParent ? bottleParent->transform() : transform();
  plat::GameObject* obj = engine().resources().Instantiate(path, parent);
  if (!obj) {
    plat::Log::Error("BottleControl: no bottle body template \"" + path + "\"");
    return;
  }
  obj->transform()->SetLocalPosition(plat::Vec3(0.0f));
  body = obj;
  plat::Transform* t = obj->transform();
  // A body without this child leaves liquidRenderer as ClearBottle left it; a child without a
  // LiquidVolume leaves it empty.
  if (plat::Transform* liquid = t->Find(kLiquidPath)) {
    liquidRenderer = liquid->gameObject()->GetComponent<LiquidVolume>();
    if (LiquidVolume* volume = liquidRenderer.Get()) volume->level = 0.0f;
  }
  plat::Transform* parentOfCap = t->Find(kCapParentName);
  // May end up null: the body still loads, and LoadCap reports the absent holder.
  capParent = parentOfCap ? parentOfCap->gameObject() : nullptr;
  bottleAnim = obj->GetComponent<plat::Animator>();
}

void BottleControl::ClearBottle() {
  plat::GameObject* old = body.Get();
  if (!old) {
    body.Reset();
    return;
  }
  // Only a liquid inside the old body is dropped; one that lies elsewhere stays in use for
  // ColourLiquid.
  if (liquidRenderer && liquidRenderer->transform()->IsChildOf(old->transform())) {
    liquidRenderer.Reset();
  }
  DestroyNow(old);
  body.Reset();
  capParent.Reset();
  cap.Reset();
  bottleAnim.Reset();
}

void BottleControl::LoadCap(const std::string& path) {
  if (!body) {
    plat::Log::Error("没有先加载瓶身！！！");
    return;
  }
  // The old cap is removed before the holder and the template are checked, so a failed call leaves
  // the bottle without a cap.
  ClearCap();
  plat::GameObject* holder = capParent.Get();
  if (!holder) {
    plat::Log::Error("BottleControl: the body " + body->name() + " has no \"CapParent\"");
    return;
  }
  plat::GameObject* obj = engine().resources().Instantiate(path, holder->transform());
  if (!obj) {
    plat::Log::Error("BottleControl: no bottle cap template \"" + path + "\"");
    return;
  }
  obj->transform()->SetLocalPosition(plat::Vec3(0.0f));
  cap = obj;
  if (plat::Animator* anim = bottleAnim.Get()) anim->Play(kCapEnterState, -1, 0.0f);
}

void BottleControl::ClearCap() {
  DestroyNow(cap.Get());
  cap.Reset();
}

void BottleControl::StartRotate() {
  // The settle would fight the turning animation for the turntable's rotation.
  settle_.Kill();
  if (plat::Animator* turntable = trayAnim.Get()) turntable->SetEnabled(true);
}

void BottleControl::StopRotate() {
  plat::Animator* turntable = trayAnim.Get();
  if (!turntable) return;
  turntable->SetEnabled(false);
  plat::Transform* t = turntable->transform();
  const float angle = t->eulerAngles().y;
  const float seconds = rotateSpeed > 0.0f ? angle / rotateSpeed : 0.0f;
  const plat::Vec3 local = t->localEulerAngles();
  // Tilt in x and z is folded so that it returns to 0 the short way: 350 counts as -10. The y
  // angle stays unfolded because it heads for 360: from 350 it has 10 degrees to go, from -10 it
  // would have 370.
  const plat::Vec3 from(Signed(local.x), local.y, Signed(local.z));
  plat::Ref<plat::Transform> table(t);
  settle_.Kill();
  settle_ = plat::Tweens::FromTo<plat::Vec3>(
                [table](const plat::Vec3& euler) {
                  // The reference is looked up on each step, so the tween does nothing once the
                  // turntable is gone.
                  if (plat::Transform* x = table.Get()) x->SetLocalEulerAngles(euler);
                },
                from, plat::Vec3(0.0f, kFullTurn, 0.0f), seconds)
                .SetEase(plat::Ease::Linear)
                .SetTarget(t);
}

// The body reference is kept, so ClearBottle still finds the bottle in its new place.
void BottleControl::SetBottleTrans(const plat::Vec3& position, const plat::Vec3& euler) {
  plat::GameObject* obj = body.Get();
  if (!obj) return;
  GameManager* manager = GameManager::Instance();
  plat::Transform* holder = manager ? manager->commonParents.Get() : nullptr;
  plat::Transform* t = obj->transform();
  t->SetParent(holder, true);
  t->SetPosition(position);
  t->SetEulerAngles(euler);
}

void BottleControl::TopShow(bool flag) {
  for (auto& top : m_Tops) {
    if (plat::GameObject* obj = top.Get()) obj->SetActive(flag);
  }
  if (!flag) ColourLiquid();
}

// Picks up to three distinct materials from the level's pieces in ColorOrder and copies their
// FoamColor to the two liquid colours and the foam. Pieces 4, 2, 4 with orders 3 for material 4
// and 1 for material 2 give the list 2, 4: material 2 sets liquidColor1, material 4 sets
// liquidColor2, and foamColor keeps its value.
void BottleControl::ColourLiquid() {
  LiquidVolume* liquid = liquidRenderer.Get();
  LevelLink* level = tools::Level();
  if (!liquid || !level) return;
  const auto& table = GameData::Instance().rawMaterials.array;
  std::vector<int> ids;
  for (const auto& piece : level->MaterialPieces()) {
    const MarkMaterial* m = piece.Get();
    // materialId is used as an index into the material table, so ids outside it are skipped here
    // and the sort and lookups below need no check.
    if (!m || m->materialId < 0 || m->materialId >= static_cast<int>(table.size())) continue;
    if (std::find(ids.begin(), ids.end(), m->materialId) == ids.end()) ids.push_back(m->materialId);
  }
  std::stable_sort(ids.begin(), ids.end(),
                   [&table](int a, int b) { return table[a].ColorOrder < table[b].ColorOrder; });
  if (ids.size() > 0) liquid->liquidColor1 = table[ids[0]].FoamColor;
  if (ids.size() > 1) liquid->liquidColor2 = table[ids[1]].FoamColor;
  if (ids.size() > 2) liquid->foamColor = table[ids[2]].FoamColor;
}
