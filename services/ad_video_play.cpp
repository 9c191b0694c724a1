/*
 * Holds one pending rewarded request as a pair of callbacks and settles it through success,
 * failure or clearing. PlayAdVideo stores the pair and passes control to AdVideoCall, which later
 * calls PlaySuccess, ShowFailed or ClearRequest. With the ad switch off, rewarded requests succeed
 * immediately and interstitial requests do nothing more. A new request replaces the callbacks of
 * an unfinished one.
 */
#include "services/ad_video_play.h"

#include <fstream>
#include <sstream>

#include "frame/game_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "services/ad_video_call.h"
#include "services/first_instance.h"
#include "services/game_system.h"

namespace {

plat::Routine ReadSwitch(plat::Ref<AdVideoPlay> owner, std::filesystem::path file) {
  // The read finishes a frame later, as the engine's request of the streaming folder does.
  co_await plat::NextFrame{};
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    plat::Log::Info("ad switch: no file at " + file.string() + "; ads stay as they are");
    co_return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // The component may have been destroyed during the wait, so the Ref is checked only now.
  if (AdVideoPlay* play = owner.Get()) play->ApplyAdSwitch(text.str());
}

}  // namespace

AdVideoPlay* AdVideoPlay::Instance() { return FirstInstance<AdVideoPlay>::Get(); }

void AdVideoPlay::Awake() { FirstInstance<AdVideoPlay>::Claim(this); }

void AdVideoPlay::PlayAdVideo(std::function<void()> successAction,
                              std::function<void()> failAction) {
  // The flag and callbacks are stored before ShowRewardAD, which may call ShowFailed before it
  // returns.
  Click = true;
  SuccessAction = std::move(successAction);
  FailAction = std::move(failAction);
  if (!adOpen) {
    PlaySuccess();
    return;
  }
  if (AdVideoCall* call = AdVideoCall::Instance()) {
    call->ShowRewardAD();
  } else {
    ShowFailed();
  }
}

void AdVideoPlay::PlaySuccess() {
  Services::GameSystem::DesignEvent(4, static_cast<float>(Eventid), 0.0f);
  FailAction = nullptr;
  if (!SuccessAction) return;
  // Cleared before the call, so a reward can pay only once even if the callback asks again.
  auto success = std::move(SuccessAction);
  SuccessAction = nullptr;
  success();
}

void AdVideoPlay::PlayInsAdVideo() {
  Click = true;
  if (!adOpen) return;
  plat::Log::Info("播放插屏");
  if (AdVideoCall* call = AdVideoCall::Instance()) call->ShowInsAd();
  Services::GameSystem::DesignEvent(8, 1.0f, 0.0f);
}

void AdVideoPlay::ShowFailed() {
  Frame::GameSystem::ShowPromptDialogBox(kNotLoadedPrompt);
  SuccessAction = nullptr;
  if (!FailAction) return;
  // Moved out and cleared first, so the callback can start a new request without it being wiped
  // afterwards.
  auto fail = std::move(FailAction);
  FailAction = nullptr;
  fail();
}

void AdVideoPlay::ClearRequest() {
  SuccessAction = nullptr;
  FailAction = nullptr;
}

void AdVideoPlay::AdOpenControl() {
  if (adSwitchFile.empty()) return;
  engine().scheduler().Start(ReadSwitch(plat::Ref<AdVideoPlay>(this), adSwitchFile), this);
}

void AdVideoPlay::ApplyAdSwitch(const std::string& text) {
  if (text.size() < 3 || text[2] < '0' || text[2] > '9') {
    plat::Log::Warning(
        "ad switch: the file has no digit as its third character; ads stay as they are");
    return;
  }
  // Any digit from 1 to 9 turns ads on: "ab0" gives off, "ab7" gives on.
  adOpen = text[2] != '0';
  plat::Log::Info(adOpen ? "ad switch: ads on" : "ad switch: ads off");
}
