#pragma once

// Template fields (component "UGUISpriteAnimation"): "SpriteFrames", "ENSpriteFrames" (lists
// of sprite paths), "FPS" (default 30), "AutoPlay", "Loop", "isText", "Realtime" (bools,
// default false).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui_event.h"

namespace plat {
class Image;
}

namespace Frame {

// Plays a list of sprites on the object's UI image at a fixed rate, forward or backward, once
// or looping; text frames follow the player's language. The engine draws 2D sprites only as
// UI images, so the image is the one target.
class UGUISpriteAnimation : public plat::Component {
 public:
  OLF_COMPONENT(UGUISpriteAnimation)

  // Told when a forward play without Loop passes its last frame.
  plat::UiEvent<> OnCompleteHandle;

  plat::Ref<plat::Image> ImageSource;
  int32_t mCurFrame = 0;
  float mDelta = 0.0f;
  float FPS = 30.0f;
  std::vector<std::string> SpriteFrames;    // sprite paths (Chinese ones when isText)
  std::vector<std::string> ENSpriteFrames;  // English frames when isText
  bool IsPlaying = false;
  bool Foward = true;
  bool AutoPlay = false;
  bool Loop = false;
  bool isText = false;
  std::vector<std::string> ChargeSpriteFrames;  // the frames in use, chosen at creation
  bool Realtime = false;

  int FrameCount() const { return static_cast<int>(ChargeSpriteFrames.size()); }
  void SetSprite(int idx);
  void Play();
  void PlayReverse();
  void Pause();
  void Resume();
  void Stop();
  void Rewind(bool flag);

  void Awake() override;
  void Update() override;
  void Deserialize(plat::FieldReader& fields) override;
};

}  // namespace Frame
