// Bottling, the spray finale and the celebrations of good moments.
#include "core/game_control.h"

#include <algorithm>
#include <memory>

#include "core/constant.h"
#include "core/game_manager.h"
#include "core/role_control.h"
#include "data/game_data.h"
#include "frame/game_system.h"
#include "frame/message_center.h"
#include "frame/sound_manager.h"
#include "frame/task.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "tools/bottle_control.h"
#include "tools/liquid_control.h"
#include "tools/liquid_volume.h"

namespace {

constexpr float kSprinkleSeconds = 1.0f;
// Counted from WearPerfume: the butterflies appear at 1.8 s and, lasting 6 s, are hidden at about
// 7.8 s.
constexpr float kButterflyDelay = 1.8f;
constexpr float kButterflySeconds = 6.0f;
constexpr float kCelebrateSeconds = 2.7f;

void Show(plat::GameObject* obj, bool show) {
  if (obj) obj->SetActive(show);
}

// The whole pouring effect: the particle system's grandparent.
plat::GameObject* PourEffect(plat::ParticleSystem* particles) {
  if (!particles) return nullptr;
  plat::Transform* t = particles->transform();
  // Stops early at the root, so a particle system with a single ancestor gives that ancestor and
  // one with none gives its own object.
  for (int up = 0; up < 2 && t->parent(); ++up) t = t->parent();
  return t->gameObject();
}

// Posts a liquid message on the bus; without a bus it is dropped. The mortar's liquid kind is
// attached only when withKind is set.
void SendLiquid(const std::string& type, float value, bool withKind) {
  auto msg = std::make_shared<Frame::s_message>();
  msg->m_type = type;
  msg->m_float = value;
  if (withKind) msg->m_object.emplace_back(LiquidType::Yanmobo);
  if (Frame::MessageCenter* bus = Frame::MessageCenter::Instance()) bus->add_message(msg);
}

}  // namespace

// Runs on the length of the mortar's pouring clip: the stream starts 0.1 s before the clip ends,
// and the BotLiquid message follows at the end. The stream keeps its effect object active until
// BottlingEnd hides it.
void GameControl::Bottling() {
  // A bottle chosen on the tray without a body button still gets the level's first body, so
  // the pour has somewhere to go.
  BottleControl* working = BottleControl::Instance();
  if (working && !working->body) {
    const GameData& data = GameData::Instance();
    const Level* level = data.CurrentLevel();
    const std::vector<Body>& bodies = data.bodys.array;
    // The level's first body is used, or row 0 when there is no level or its list is empty. A
    // level listing 3, 7 loads the body named in row 3; an id outside the table loads nothing.
    int id = level && !level->Bodys.empty() ? level->Bodys[0] : 0;
    if (id >= 0 && id < static_cast<int>(bodies.size())) {
      working->LoadBody("Prefabs/Body/" + bodies[id].Name);
    }
  }
  SendLiquid("LiquidHight", 0.16f, true);
  Frame::SoundManager* sound = Frame::SoundManager::instance();
  if (sound) sound->PlayMulty(Constant::sound.BottlingCompleted, 1.0f);
  plat::Animator* mortar = yamoboani.Get();
  if (mortar) mortar->Play("importliquid", -1, 0.0f);
  const float length = Frame::GameSystem::GetAnimatorLength(mortar, "importliquid");
  plat::Ref<GameControl> self(this);
  // A 2 second clip starts the stream at 1.9 s. The lower bound keeps the delay from going
  // negative for clips shorter than 0.1 s.
  Frame::Task::After(std::max(0.0f, length - 0.1f), [self] {
    GameControl* gc = self.Get();
    if (!gc) return;
    LiquidVolume* mortarLiquid = nullptr;
    if (plat::Transform* m = gc->yanmobo.Get()) {
      if (plat::Transform* l = m->Find("Liquid")) {
        mortarLiquid = l->gameObject()->GetComponent<LiquidVolume>();
      }
    }
    if (plat::ParticleSystem* ps = gc->LiquidPartic.Get()) {
      // Coloured before it plays, so the first drops already match the mortar's liquid.
      if (mortarLiquid) ps->startColor = mortarLiquid->liquidColor1;
    }
    if (Frame::SoundManager* s = Frame::SoundManager::instance()) {
      s->PlayOnce(Constant::sound.Pour, 1.0f, false);
    }
    // The effect's root is switched on before Play, since the particle system sits below it and
    // BottlingEnd leaves it inactive.
    Show(PourEffect(gc->LiquidPartic.Get()), true);
    if (plat::ParticleSystem* ps = gc->LiquidPartic.Get()) ps->Play();
    BottleControl* bottle = BottleControl::Instance();
    // The path is relative to the body; without a loaded body the stream still plays but no bottle
    // liquid is touched.
    plat::Transform* inside =
        bottle && bottle->body ? bottle->body->transform()->Find("PingShen/Liquid") : nullptr;
    if (inside) {
      inside->gameObject()->SetActive(true);
      auto* liquid = inside->gameObject()->GetComponent<LiquidVolume>();
      // Copies all three colours so that the bottle fills with the mixture from the mortar.
      // Without the mortar's liquid the bottle keeps its own colours.
      if (liquid && mortarLiquid) {
        liquid->liquidColor1 = mortarLiquid->liquidColor1;
        liquid->liquidColor2 = mortarLiquid->liquidColor2;
        liquid->emissionColor = mortarLiquid->emissionColor;
      }
    }
  });
  Frame::Task::After(length, [] { SendLiquid("BotLiquid", 0.0f, false); });
}

// Undoes what Bottling started: stops the pour sound, hides the stream and plays the mortar's Back
// clip. BoltEnd goes out half a second after that clip, so a 1.2 second clip sends it at 1.7 s.
void GameControl::BottlingEnd() {
  if (Frame::SoundManager* sound = Frame::SoundManager::instance()) {
    sound->StopSound(Constant::sound.Pour);
  }
  Show(PourEffect(LiquidPartic.Get()), false);
  plat::Animator* mortar = yamoboani.Get();
  if (mortar) mortar->Play("Back", -1, 0.0f);
  const float length = Frame::GameSystem::GetAnimatorLength(mortar, "Back");
  Frame::Task::After(length + 0.5f, [] { Frame::GameSystem::SendMessage("BoltEnd"); });
}

// Places the first customer on the show spot by copying position and rotation; the customer is not
// reparented. The coin counter is hidden even when there is no customer or spot.
void GameControl::WearPerfumeInit() {
  Show(coinUI.Get(), false);
  RoleControl* first = First();
  plat::Transform* spot = showPos.Get();
  if (!first || !spot) return;
  first->transform()->SetPosition(spot->position());
  first->transform()->SetRotation(spot->rotation());
}

// Hides the bottle body and leaves it loaded, because OnEndUI shows the same body again. The
// delayed call holds a Ref, so it does nothing if the controller has gone by then.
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
    // The perfume's Effect text must equal the object's name exactly; if several objects share the
    // name, all of them are shown.
    if (fx && fx->name() == effect) {
      fx->SetActive(true);
      shown.push_back(fx);
    }
  }
  if (shown.empty()) {
    plat::Log::Error("未匹配特效：" + effect);
    return;
  }
  // Captures the matched objects and not the effect name, so a perfume chosen in the meantime does
  // not change what gets hidden.
  Frame::Task::After(kButterflySeconds, [shown] {
    for (const auto& fx : shown) Show(fx.Get(), false);
  });
}

// The count starts at 1: with three spray points, 1 to 3 light points 0 to 2, while 0 and 4 are
// ignored.
void GameControl::PlaySprinkle(int count) {
  plat::Transform* points = perfumeFxPoint.Get();
  const int index = count - 1;
  if (!points || index < 0 || index >= points->childCount()) return;
  plat::Ref<plat::GameObject> point(points->GetChild(index)->gameObject());
  point->SetActive(true);
  Frame::Task::After(kSprinkleSeconds, [point] { Show(point.Get(), false); });
}

// Turns off the spray points so that a new round starts with none showing; Init calls it last.
void GameControl::InitSprinkle() {
  plat::Transform* points = perfumeFxPoint.Get();
  if (!points) return;
  for (int i = 0; i < points->childCount(); ++i) points->GetChild(i)->gameObject()->SetActive(false);
}

// Plays the one shared effect at the point configured for the current step. The first entry for
// that step is used and later ones are not looked at.
void GameControl::PlayCelebrate() {
  GameManager* manager = GameManager::Instance();
  plat::Transform* effect = Celebrate.Get();
  if (!manager || !effect) return;
  for (const CelebrateDate& entry : manager->config.Celebrates) {
    if (entry.gameState != State()) continue;
    // Remembers the last step celebrated, so repeated calls within a step play it once. After a
    // celebration at another step, the earlier one can play again.
    if (State() == CelebrateState) return;
    CelebrateState = State();
    // An entry without a point leaves the effect under its present parent, and it plays there.
    if (plat::Transform* point = entry.point.Get()) {
      effect->SetParent(point, false);
      effect->SetLocalPosition(plat::Vec3(0.0f));
    }
    effect->gameObject()->SetActive(true);
    // Restarted explicitly, as the effect may still be active from an earlier celebration, when
    // activating it changes nothing.
    if (auto* ps = effect->gameObject()->GetComponent<plat::ParticleSystem>()) ps->Restart();
    plat::Ref<plat::GameObject> shown(effect->gameObject());
    Frame::Task::After(kCelebrateSeconds, [shown] { Show(shown.Get(), false); });
    return;
  }
}
