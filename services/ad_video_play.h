#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "platform/scene/component.h"

// What the screens call for ads: play a rewarded video with a success callback, or an
// interstitial now. It holds the ad switch and the placement of the current request.
class AdVideoPlay : public plat::Component {
 public:
  OLF_COMPONENT(AdVideoPlay)

  static constexpr const char* kNotLoadedPrompt =
      "The ad has not loaded yet. Please try again later.";

  // The first one created in this run, or null.
  static AdVideoPlay* Instance();

  // When false no ad is shown and rewarded requests succeed at once.
  bool adOpen = true;
  std::function<void()> SuccessAction;
  std::function<void()> FailAction;
  // Placement of the current rewarded request (1, 4, 5, 6, 7), set by the caller first.
  int32_t Eventid = 0;
  // Set by every request; the first load or display failure after it is reported.
  bool Click = false;
  // Where AdOpenControl reads the switch; InstallServices points it into the assets.
  std::filesystem::path adSwitchFile;

  void PlayAdVideo(std::function<void()> successAction, std::function<void()> failAction);
  void PlaySuccess();
  void PlayInsAdVideo();
  void ShowFailed();
  // Reads the ad switch file on a routine (the file is read on the next frame).
  void AdOpenControl();
  // Applies the switch text: its third character as a digit turns ads off (0) or on.
  // Anything shorter or not a digit there leaves adOpen as it is.
  void ApplyAdSwitch(const std::string& text);
  // Forgets the pending request's callbacks: a closed or failed ad never pays later.
  void ClearRequest();

  void Awake() override;
};
