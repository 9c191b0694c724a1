/*
 * Turns the current day's level list into customer figures and keeps them in roles, whose order is
 * the order of service. LoadClients fills the list, DeQueue takes the front entry off and hands it
 * to RoleLeave, and a later RefreshClients walks the rest up to their places or loads again once
 * the list is empty. FirstPlayAnim clears ifInIdle and a delayed task sets it again. Tweens and
 * tasks that end later capture Refs instead of raw pointers and check them when they fire.
 */
#include "core/customer_queue.h"

#include <random>
#include <string>

#include "core/customer_random.h"
#include "core/role_control.h"
#include "data/game_data.h"
#include "frame/game_system.h"
#include "frame/object_pool.h"
#include "frame/task.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"

namespace {

struct LastQueue {
  plat::Ref<CustomerQueue> queue;
};

}  // namespace

CustomerQueue* CustomerQueue::Instance() {
  return plat::Engine::Current().Service<LastQueue>().queue.Get();
}

void CustomerQueue::Awake() { plat::Engine::Current().Service<LastQueue>().queue = this; }

void CustomerQueue::Start() {
  // A negative template value is replaced by a draw too. The distribution includes both ends, so
  // the wait can be 7.
  if (idleCd <= 0.0f) idleCd = static_cast<float>(std::uniform_int_distribution<int>(4, 7)(CustomerRandom()));
}

void CustomerQueue::OnDestroy() { Frame::Task::Cancel(firstAnimTask); }

void CustomerQueue::Deserialize(plat::FieldReader& f) {
  f.GetRef("clientParents", clientParents);
  f.Get("clientPos", clientPos);
  f.Get("idleCd", idleCd);
}

RoleControl* CustomerQueue::First() const {
  return roles.empty() ? nullptr : roles.front().Get();
}

void CustomerQueue::LoadClients() {
  GameData& data = GameData::Instance();
  const Player& player = data.jsonData.PlayerData;
  const Day* day = data.CurrentDay();
  if (!day) {
    plat::Log::Error("未找到天数配置：" + std::to_string(player.day));
    return;
  }
  plat::Transform* parent = clientParents.Get() ? clientParents.Get() : transform();
  for (size_t i = 0; i < day->Level.size(); ++i) {
    const int levelNum = day->Level[i];
    // Levels already passed get no figure: at player level 5, a day of levels 4, 5, 6 queues two
    // customers. A bad entry further down is logged and skipped without stopping the rest.
    if (levelNum < player.level) continue;
    if (levelNum < 1 || levelNum > static_cast<int>(data.levels.array.size())) {
      plat::Log::Error("未找到关卡配置：" + std::to_string(levelNum));
      continue;
    }
    const int clientId = data.levels.array[levelNum - 1].ClientId;
    // Level numbers count from 1, but ClientId is used directly as an index from 0.
    if (clientId < 0 || clientId >= static_cast<int>(data.peoples.array.size())) {
      plat::Log::Error("未找到顾客配置：" + std::to_string(clientId));
      continue;
    }
    const std::string path = "Prefabs/People/" + data.peoples.array[clientId].Name;
    plat::GameObject* figure = Frame::ObjectPool::Instance()->Create(path, parent);
    if (!figure) continue;
    auto* role = figure->GetComponent<RoleControl>();
    if (!role) {
      plat::Log::Error("顾客预设缺少RoleControl：" + path);
      engine().scene().Destroy(figure);
      continue;
    }
    // The number comes from the place in the day's list, not in the queue: if the first level was
    // skipped, the front figure is Client_2.
    figure->SetName("Client_" + std::to_string(i + 1));
    role->InitRole(clientId);
    roles.push_back(role);
  }
  SetPos();
}

void CustomerQueue::SetPos() {
  for (size_t k = 0; k < roles.size(); ++k) {
    RoleControl* role = roles[k].Get();
    // A lost figure still takes up its index, so those behind it keep their own places.
    if (!role) continue;
    if (k < clientPos.size()) role->transform()->SetPosition(clientPos[k]);
    role->transform()->SetRotation(plat::Quat(1, 0, 0, 0));
  }
}

void CustomerQueue::RefreshClients() {
  if (roles.empty()) {
    LoadClients();
    return;
  }
  clientWalking = true;
  plat::Ref<CustomerQueue> self(this);
  for (size_t k = 0; k < roles.size(); ++k) {
    RoleControl* role = roles[k].Get();
    if (!role) continue;
    role->PlayAnim(RoleAnim::Walk);
    // A figure beyond the end of clientPos gets its present position as target, so it still goes
    // through the walk and its closing animation.
    const plat::Vec3 to = k < clientPos.size() ? clientPos[k] : role->transform()->position();
    plat::Ref<RoleControl> who(role);
    const bool first = k == 0;
    plat::Tweens::Move(role->transform(), to, kWalkSeconds)
        .SetEase(plat::Ease::Linear)
        .OnComplete([self, who, first] {
          // All walks last kWalkSeconds, so whichever finishes first may clear the flag for the
          // whole queue.
          if (CustomerQueue* q = self.Get()) q->clientWalking = false;
          if (RoleControl* r = who.Get()) r->PlayAnim(first ? RoleAnim::Talk : RoleAnim::Idle);
        });
  }
}

void CustomerQueue::DeQueue(bool anim) {
  if (roles.empty()) {
    plat::Log::Error("当前没有排队的角色");
    return;
  }
  RoleControl* first = First();
  // Read before the erase, which drops the queue's Ref. From here on First() is the next customer,
  // even while the old one is still walking off.
  roles.erase(roles.begin());
  if (first) RoleLeave(first, anim);
}

void CustomerQueue::RoleLeave(RoleControl* role, bool anim) {
  if (!role) return;
  plat::Ref<RoleControl> who(role);
  plat::Ref<plat::Transform> holder(clientParents.Get() ? clientParents.Get() : transform());
  // Parts go back to the pool; the figure itself is never reused.
  auto finish = [who, holder] {
    RoleControl* r = who.Get();
    if (!r) return;
    r->ReleaseParts(holder.Get() ? holder.Get() : r->transform()->parent());
    r->engine().scene().Destroy(r->gameObject());
  };
  if (!anim) {
    // Even without the walk the figure lives on for 0.02 s after this returns.
    plat::Tweens::DelayedCall(0.02f, finish);
    return;
  }
  leaveSeq.Kill();
  // Tweens still running on the figure would compete with the turn and the move below.
  plat::Tweens::Kill(role->gameObject());
  role->PlayAnim(RoleAnim::Walk);
  plat::Transform* t = role->transform();
  // Worked out before the turn starts, because right() changes as the figure rotates. With right()
  // at (1, 0, 0), a figure at x = 2 heads for x = -8. Turn and walk run one after the other, so
  // finish comes after 10.8 s.
  const plat::Vec3 to = t->position() - kLeaveDistance * t->right();
  // Yaw is mirrored from the shop's original left-handed layout: it turns to face its path.
  leaveSeq = plat::Tweens::Sequence();
  leaveSeq.Append(plat::Tweens::Rotate(t, plat::Vec3(0, -90, 0), kTurnSeconds).SetEase(plat::Ease::Linear))
      .Append(plat::Tweens::Move(t, to, kLeaveSeconds).SetEase(plat::Ease::Linear))
      .OnComplete(finish);
}

void CustomerQueue::FirstPlayAnim(RoleAnim anim) {
  RoleControl* first = First();
  if (!first) return;
  const std::string played = first->PlayAnim(anim);
  ifInIdle = false;
  // Otherwise the end of an earlier clip would set ifInIdle in the middle of this one.
  Frame::Task::Cancel(firstAnimTask);
  const plat::Animator* clock = first->roleAnimator.Get();
  if (!clock && !first->manAnimator.empty()) clock = first->manAnimator.front().Get();
  const float length = Frame::GameSystem::GetAnimatorLength(clock, played);
  plat::Ref<CustomerQueue> self(this);
  firstAnimTask = Frame::Task::After(length, [self] {
    if (CustomerQueue* q = self.Get()) q->ifInIdle = true;
  });
}

bool CustomerQueue::IdleStep(float dt) {
  // Tested before dt is added, and strictly: with idleCd 4 and dt 0.5, the ninth call brings
  // idleTime to 4.5 and the tenth plays Special. ifInIdle is not looked at here; holding the timer
  // during a clip is up to the caller.
  if (idleTime > idleCd) {
    idleTime = 0.0f;
    FirstPlayAnim(RoleAnim::Special);
    return true;
  }
  idleTime += dt;
  return false;
}
