#pragma once

#include <vector>

#include "core/callbacks.h"
#include "core/game_config.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

// The object that starts the game, and the hub that raises per-frame and app callbacks.
class GameManager : public plat::Component {
 public:
  OLF_COMPONENT(GameManager)

  // The running start-up object (none before one is created).
  static GameManager* Instance();

  GameConfig config;
  plat::Ref<plat::Transform> flyParent;
  plat::Ref<plat::Component> uiCamera;
  plat::Ref<plat::Transform> canvas;
  plat::Ref<plat::Transform> uiParents;
  plat::Ref<plat::Transform> promptParent;
  plat::Ref<plat::Transform> commonParents;
  std::vector<plat::Ref<plat::Transform>> Fragments;
  std::vector<plat::Ref<plat::Transform>> AllFragemts;
  float FragemtCount = 0.0f;

  // The hub's callback lists; they belong to the run, not to one start-up object.
  static VoidCallback& eventOnApplicationQuit();
  static BoolCallback& eventOnApplicationPause();
  static BoolCallback& eventOnApplicationFocus();
  static VoidCallback& eventUpdate();
  static VoidCallback& eventFixedUpdate();
  static VoidCallback& eventOnGUI();
  static VoidCallback& eventOnDrawGizmos();
  static VoidCallback& eventLateUpdate();

  // Empties both fragment lists and the pour count, as a level reset does.
  void ResetFragments();
  // Clears the screen manager and finds the scene's UI anchors.
  void PrepareScene();

  void Deserialize(plat::FieldReader& fields) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;
};
