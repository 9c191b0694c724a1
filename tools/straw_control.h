#pragma once

#include <memory>

#include "frame/i_message.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace Frame {
class Task;
}
namespace plat {
class Animator;
class Transform;
}  // namespace plat

// The dropper of the dilution step. Made active when dilution starts, it plays its entry
// animation, then releases a water drop into the mortar on the press of a finger (outside the
// screen's buttons) and one every GameConfig.DroptimeInterval while the finger stays down. On
// "DiluentStawBack" it plays its exit animation, hides itself and gives its drops back.
// Template fields: "WarterParents" (path: where drops are made), "animator" (path).
class StrawControl : public plat::Component, public Frame::IMessage {
 public:
  OLF_COMPONENT(StrawControl)

  static inline const char* kDropPath = "Prefabs/Game/shuidi";
  static inline const char* kDropParticles = "shuidi (1)/Liquid";

  plat::Ref<plat::Transform> WarterParents;
  plat::Ref<plat::Animator> animator;
  bool CanDrop = false;
  bool isDown = false;
  float time = 0.0f;

  void message(const Frame::s_message& msg) override;

  void Deserialize(plat::FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Drop();
  void GoBack();

  std::shared_ptr<Frame::Task> readyTask_;
  std::shared_ptr<Frame::Task> hideTask_;
  bool registered_ = false;
};
