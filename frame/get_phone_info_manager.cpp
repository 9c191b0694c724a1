/*
 * Reads facts about the device, passes vibration requests on to Haptics and opens the store page.
 * The settings live in a service of the current engine, so Configure has to run first; until then
 * there is no data directory and no store address. The vibration switch and the address are
 * checked at the moment of use, so a change takes effect on the next call.
 */
#include "frame/get_phone_info_manager.h"

#include <cctype>
#include <utility>

#include "frame/haptics.h"
#include "platform/core/device_info.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace Frame {
namespace {

struct BridgeState {
  GetPhoneInfoManager::Settings settings;
};
BridgeState& State() { return plat::Engine::Current().Service<BridgeState>(); }

plat::DeviceInfo Device() { return plat::DeviceInfo(State().settings.systemRoot); }

// An unset switch counts as on. Testing it first also matters because calling an empty
// std::function throws.
bool ShakeOn() {
  const auto& shake = State().settings.shake;
  return !shake || shake();
}

}  // namespace

void GetPhoneInfoManager::Configure(Settings settings) { State().settings = std::move(settings); }

std::string GetPhoneInfoManager::GetUUID() {
  const std::filesystem::path& dir = State().settings.dataDir;
  // With no data directory the id is empty and nothing is logged; a failed lookup below is also
  // empty but logs its reason.
  if (dir.empty()) return {};
  std::string why;
  const std::string id = plat::DeviceInfo::InstallId(dir, &why);
  // The id itself stays out of the log: it follows the player.
  if (id.empty()) plat::Log::Warning("UUID: " + why);
  return id;
}

std::string GetPhoneInfoManager::GetBrand() { return Device().Brand(); }
std::string GetPhoneInfoManager::GetModel() { return Device().Model(); }
std::string GetPhoneInfoManager::GetMemory() { return Device().Memory(); }

std::string GetPhoneInfoManager::GetStorage() {
  const std::filesystem::path& dir = State().settings.dataDir;
  return plat::DeviceInfo::Storage(dir.empty() ? std::filesystem::path(".") : dir);
}

std::string GetPhoneInfoManager::GetSystem() { return plat::DeviceInfo::System(); }
std::string GetPhoneInfoManager::GetSystem_Version() { return Device().SystemVersion(); }
std::string GetPhoneInfoManager::GetCountry() { return plat::DeviceInfo::Country(); }

void GetPhoneInfoManager::Vibration(float time) {
  if (!ShakeOn()) return;
  Haptics::Vibrate(time);
}

void GetPhoneInfoManager::ForeverVibration() {
  if (!ShakeOn()) return;
  plat::Log::Info("ForeverVibration");
  Haptics::Vibrate(-1.0f);
}

void GetPhoneInfoManager::CancelVibration() {
  if (!ShakeOn()) return;
  plat::Log::Info("CancelVibration");
  Haptics::Stop();
}

bool GetPhoneInfoManager::ValidStorePage(const std::string& address) {
  static const std::string kScheme = "https://";
  if (address.rfind(kScheme, 0) != 0 || address.size() == kScheme.size()) return false;
  if (!std::isalnum(static_cast<unsigned char>(address[kScheme.size()]))) return false;
  for (unsigned char c : address) {
    // Bytes from 0x7F up are refused too, so a host with non-ASCII letters has to be given in its
    // ASCII form.
    if (c <= ' ' || c >= 0x7F || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
  }
  return true;
}

void GetPhoneInfoManager::openAPPinMarket() {
  const Settings& s = State().settings;
  if (!ValidStorePage(s.storePage)) {
    plat::Log::Error("store page: no usable address in the settings");
    return;
  }
  std::string why;
  const bool opened = s.openUrl ? s.openUrl(s.storePage) : plat::OpenUrl(s.storePage, &why);
  // A custom opener never fills why, so its failure is logged as "not opened".
  if (!opened) plat::Log::Error("store page: " + (why.empty() ? std::string("not opened") : why));
}

}  // namespace Frame
