#pragma once

#include "frame/i_message.h"
#include "platform/anim/tween_handle.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace plat {
class Image;
class Text;
class Transform;
}  // namespace plat

// A second coin display that plays the counter's animation without touching the save: it
// pulses on each landing coin and counts its own number up by a burst's amount.
// Template fields: "coinImg", "coinText", "coinPos" (paths; coinPos is kept for layouts).
class Coin : public plat::Component, public Frame::IMessage {
 public:
  OLF_COMPONENT(Coin)

  plat::Ref<plat::Image> coinImg;
  plat::Ref<plat::Text> coinText;
  plat::Ref<plat::Transform> coinPos;

  // Counts _text up by _diff over 0.8 s from the number it shows, then shows the balance;
  // a text that is not a plain integer is left alone.
  void ChangeText(plat::Text* _text, int _diff);
  // Writes the balance to show (the saved gold less the gold still in flight).
  void Refresh();

  void message(const Frame::s_message& msg) override;

  static constexpr float kCountSeconds = 0.8f;

  void Deserialize(plat::FieldReader& fields) override;
  void Start() override;
  void OnDestroy() override;

 private:
  plat::TweenHandle count_;
  plat::TweenHandle pulse_;
  bool registered_ = false;
};
