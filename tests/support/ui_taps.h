#pragma once

#include "platform/core/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace testsupport {

// Queues a press and a release of the pointer over the middle of a UI object, in screen
// pixels, as a finger would; false when the object is not a UI object or there is no canvas.
inline bool QueueTapOn(plat::Engine& engine, plat::GameObject* object) {
  auto* rect = object ? dynamic_cast<plat::RectTransform*>(object->transform()) : nullptr;
  plat::GameObject* canvasObject = engine.scene().Find("Canvas");
  auto* canvas = canvasObject ? canvasObject->GetComponent<plat::Canvas>() : nullptr;
  if (!rect || !canvas) return false;
  plat::Vec3 corners[4];
  rect->GetWorldCorners(corners);
  const plat::Vec3 middle = (corners[0] + corners[2]) * 0.5f;
  const plat::Vec2 screen = canvas->CanvasToScreen({middle.x, middle.y});
  engine.input().QueuePress(screen);
  engine.input().QueueRelease(screen);
  return true;
}

}  // namespace testsupport
