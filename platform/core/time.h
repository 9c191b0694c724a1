#pragma once

namespace plat {

// The engine's clocks. Game time is scaled by timeScale; real time is not.
struct Time {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double time = 0.0;
  double unscaledTime = 0.0;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  // The longest game time one frame may advance by, so a stall does not explode physics.
  float maximumDeltaTime = 0.3333f;
  int frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace plat
