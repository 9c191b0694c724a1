#pragma once

#include <filesystem>
#include <string>

namespace plat {

// What the operating system tells about the machine. Files are read below root ("/" on a real
// machine; a test points it at a tree of its own). A fact the system does not give is "".
class DeviceInfo {
 public:
  explicit DeviceInfo(std::filesystem::path root = "/") : root_(std::move(root)) {}

  // The maker and the model, from the firmware's tables (or a board's device tree).
  std::string Brand() const;
  std::string Model() const;
  // Installed memory, such as "15.6 GB".
  std::string Memory() const;
  // Free and total space where dir lives, such as "120.4 GB free of 476.9 GB".
  static std::string Storage(const std::filesystem::path& dir);
  // The kernel's name ("Linux") and the system's own name and version with the kernel's.
  static std::string System();
  std::string SystemVersion() const;
  // The country of the user's locale: the territory of LC_ALL, else LC_MESSAGES, else LANG
  // ("de_AT.UTF-8" gives "AT"); "" for C and POSIX.
  static std::string Country();
  static std::string CountryOf(const char* lcAll, const char* lcMessages, const char* lang);

  // A stable id of this install, kept in dir: 128 random bits in hex, made on first use and
  // read back after (a damaged file is made again). "" and why in error when dir is unusable.
  static std::string InstallId(const std::filesystem::path& dir, std::string* error = nullptr);
  static constexpr const char* kInstallIdFile = "install-id";

 private:
  std::string Read(const char* path) const;
  std::filesystem::path root_;
};

// Opens url with the desktop's handler: xdg-open started directly with url as its one
// argument, never through a shell; the child is reaped in the background. False and why in
// error when it cannot be started.
bool OpenUrl(const std::string& url, std::string* error = nullptr);

}  // namespace plat
