/*
 * Runs the dropper from its entry to its exit. Enabling it plays the entry clip and starts a timed
 * task, which allows drops and announces that the straw is ready. Update then turns a held press
 * into drops from the object pool at a fixed interval. The back message plays the exit clip, hides
 * the object when that clip ends and returns the active drops to the pool.
 */
#include "tools/straw_control.h"

#include <vector>

#include "core/constant.h"
#include "core/game_config.h"
#include "core/game_manager.h"
#include "frame/game_system.h"
#include "frame/message_center.h"
#include "frame/object_pool.h"
#include "frame/sound_manager.h"
#include "frame/task.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/core/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"

namespace {

constexpr float kReadyDelay = 0.5f;  // after the entry clip, before drops may fall

// Read anew for each drop, with the config's default when there is no game manager.
float DropInterval() {
  const GameManager* manager = GameManager::Instance();
  return manager ? manager->config.DroptimeInterval : GameConfig{}.DroptimeInterval;
}

}  // namespace

void StrawControl::Deserialize(plat::FieldReader& f) {
  f.GetRef("WarterParents", WarterParents);
  f.GetRef("animator", animator);
}

void StrawControl::Start() {
  // The flag keeps the handler from being added twice and tells OnDestroy whether there is one to
  // remove.
  if (registered_) return;
  Frame::MessageCenter::Instance()->add_handle(this);
  registered_ = true;
}

void StrawControl::OnEnable() {
  if (!animator) animator = gameObject()->GetComponentInChildren<plat::Animator>(true);
  float entry = 0.0f;
  if (plat::Animator* a = animator.Get()) {
    a->Play("Straw", -1, 0.0f);
    entry = Frame::GameSystem::GetAnimatorLength(a, "Straw");
  }
  CanDrop = false;
  Frame::Task::Cancel(readyTask_);
  // The task holds a reference, not a bare pointer, so it does nothing if the straw is gone when
  // it runs.
  plat::Ref<StrawControl> self = this;
  readyTask_ = Frame::Task::After(entry + kReadyDelay, [self] {
    StrawControl* s = self.Get();
    if (!s) return;
    s->time = 0.0f;
    s->CanDrop = true;
    Frame::GameSystem::SendMessage(Constant::Message_StrawOver);
  });
}

void StrawControl::OnDisable() {
  // A straw hidden before it was ready starts over when it is shown again.
  Frame::Task::Cancel(readyTask_);
  // Update does not see a release while the straw is hidden, so the press is dropped here.
  isDown = false;
}

void StrawControl::Update() {
  const plat::Input& input = engine().input();
  if (input.GetMouseButtonDown(0)) {
    Frame::GameSystem::SendMessage(Constant::Message_HideSpinAnim);
    if (!Frame::GameSystem::IsPointerOverUI()) isDown = true;
  } else if (input.GetMouseButtonUp(0)) {
    // Clearing the timer lets the next press drop at once instead of waiting out the old interval.
    time = 0.0f;
    isDown = false;
  }
  // A press made before the straw is ready is remembered, so a finger still down then gets its
  // first drop as soon as CanDrop is set.
  if (!isDown || !CanDrop) return;
  // With an interval of 0.3 the first frame drops and sets the timer to 0.3; later frames count it
  // down, and the frame that finds it at or below 0 drops again.
  if (time <= 0.0f) {
    time = DropInterval();
    Drop();
  } else {
    time -= engine().time().deltaTime;
  }
}

void StrawControl::Drop() {
  if (Frame::SoundManager* sound = Frame::SoundManager::instance()) {
    sound->PlayMulty(Constant::sound.DrippingLiquid);
  }
  plat::GameObject* drop = Frame::ObjectPool::Instance()->Create(kDropPath, WarterParents.Get());
  if (!drop) return;
  plat::Transform* t = drop->transform();
  // Place and scale are set on each use, since a pooled drop may come back with old values.
  t->SetLocalPosition(plat::Vec3(0.0f));
  t->SetLocalScale(plat::Vec3(1.0f));
  if (plat::Transform* particles = t->Find(kDropParticles)) {
    if (auto* ps = particles->gameObject()->GetComponent<plat::ParticleSystem>()) ps->Play();
  }
  drop->SetActive(true);
}

void StrawControl::message(const Frame::s_message& msg) {
  if (msg.m_type == Constant::Message_DiluentStawBack) GoBack();
}

void StrawControl::GoBack() {
  // Without an animator the wait is 0, so the straw hides with no exit clip.
  float exit = 0.0f;
  if (plat::Animator* a = animator.Get()) {
    a->Play("StawBack", -1, 0.0f);
    exit = Frame::GameSystem::GetAnimatorLength(a, "StawBack");
  }
  Frame::Task::Cancel(hideTask_);
  plat::Ref<StrawControl> self = this;
  hideTask_ = Frame::Task::After(exit, [self] {
    if (StrawControl* s = self.Get()) s->gameObject()->SetActive(false);
  });
  plat::Transform* drops = WarterParents.Get();
  if (!drops) return;
  // The drops are gathered first, so recycling them cannot disturb the walk over the children.
  std::vector<plat::GameObject*> active;
  for (int i = 0; i < drops->childCount(); ++i) {
    plat::GameObject* drop = drops->GetChild(i)->gameObject();
    if (drop->activeSelf()) active.push_back(drop);
  }
  Frame::ObjectPool::Instance()->RecycleObjs(active);
}

void StrawControl::OnDestroy() {
  Frame::Task::Cancel(readyTask_);
  Frame::Task::Cancel(hideTask_);
  if (registered_) {
    if (Frame::MessageCenter* bus = Frame::MessageCenter::instance()) bus->remove_handle(this);
  }
}
