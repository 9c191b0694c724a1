#pragma once

#include <string>
#include <vector>

#include "data/game_state.h"
#include "platform/core/math.h"
#include "platform/scene/ref.h"

namespace plat {
class GameObject;
class Transform;
}  // namespace plat
class FragranceControl;
class MarkMaterial;

// What the hands-on tools may ask of the level controller: they see it only through this, so
// no tool includes the controller, and news that needs no answer goes over the bus. The
// level controller implements it; tools::Level() finds it.
class LevelLink {
 public:
  // The level's current step.
  virtual GameState State() const = 0;
  // The raw material of a piece by its name (see the level controller).
  virtual int GetIdByName(const std::string& name) const = 0;
  virtual int GetArg(const std::string& name, int kind) const = 0;
  // A reaction icon of group `type` pops up at position for `time` seconds.
  virtual plat::GameObject* EmojManage(int type, const plat::Vec3& position, float time,
                                       float scale) = 0;
  // A piece was demolished while breaking.
  virtual void OneBroken() = 0;
  // A reached scale mark of the palette blinks away.
  virtual void PicDisApear(int id) = 0;
  // Where the palette's scale reads the fill fraction p, in the scale's frame.
  virtual float MarkHeight(float p) const = 0;
  // The perfume bottle is full.
  virtual void BottlingEnd() = 0;
  // A candidate bottle for a perfume picture (a fresh copy when asked), and the tray's pick.
  virtual plat::Transform* GetBottles(const std::string& name, bool copy) = 0;
  virtual void SelectBottle(plat::Transform* bottle, int id) = 0;

  // The perfume the customer ordered.
  virtual int OrderedPerfumeId() const = 0;
  // The level's raw-material pieces.
  virtual const std::vector<plat::Ref<MarkMaterial>>& MaterialPieces() const = 0;
  // The fragrance bottle the player holds in the palette step, if any.
  virtual FragranceControl* HeldFragrance() const = 0;
  // Scene places: the picked materials' holder on the plate, the holder of effects, the
  // mortar, and the pouring point on the left or right of the palette.
  virtual plat::Transform* MaterialsHolder() const = 0;
  virtual plat::Transform* EffectsHolder() const = 0;
  virtual plat::Transform* Mortar() const = 0;
  virtual plat::Transform* PourPoint(bool left) const = 0;

 protected:
  ~LevelLink() = default;
};
