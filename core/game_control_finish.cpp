// Bottling, the spray finale and the celebrations of good moments.
#include "core/game_control.h"

#include "core/constant.h"
#include "core/game_manager.h"
#include "core/role_control.h"
#include "frame/game_system.h"
#include "frame/sound_manager.h"
#include "frame/task.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "tools/bottle_control.h"

namespace {

constexpr float kSprinkleSeconds = 1.0f;
constexpr float kButterflyDelay = 1.8f;
constexpr float kButterflySeconds = 6.0f;
constexpr float kCelebrateSeconds = 2.7f;

void Show(plat::GameObject* obj, bool show) {
  if (obj) obj->SetActive(show);
}

}  // namespace

void GameControl::Bottling() {}

void GameControl::BottlingEnd() {}

void GameControl::WearPerfumeInit() {
  Show(coinUI.Get(), false);
  RoleControl* first = First();
  plat::Transform* spot = showPos.Get();
  if (!first || !spot) return;
  first->transform()->SetPosition(spot->position());
  first->transform()->SetRotation(spot->rotation());
}

void GameControl::WearPerfume() {
  if (BottleControl* bottle = BottleControl::Instance()) Show(bottle->body.Get(), false);
  plat::Ref<GameControl> self(this);
  Frame::Task::After(kButterflyDelay, [self] {
    if (GameControl* gc = self.Get()) gc->PlayButterfly();
  });
}

void GameControl::PlayButterfly() {
  const std::string& effect = choosePerfume.Effect;
  std::vector<plat::Ref<plat::GameObject>> shown;
  for (auto& fx : butterfly) {
    if (fx && fx->name() == effect) {
      fx->SetActive(true);
      shown.push_back(fx);
    }
  }
  if (shown.empty()) {
    plat::Log::Error("未匹配特效：" + effect);
    return;
  }
  Frame::Task::After(kButterflySeconds, [shown] {
    for (const auto& fx : shown) Show(fx.Get(), false);
  });
}

void GameControl::PlaySprinkle(int count) {
  plat::Transform* points = perfumeFxPoint.Get();
  const int index = count - 1;
  if (!points || index < 0 || index >= points->childCount()) return;
  plat::Ref<plat::GameObject> point(points->GetChild(index)->gameObject());
  point->SetActive(true);
  Frame::Task::After(kSprinkleSeconds, [point] { Show(point.Get(), false); });
}

void GameControl::InitSprinkle() {
  plat::Transform* points = perfumeFxPoint.Get();
  if (!points) return;
  for (int i = 0; i < points->childCount(); ++i) points->GetChild(i)->gameObject()->SetActive(false);
}

void GameControl::PlayCelebrate() {
  GameManager* manager = GameManager::Instance();
  plat::Transform* effect = Celebrate.Get();
  if (!manager || !effect) return;
  for (const CelebrateDate& entry : manager->config.Celebrates) {
    if (entry.gameState != State()) continue;
    if (State() == CelebrateState) return;
    CelebrateState = State();
    if (plat::Transform* point = entry.point.Get()) {
      effect->SetParent(point, false);
      effect->SetLocalPosition(plat::Vec3(0.0f));
    }
    effect->gameObject()->SetActive(true);
    if (auto* ps = effect->gameObject()->GetComponent<plat::ParticleSystem>()) ps->Restart();
    plat::Ref<plat::GameObject> shown(effect->gameObject());
    Frame::Task::After(kCelebrateSeconds, [shown] { Show(shown.Get(), false); });
    return;
  }
}
