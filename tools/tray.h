#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace plat {
class GameObject;
class Transform;
}  // namespace plat

// The tray of candidate bottles: filled with the level's bottles, slides in, and turns a tap on
// a bottle into the player's choice.
// Template fields: "targetPoint" (path), "poses" (list of paths).
class Tray : public plat::Component {
 public:
  OLF_COMPONENT(Tray)

  static Tray* Instance();

  plat::Ref<plat::Transform> targetPoint;
  std::vector<plat::Ref<plat::Transform>> poses;
  plat::Vec3 putPos{0.0f};

  void InitTray();
  void TrayIn();
  void TrayOut();
  void Show(bool show);
  void Clear();

  void Deserialize(plat::FieldReader& fields) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};
