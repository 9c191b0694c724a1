#pragma once

#include <memory>

#include "data/game_state.h"
#include "frame/i_message.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace Frame {
class Task;
}
namespace plat {
class Animator;
class GameObject;
}  // namespace plat

// The holder of the level's drawer of raw materials. The drawer template
// ("Prefabs/Drawer/" + Level.Counter) has slots "1".."6", each holding at most one material
// as its first child, labels "Canvas/1".."Canvas/6" (an overlay canvas whose labels follow
// their slots on screen while the drawer is out) and the animator states "In" (slide out)
// and "Out" (slide in).
// The drawer is loaded again on every level reset (the bus message "Init") and slides out
// when the level enters its Choose step.
class Counter : public plat::Component, public Frame::IMessage {
 public:
  OLF_COMPONENT(Counter)

  // The scene's drawer holder: the latest one created.
  static Counter* Instance();

  static constexpr int kSlots = 6;

  plat::Ref<plat::GameObject> drawer;
  plat::Ref<plat::Animator> anim;
  bool IsOpen = false;

  // Clears the holder and loads the level's drawer (a frame later when an old one goes).
  void Init();
  // Makes the player's level's drawer under the holder and writes its labels.
  void LoadDrawer();
  // Slides the drawer out; "CarOver" once it is out.
  void Open();
  // Slides it in; once in, whatever is left in it goes.
  void Close();

  void message(const Frame::s_message& msg) override;
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  static constexpr float kReloadDelay = 0.02f;
  // The main camera's drawer view: a pose after the step poses, as the choice step has none.
  static constexpr int kDrawerPose = 11;

 private:
  void ShowLabels(bool show);
  void PlaceLabels();

  std::shared_ptr<Frame::Task> loadTask_;
  std::shared_ptr<Frame::Task> openTask_;
  std::shared_ptr<Frame::Task> closeTask_;
  GameState lastState_ = GameState::None;
};
