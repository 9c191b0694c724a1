#pragma once

#include "frame/singleton_mono.h"

// The level controller. Its start plays the shop's music and brings the day's customers in;
// the level steps themselves are added with the level loop.
class GameControl : public Frame::SingletonMono<GameControl> {
 public:
  OLF_COMPONENT(GameControl)
  static std::string FullTypeName() { return "GameControl"; }

  void Start() override;
};
