#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace Frame {

// The bridge to the device: its facts as the operating system tells them, its vibration
// (through the haptics library, only while the player's vibration switch is on) and the
// game's page in the store, opened with the desktop's handler. No flow of the game needs it;
// it is offered for use. The device id is never written to the log.
class GetPhoneInfoManager {
 public:
  struct Settings {
    std::filesystem::path dataDir;  // holds the install id; the storage figure is its disk's
    std::string storePage;          // the store page's address, from the services' settings
    std::function<bool()> shake;    // the player's vibration switch
    std::function<bool(const std::string&)> openUrl;  // how an address is opened
    std::filesystem::path systemRoot = "/";           // where the system's files are read
  };
  static void Configure(Settings settings);

  static std::string GetUUID();
  static std::string GetBrand();
  static std::string GetModel();
  static std::string GetMemory();
  static std::string GetStorage();
  static std::string GetSystem();
  static std::string GetSystem_Version();
  static std::string GetCountry();
  static void Vibration(float time);
  static void ForeverVibration();
  static void CancelVibration();
  static void openAPPinMarket();

  // An address the store page may have: https, a host, and no blank, quote or control
  // character that could be read as more than one argument.
  static bool ValidStorePage(const std::string& address);
};

}  // namespace Frame
