/*
 * Steps through a list of sprite paths and puts the current one on a UI image. Awake picks the
 * list and finds the image, and SetSprite shows nothing until it has both. Play, PlayReverse and
 * Pause only set flags, which Update reads to decide whether and which way to step.
 */
#include "frame/ugui_sprite_animation.h"

#include "frame/game_system.h"
#include "platform/core/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/ui/image.h"

namespace Frame {

void UGUISpriteAnimation::Awake() {
  constexpr int kChinese = 1;
  const bool english = isText && GameSystem::GetPlayerLanguage() != kChinese;
  ChargeSpriteFrames = english ? ENSpriteFrames : SpriteFrames;
  ImageSource = gameObject()->GetComponent<plat::Image>();
  IsPlaying = AutoPlay;
  if (AutoPlay) Foward = true;
}

void UGUISpriteAnimation::SetSprite(int idx) {
  if (plat::Image* image = ImageSource.Get(); image && idx >= 0 && idx < FrameCount()) {
    image->SetSprite(ChargeSpriteFrames[idx]);
  }
}

void UGUISpriteAnimation::Play() {
  IsPlaying = true;
  Foward = true;
}

void UGUISpriteAnimation::PlayReverse() {
  IsPlaying = true;
  Foward = false;
}

void UGUISpriteAnimation::Pause() { IsPlaying = false; }

void UGUISpriteAnimation::Resume() {
  if (!IsPlaying) IsPlaying = true;
}

void UGUISpriteAnimation::Stop() {
  mCurFrame = 0;
  SetSprite(mCurFrame);
  IsPlaying = false;
}

void UGUISpriteAnimation::Rewind(bool flag) {
  Realtime = flag;
  mCurFrame = 0;
  SetSprite(mCurFrame);
  IsPlaying = true;
  Foward = true;
}

void UGUISpriteAnimation::Update() {
  if (!IsPlaying || FrameCount() == 0) return;
  const plat::Time& time = engine().time();
  mDelta += Realtime ? time.unscaledDeltaTime : time.deltaTime;
  // At 30 FPS a step needs more than 0.033 seconds. One update makes at most one step, so an FPS
  // above the update rate is not reached.
  if (mDelta <= 1.0f / FPS) return;
  mCurFrame += Foward ? 1 : -1;
  mDelta = 0.0f;  // the excess is dropped
  if (mCurFrame >= FrameCount()) {
    if (Loop) {
      mCurFrame = 0;
      SetSprite(mCurFrame);
    } else {
      // mCurFrame stays one past the end: after 5 frames it is 5, so PlayReverse goes on from
      // frame 4.
      IsPlaying = false;
      OnCompleteHandle.Invoke();
    }
  } else if (mCurFrame < 0) {
    if (Loop) {
      mCurFrame = FrameCount() - 1;
      SetSprite(mCurFrame);
    } else {
      IsPlaying = false;
    }
  } else {
    SetSprite(mCurFrame);
  }
}

void UGUISpriteAnimation::Deserialize(plat::FieldReader& fields) {
  fields.Get("SpriteFrames", SpriteFrames);
  fields.Get("ENSpriteFrames", ENSpriteFrames);
  fields.Get("FPS", FPS);
  // Update divides by FPS and needs it above zero.
  if (FPS <= 0.0f) fields.Fail("field \"FPS\": must be above 0");
  fields.Get("AutoPlay", AutoPlay);
  fields.Get("Loop", Loop);
  fields.Get("isText", isText);
  fields.Get("Realtime", Realtime);
}

}  // namespace Frame
