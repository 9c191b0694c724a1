#pragma once

#include "frame/i_message.h"
#include "platform/anim/tween_handle.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace plat {
class Image;
class Text;
}  // namespace plat

// The coin counter at the top of the screen. It shows the player's gold as plain digits,
// pulses its icon as each coin lands and counts up when a burst's first coin arrives; the
// gold itself is saved when granted, so the count only catches the text up with the save.
// Template fields: "coinImg" (the icon), "coinNum" (the amount text), both paths.
class CoinUI : public plat::Component, public Frame::IMessage {
 public:
  OLF_COMPONENT(CoinUI)

  // The last counter created (none once it is destroyed).
  static CoinUI* Instance();

  plat::Ref<plat::Image> coinImg;
  plat::Ref<plat::Text> coinNum;

  // Counts _text up by _add over 1 s from what it shows (on top of a count still running),
  // never past the balance to show; ends on the balance.
  void ChangeText(plat::Text* _text, int _add);
  // Writes the balance to show (the saved gold less the gold still in flight).
  void Refresh();
  // Scales the icon to 1.8 and back, restarting a pulse still running.
  void Pulse();

  // The number the text shows now, and whether a count is running.
  int shown() const { return shown_; }
  bool counting() const { return count_.IsActive(); }

  void message(const Frame::s_message& msg) override;

  static constexpr float kCountSeconds = 1.0f;
  static constexpr float kShowDelay = 0.02f;

  void Deserialize(plat::FieldReader& fields) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Show(int value);

  plat::TweenHandle count_;
  plat::TweenHandle pulse_;
  int shown_ = 0;
  int countTo_ = 0;
  bool registered_ = false;
};
