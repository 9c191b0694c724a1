/*
 * Fills the tray's slots with candidate bottles, slides them in and out by tweening the tray's own
 * transform, and turns a released tap into the player's choice. Awake has to run first, because
 * InitTray and TrayOut both return to the position it records. InitTray writes a perfume id on
 * each bottle; a tap then goes from Update through BottleAt to Choose, which compares that id with
 * the ordered one.
 */
#include "tools/tray.h"

#include <string>

#include "core/constant.h"
#include "core/score.h"
#include "data/game_data.h"
#include "frame/game_system.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref_list.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "platform/view/camera.h"
#include "tools/bottle_control.h"
#include "tools/level_link.h"
#include "tools/tool_support.h"

namespace {

// Held as an engine service, so Instance() gives null when no engine is running.
struct TrayState {
  plat::Ref<Tray> instance;
};

constexpr float kInSeconds = 1.4f;
constexpr float kOutSeconds = 1.0f;
constexpr float kRayLength = 100.0f;
constexpr int kRightBottleScore = 100;
constexpr int kWrongBottleScore = 60;

// Detached at once, so the slot reads as empty for the rest of the frame.
void DestroyNow(plat::GameObject* obj) {
  if (!obj) return;
  obj->transform()->SetParent(nullptr, true);
  obj->SetActive(false);
  obj->scene().Destroy(obj);
}

void DestroyChildren(plat::Transform* t) {
  if (!t) return;
  // Runs from the last child down because DestroyNow detaches each one, which would shift the
  // indices still to come: three children go in the order 2, 1, 0.
  for (int i = t->childCount() - 1; i >= 0; --i) DestroyNow(t->GetChild(i)->gameObject());
}

}  // namespace

Tray* Tray::Instance() {
  plat::Engine* engine = plat::Engine::CurrentOrNull();
  return engine ? engine->Service<TrayState>().instance.Get() : nullptr;
}

void Tray::Deserialize(plat::FieldReader& f) {
  f.GetRef("targetPoint", targetPoint);
  ReadRefList(f, "poses", poses);
}

void Tray::Awake() {
  engine().Service<TrayState>().instance = this;
  putPos = transform()->position();
}

void Tray::OnDestroy() {
  plat::Ref<Tray>& current = engine().Service<TrayState>().instance;
  // A newer tray may have taken the registration in its own Awake; it must keep it when the older
  // one goes.
  if (current.Get() == this) current.Reset();
}

void Tray::InitTray() {
  // A slide still running would move the tray off the rest position set next.
  plat::Tweens::Kill(transform());
  transform()->SetPosition(putPos);
  for (const auto& old : made_) {
    plat::GameObject* obj = old.Get();
    // Clear may already have destroyed some of these bottles, so those still waiting to go are
    // skipped.
    if (obj && !obj->destroyPending()) DestroyNow(obj);
  }
  made_.clear();
  const Level* level = GameData::Instance().CurrentLevel();
  LevelLink* control = tools::Level();
  if (!level || !control) return;
  const auto& perfumes = GameData::Instance().perfumes.array;
  for (size_t i = 0; i < level->Choose.size(); ++i) {
    // A missing slot ends the fill rather than skipping one candidate: with three slots and five
    // candidates, 0 to 2 are placed and 3 logs the error.
    if (i >= poses.size() || !poses[i]) {
      plat::Log::Error("Tray: no place for candidate " + std::to_string(i));
      break;
    }
    const int perfumeId = level->Choose[i];
    plat::Transform* bottle = nullptr;
    // An id outside the table leaves bottle null; its slot is still emptied below and the loop
    // goes on.
    if (perfumeId >= 0 && perfumeId < static_cast<int>(perfumes.size())) {
      bottle = control->GetBottles(perfumes[perfumeId].Sprite, true);
    }
    plat::Transform* slot = poses[i].Get();
    DestroyChildren(slot);
    if (!bottle) continue;
    bottle->SetParent(slot, false);
    bottle->SetLocalPosition(plat::Vec3(0.0f));
    bottle->SetLocalScale(plat::Vec3(1.0f));
    plat::GameObject* obj = bottle->gameObject();
    obj->SetName(std::to_string(i));
    obj->SetActive(true);
    // The id is the index in the perfume table, whereas the object's name is the slot index.
    if (auto* candidate = obj->GetComponent<BottleControl>()) candidate->id = perfumeId;
    made_.emplace_back(obj);
  }
}

void Tray::TrayIn() {
  plat::Tweens::Kill(transform());
  plat::Transform* target = targetPoint.Get();
  if (!target) return;
  plat::Tweens::Move(transform(), target->position(), kInSeconds).SetEase(plat::Ease::InCubic);
}

void Tray::TrayOut() {
  plat::Tweens::Kill(transform());
  // The tray may be destroyed during the slide, so the callback holds a Ref and checks it.
  // Emptying waits for the end so the bottles stay visible on the way out.
  plat::Ref<Tray> self(this);
  plat::Tweens::Move(transform(), putPos, kOutSeconds)
      .SetEase(plat::Ease::InCubic)
      .OnComplete([self] {
        if (Tray* tray = self.Get()) tray->Clear();
      });
}

void Tray::Show(bool show) { gameObject()->SetActive(show); }

void Tray::Clear() {
  for (const auto& slot : poses) DestroyChildren(slot.Get());
}

BottleControl* Tray::BottleAt(const plat::Vec2& screenPoint) const {
  const plat::Camera* camera = plat::Camera::main();
  if (!camera) return nullptr;
  plat::RaycastHit hit;
  // The ray takes a bit mask, not a layer number: layer 8 would become 256.
  const int mask = 1 << plat::NameToLayer(Constant::layer.Layer_Broken);
  if (!plat::PhysicsWorld::Of(engine()).RaycastFromScreen(*camera, screenPoint, kRayLength, mask,
                                                          hit)) {
    return nullptr;
  }
  plat::GameObject* obj = hit.gameObject();
  // The collider may sit on a child of the bottle, hence the search up through the parents.
  return obj ? obj->GetComponentInParent<BottleControl>() : nullptr;
}

void Tray::Choose(BottleControl* bottle) {
  LevelLink* control = tools::Level();
  if (!bottle || !control) return;
  const int perfumeId = bottle->id;
  Score::SetScore(ScoreType::Bottle,
                  perfumeId == control->OrderedPerfumeId() ? kRightBottleScore : kWrongBottleScore);
  control->SelectBottle(bottle->transform(), perfumeId);
  plat::Log::Info("选择：" + std::to_string(perfumeId) + " 名字：" + bottle->name());
  // Sent last, so whoever handles it finds the score and the selection already made.
  Frame::GameSystem::SendMessage(Constant::Message_ChooseBottle);
}

void Tray::Update() {
  if (!engine().input().GetMouseButtonUp(0)) return;
  if (tools::LevelState() != GameState::Bottle1) return;
  // Keeps a tap on a button from also picking the bottle behind it.
  if (Frame::GameSystem::IsPointerOverUI()) return;
  if (BottleControl* bottle = BottleAt(engine().input().mousePosition())) Choose(bottle);
}
