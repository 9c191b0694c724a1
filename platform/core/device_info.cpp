/*
 * Gathers facts about the machine for display, keeps a random id for the installation, and hands
 * links to the desktop. Hardware facts come from small system files read beneath a root folder,
 * while storage, kernel and locale facts come from system calls and the environment. A fact that
 * cannot be found comes back as an empty string, so callers need no error handling for it. Only
 * the install id and link opening report failure through an error string.
 */
#include "platform/core/device_info.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

extern char** environ;

namespace plat {
namespace {

std::string Trim(std::string s) {
  // Device-tree strings end in a NUL byte, which isspace does not match, so it is stripped as
  // well.
  while (!s.empty() && (std::isspace(static_cast<unsigned char>(s.back())) || s.back() == '\0')) {
    s.pop_back();
  }
  size_t start = 0;
  while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
  return s.substr(start);
}

std::string Gigabytes(double bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f GB", bytes / (1024.0 * 1024.0 * 1024.0));
  return text;
}

// Firmware tables fill unknown fields with placeholders that say nothing.
bool Meaningful(const std::string& s) {
  return !s.empty() && s != "To Be Filled By O.E.M." && s != "Default string" &&
         s != "System Product Name" && s != "System manufacturer";
}

bool IsHexId(const std::string& s) {
  if (s.size() != 32) return false;
  for (char c : s) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Sixteen random bytes become 32 lowercase digits, the length IsHexId demands when the id is read
// back.
std::string RandomHex() {
  std::array<unsigned char, 16> bytes{};
  bool filled = false;
  if (FILE* f = std::fopen("/dev/urandom", "rb")) {
    filled = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fclose(f);
  }
  // A short read counts as a failure too, and then all the bytes are drawn again.
  if (!filled) {
    std::random_device rd;
    for (auto& b : bytes) b = static_cast<unsigned char>(rd());
  }
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

}  // namespace

std::string DeviceInfo::Read(const char* path) const {
  // Paths are given without a leading slash, because joining an absolute path would discard root_.
  std::ifstream in(root_ / path, std::ios::binary);
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  return Trim(text.str());
}

std::string DeviceInfo::Brand() const {
  for (const char* p : {"sys/class/dmi/id/sys_vendor", "sys/class/dmi/id/board_vendor"}) {
    if (std::string s = Read(p); Meaningful(s)) return s;
  }
  return {};
}

// The first meaningful answer wins; the device tree serves boards that have no DMI tables.
std::string DeviceInfo::Model() const {
  for (const char* p :
       {"sys/class/dmi/id/product_name", "proc/device-tree/model", "sys/class/dmi/id/board_name"}) {
    if (std::string s = Read(p); Meaningful(s)) return s;
  }
  return {};
}

std::string DeviceInfo::Memory() const {
  std::istringstream in(Read("proc/meminfo"));
  std::string key;
  double kb = 0;
  while (in >> key) {
    // The value is in kibibytes: 16384000 becomes "15.6 GB".
    if (key == "MemTotal:" && in >> kb) return Gigabytes(kb * 1024.0);
    in.ignore(4096, '\n');
  }
  return {};
}

std::string DeviceInfo::Storage(const std::filesystem::path& dir) {
  struct statvfs fs {};
  if (statvfs(dir.c_str(), &fs) != 0) return {};
  const double unit = static_cast<double>(fs.f_frsize);
  // f_bavail counts the blocks open to unprivileged users, so it can be less than all the free
  // space.
  return Gigabytes(unit * static_cast<double>(fs.f_bavail)) + " free of " +
         Gigabytes(unit * static_cast<double>(fs.f_blocks));
}

std::string DeviceInfo::System() {
  struct utsname u {};
  return uname(&u) == 0 ? std::string(u.sysname) : std::string();
}

std::string DeviceInfo::SystemVersion() const {
  std::string name;
  for (const char* p : {"etc/os-release", "usr/lib/os-release"}) {
    std::istringstream in(Read(p));
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
      // 12 is the length of "PRETTY_NAME=". The loop reads on, so a later such line replaces an
      // earlier one.
      name = line.substr(12);
      if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'')) {
        name = name.substr(1, name.size() - 2);
      }
    }
    if (!name.empty()) break;
  }
  struct utsname u {};
  const std::string kernel = uname(&u) == 0 ? std::string(u.release) : std::string();
  if (name.empty()) return kernel;
  return kernel.empty() ? name : name + ", kernel " + kernel;
}

// The first variable that is set and not empty decides alone: with LC_ALL "C" the result is empty
// even if LANG is "de_DE". "pt_BR.UTF-8" gives "BR", as letters stop at the dot, and "es_419"
// gives nothing.
std::string DeviceInfo::CountryOf(const char* lcAll, const char* lcMessages, const char* lang) {
  const char* locale = nullptr;
  for (const char* v : {lcAll, lcMessages, lang}) {
    if (v && *v) {
      locale = v;
      break;
    }
  }
  if (!locale) return {};
  const std::string s(locale);
  const size_t under = s.find('_');
  if (under == std::string::npos) return {};
  std::string country;
  for (size_t i = under + 1; i < s.size() && std::isalpha(static_cast<unsigned char>(s[i])); ++i) {
    country += static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
  }
  return country.size() == 2 ? country : std::string();
}

std::string DeviceInfo::Country() {
  return CountryOf(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

// Returns the stored id if it is well formed; otherwise a new one replaces whatever the file held.
// The folder must already exist, since only the file is created here.
std::string DeviceInfo::InstallId(const std::filesystem::path& dir, std::string* error) {
  const std::filesystem::path file = dir / kInstallIdFile;
  {
    std::ifstream in(file);
    std::string id;
    if (in && std::getline(in, id) && IsHexId(Trim(id))) return Trim(id);
  }
  const std::string id = RandomHex();
  // Written beside and renamed, so a crash never leaves half an id; readable by the user only.
  const std::filesystem::path part = dir / (std::string(kInstallIdFile) + ".part");
  // Mode 0600 applies when the file is created, and O_TRUNC empties a part file left by an
  // interrupted run.
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = "cannot write " + part.string();
    return {};
  }
  const std::string line = id + "\n";
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(fd);
  std::error_code ec;
  // Both names are in the same folder, so the rename stays on one filesystem and swaps the file in
  // a single step.
  if (written) std::filesystem::rename(part, file, ec);
  if (!written || ec) {
    std::filesystem::remove(part, ec);
    if (error) *error = "cannot write " + file.string();
    return {};
  }
  return id;
}

bool OpenUrl(const std::string& url, std::string* error) {
#if defined(__EMSCRIPTEN__)
  // A page has no desktop handler to start; the browser build opens links its own way.
  (void)url;
  if (error) *error = "no desktop handler in the browser";
  return false;
#else
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // The link travels as one argument with no shell command line built from it, so spaces or "&" do
  // not split it. Success means the handler was started, not that it opened the link.
  const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    if (error) *error = "cannot start xdg-open";
    return false;
  }
  // The child has to be waited for or it stays a zombie; a detached thread does that without
  // holding up the caller.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
#endif
}

}  // namespace plat
