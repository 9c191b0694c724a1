// Candidate bottles and the bottle the player picks from the tray.
#include <charconv>
#include <string>

#include "core/game_control.h"
#include "data/game_data.h"
#include "frame/haptics.h"
#include "platform/anim/particle_system.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "tools/bottle_control.h"
#include "tools/tray.h"

namespace {

// A scene bottle template named N is built from, and copied out of, this template folder.
const std::string kCandidateFolder = "Prefabs/Bottles/";
// Name of the child of BottleParents that holds the chosen bottle; BottleParents itself is used
// when there is no such child.
constexpr const char* kPouringHolder = "Perfume";
// Length of one trip. Swapping bottles takes two in a row, about 0.4 s.
constexpr float kMoveSeconds = 0.2f;
constexpr float kChosenScale = 2.1f;

// The tray place a candidate is named after, or none.
plat::Transform* HomeSlot(const plat::Transform* bottle) {
  Tray* tray = Tray::Instance();
  if (!tray) return nullptr;
  const std::string& name = bottle->gameObject()->name();
  int index = -1;
  const auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), index);
  // The whole name must be a number: "2" selects place 2, while "2b" and an empty name give none.
  if (err != std::errc() || end != name.data() + name.size()) return nullptr;
  // A minus sign parses as well, so negative values are refused here along with those past the
  // last place.
  if (index < 0 || index >= static_cast<int>(tray->poses.size())) return nullptr;
  return tray->poses[index].Get();
}

}  // namespace

// The first entry of Bottles with this name wins. Even a copy needs such an entry, although it is
// built from the template folder and not from the entry.
plat::Transform* GameControl::GetBottles(const std::string& name, bool copy) {
  plat::Transform* found = nullptr;
  for (const auto& bottle : Bottles) {
    if (bottle && bottle->gameObject()->name() == name) {
      found = bottle.Get();
      break;
    }
  }
  if (!found) return nullptr;
  if (!copy) return found;
  plat::GameObject* made =
      engine().resources().Instantiate(kCandidateFolder + name, BottleParents.Get());
  if (!made) {
    plat::Log::Error("GameControl: no template \"" + kCandidateFolder + name + "\" for bottle " +
                     name);
    return nullptr;
  }
  plat::Transform* t = made->transform();
  // A copy starts at scale zero, so it stays invisible until the caller scales it up.
  t->SetLocalScale(plat::Vec3(0.0f));
  if (auto* bottle = made->GetComponent<BottleControl>()) bottle->TopShow(false);
  return t;
}

// The id is a row in the perfume table and sets only the sideways resting place; the bottle's own
// name decides which tray place it returns to.
void GameControl::SelectBottle(plat::Transform* bottle, int id) {
  if (plat::Transform* mortar = yanmobo.Get()) {
    if (plat::Transform* drop = mortar->Find("WterDropCollider")) {
      drop->gameObject()->SetActive(false);
    }
  }
  if (plat::ParticleSystem* glow = BottleEffect.Get()) glow->gameObject()->SetActive(false);
  // Tapping the bottle already in the holder must not send it home and fetch it again.
  if (!bottle || Bottole.Get() == bottle) return;
  Frame::Haptics::SoftImpact();

  plat::Ref<GameControl> self(this);
  plat::Ref<plat::Transform> next(bottle);
  // May run after a tween, so it holds Refs and checks both before use. Bottole changes here and
  // not at the tap: during a swap it still names the previous bottle until that one is home.
  auto take = [self, next, id] {
    GameControl* gc = self.Get();
    plat::Transform* t = next.Get();
    if (!gc || !t) return;
    gc->Bottole = t;
    plat::Transform* holder = gc->BottleParents ? gc->BottleParents->Find(kPouringHolder) : nullptr;
    if (!holder) holder = gc->BottleParents.Get();
    // Reparented before the tween, because the target below is in the holder's local space.
    t->SetParent(holder, true);
    const auto& perfumes = GameData::Instance().perfumes.array;
    // An id outside the table rests the bottle at x 0.
    const float x =
        id >= 0 && id < static_cast<int>(perfumes.size()) ? perfumes[id].LiquidPos : 0.0f;
    plat::Tweens::LocalMove(t, plat::Vec3(x, 0.0f, 0.0f), kMoveSeconds).SetEase(plat::Ease::Linear);
    plat::Tweens::Scale(t, kChosenScale, kMoveSeconds)
        .SetEase(plat::Ease::Linear)
        .OnComplete([self] {
          GameControl* owner = self.Get();
          plat::ParticleSystem* glow = owner ? owner->BottleEffect.Get() : nullptr;
          if (!glow) return;
          glow->gameObject()->SetActive(true);
          // Rewound before playing so the glow starts from its beginning for each newly chosen
          // bottle.
          glow->Simulate(0.0f, true, true);
          glow->Play();
        });
  };

  plat::Transform* previous = Bottole.Get();
  if (!previous) {
    take();
    return;
  }
  // Ends any move still running on the old bottle, which would compete with its trip home.
  plat::Tweens::Kill(previous);
  plat::Transform* slot = HomeSlot(previous);
  if (!slot) {
    plat::Log::Warning("GameControl: bottle " + previous->gameObject()->name() +
                       " has no tray place to go back to");
    take();
    return;
  }
  previous->SetParent(slot, true);
  plat::Tweens::LocalMove(previous, plat::Vec3(0.0f), kMoveSeconds).SetEase(plat::Ease::Linear);
  // The new bottle sets off once the old one has shrunk back to scale 1, so the two are not in the
  // holder together.
  plat::Tweens::Scale(previous, 1.0f, kMoveSeconds).SetEase(plat::Ease::Linear).OnComplete(take);
}
