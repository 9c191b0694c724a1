#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "tools/coin_boom_data.h"

namespace plat {
class Transform;
}

// Launches coin bursts: icons spread out of a button, hover, and fly in an arc to the coin
// counter. The reward is in the save from the moment of the burst; the flight only tells the
// counters when to count ("<path>Arrive" per coin, "<path>FirstArrive" with the amount once).
// No template fields.
class CoinFly3D : public plat::Component {
 public:
  OLF_COMPONENT(CoinFly3D)

  // The run's launcher: the first one created, or a new scene object "CoinFly3D" when none.
  static CoinFly3D* Instance();
  // Gold already saved whose burst has not reached the counter yet.
  static int GoldInFlight();
  // What a counter shows when no count runs: the saved gold less the gold still in flight.
  static int DisplayGold();

  // The burst points of the last burst launched.
  std::vector<plat::Vec3> boomPos;

  // Adds _rewardNum to the player's gold and saves, then flies _count coins of the template
  // _path from _bornPos to (_targetPos.x, _targetPos.y) under _parent (the layer of flying
  // icons when null).
  void FlyUI(const BoomData& _data, const std::string& _path, int _count,
             const plat::Vec3& _bornPos, const plat::Vec3& _targetPos, plat::Transform* _parent,
             int _rewardNum);

  // Flying coins keep this depth, in front of the screens.
  static constexpr float kFlyDepth = 100.0f;
  // How far the flight bows sideways, as a fraction of its length.
  static constexpr float kArcBow = 0.22f;

  void Awake() override;
};
