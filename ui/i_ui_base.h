#pragma once

// What the screen manager asks of a screen.
class IUIBase {
 public:
  virtual ~IUIBase() = default;
  virtual void OnEnter() = 0;
  virtual void OnPause() = 0;
  virtual void OnResume() = 0;
  virtual void OnExit() = 0;
};
