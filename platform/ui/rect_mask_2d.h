#pragma once

// Template fields: none.

#include "platform/scene/component.h"

namespace plat {

// Clips everything below this object to its rectangle (axis-aligned on screen): drawing uses a
// scissor rectangle and pointer ray casts outside it miss. The scroll view's viewport has one.
class RectMask2D : public Component {
 public:
  OLF_COMPONENT(RectMask2D)
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace plat
