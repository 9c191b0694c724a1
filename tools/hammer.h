#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/game_state.h"
#include "frame/i_message.h"
#include "platform/anim/animator.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace plat {
class AnimatorController;
class Collider;
class GameObject;
}  // namespace plat

// The break step's tool. While a finger is down it swings ("Knock") and follows the finger over
// the plate at constant height; every breakable piece its head's trigger touches is split into
// fragments, at most once per piece and with a cool-down after each split, down to the depth its
// raw material allows. After ten seconds of striking it sends "OneBroken" with 1.
// Scene flow: the level entering Broken calls HammerEnter and frames the plate; the end of
// "MoveIn" calls CanKnock and the strike moment of "Knock" KnockSound (clip events); leaving
// Broken calls Stop; the bus's "Init" calls Init.
// Template fields: "animMove", "animKnock" (controllers), "collider" (path of the head's
// trigger; the first trigger under the hammer when absent), "hammerHorSpeed", "hammerVerSpeed".
class Hammer : public plat::Component, public plat::AnimationEventReceiver, public Frame::IMessage {
 public:
  OLF_COMPONENT(Hammer)

  // The scene's hammer: the first one created.
  static Hammer* Instance();

  std::shared_ptr<const plat::AnimatorController> animMove;
  std::shared_ptr<const plat::AnimatorController> animKnock;
  plat::Ref<plat::Animator> animator;
  plat::Ref<plat::Collider> collider;
  plat::Vec3 putPos{0.0f};
  plat::Vec3 putRot{0.0f};
  plat::Vec3 startPos{0.0f};
  plat::Vec3 startInput{0.0f};
  float hammerHorSpeed = 0.002f;
  float hammerVerSpeed = 0.001f;
  bool knock = false;
  bool canKnock = false;
  float time = 0.0f;
  int num = 0;
  float knockTime = 0.0f;
  std::vector<plat::Ref<plat::GameObject>> demoish;

  void Init();
  void HammerEnter();
  void CanKnock();
  void CantKnock();
  void Stop();
  void Play(const std::string& _name);
  void KnockSound();

  // The head's trigger touched a collider.
  void OnHeadEnter(plat::Collider* other);

  void OnAnimationEvent(const plat::AnimationEvent& e) override;
  void message(const Frame::s_message& msg) override;

  void Deserialize(plat::FieldReader& fields) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(plat::Collider* other) override;
  void OnDestroy() override;

  // Seconds of cool-down after a split, by the count of contacts.
  static constexpr float kOddCooldown = 0.5f;
  static constexpr float kEvenCooldown = 0.1f;
  // Striking time after which the step is complete.
  static constexpr float kFallbackSeconds = 10.0f;
  // Fragments smaller than this (bounding diagonal) are not struck.
  static constexpr float kMinStrikeSize = 0.05f;
  // The main camera's pose that frames the plate.
  static constexpr int kPlatePose = 3;

 private:
  void SwapController(const std::shared_ptr<const plat::AnimatorController>& controller);
  void FollowFlow();
  bool Split(plat::GameObject* piece);

  GameState seenState_ = GameState::None;
  bool registered_ = false;
};
