// What the system tells about the machine, the install id kept in the data folder, and the
// desktop's opener started without a shell.
#include "platform/core/device_info.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Makes the parent folders first, since an ofstream does not create them and would fail without a
// sound.
void Put(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(DeviceInfoTest, BrandModelMemoryAndSystemComeFromTheSystemsFiles) {
  testsupport::TempDir root;
  Put(root.path() / "sys/class/dmi/id/sys_vendor", "LENOVO\n");
  // A filler text that some boards carry in place of a name; the model must then come from
  // board_name.
  Put(root.path() / "sys/class/dmi/id/product_name", "To Be Filled By O.E.M.\n");
  Put(root.path() / "sys/class/dmi/id/board_name", "20XW\n");
  // 16303156 kB / 1024 / 1024 = 15.548, shown with one decimal as 15.5 GB.
  Put(root.path() / "proc/meminfo", "MemTotal:       16303156 kB\nMemFree:         1000 kB\n");
  Put(root.path() / "etc/os-release",
      "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
  const plat::DeviceInfo info(root.path());
  EXPECT_EQ(info.Brand(), "LENOVO");
  EXPECT_EQ(info.Model(), "20XW") << "a placeholder name is no model";
  EXPECT_EQ(info.Memory(), "15.5 GB");
  // rfind with position 0 tests for a prefix; what follows "kernel " depends on the machine that
  // runs the test.
  EXPECT_EQ(info.SystemVersion().rfind("Debian GNU/Linux 12 (bookworm), kernel ", 0), 0u);
  EXPECT_FALSE(plat::DeviceInfo::System().empty());

  // With none of the system's files under the root, each value is empty and nothing is thrown.
  const plat::DeviceInfo bare(root.path() / "nothing");
  EXPECT_EQ(bare.Brand(), "");
  EXPECT_EQ(bare.Model(), "");
  EXPECT_EQ(bare.Memory(), "");
  EXPECT_NE(plat::DeviceInfo::Storage(root.path()).find(" GB free of "), std::string::npos);
}

TEST(DeviceInfoTest, TheCountryIsTheTerritoryOfTheFirstLocaleSet) {
  struct Case {
    const char *all, *messages, *lang, *country;
  };
  // The order is all, messages, lang, and an empty text counts as not set: with all "" and
  // messages fr_CA the answer is CA, not DE. The code set and the modifier are cut off, so
  // zh_CN.UTF-8@pinyin gives CN. C and POSIX have no territory.
  for (const Case& c :
       {Case{nullptr, nullptr, "de_AT.UTF-8", "AT"}, Case{"", "fr_CA.UTF-8", "de_DE.UTF-8", "CA"},
        Case{"zh_CN.UTF-8@pinyin", "en_GB", "de_DE", "CN"}, Case{nullptr, nullptr, "C.UTF-8", ""},
        Case{"POSIX", nullptr, nullptr, ""}, Case{nullptr, nullptr, nullptr, ""}}) {
    EXPECT_EQ(plat::DeviceInfo::CountryOf(c.all, c.messages, c.lang), c.country)
        << (c.lang ? c.lang : "-");
  }
}

TEST(DeviceInfoTest, TheInstallIdIsMadeOnceKeptPrivateAndMadeAgainWhenDamaged) {
  testsupport::TempDir dir;
  const std::string id = plat::DeviceInfo::InstallId(dir.path());
  ASSERT_EQ(id.size(), 32u);
  EXPECT_EQ(plat::DeviceInfo::InstallId(dir.path()), id) << "stable between calls and runs";
  struct stat st {};
  ASSERT_EQ(stat((dir.path() / plat::DeviceInfo::kInstallIdFile).c_str(), &st), 0);
  // The mask drops the file type bits; 0600 lets the owner alone read and write.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  testsupport::TempDir other;
  EXPECT_NE(plat::DeviceInfo::InstallId(other.path()), id) << "another install, another id";

  // Content that is no id is replaced by a new id, not handed back and not turned into the old
  // one.
  Put(dir.path() / plat::DeviceInfo::kInstallIdFile, "not an id\n");
  const std::string fresh = plat::DeviceInfo::InstallId(dir.path());
  EXPECT_EQ(fresh.size(), 32u);
  EXPECT_NE(fresh, id);
  std::string why;
  // The id cannot be kept in a folder that does not exist, so the result is empty and the reason
  // goes to why.
  EXPECT_EQ(plat::DeviceInfo::InstallId(dir.path() / "missing" / "folder", &why), "");
  EXPECT_FALSE(why.empty());
}

TEST(DeviceInfoTest, TheOpenerGetsTheAddressAsItsOneArgumentWithoutAShell) {
  testsupport::TempDir dir;
  const fs::path out = dir.path() / "args.txt";
  const fs::path fake = dir.path() / "xdg-open";
  Put(fake, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out.string() + "'\n");
  fs::permissions(fake, fs::perms::owner_all);
  const char* path = std::getenv("PATH");
  // Copied into a string, because setenv may invalidate the pointer that getenv returned.
  const std::string saved = path ? path : "";
  setenv("PATH", (dir.path().string() + ":" + saved).c_str(), 1);
  // The &, $( ) and ; would split or run parts of the address if a shell read it.
  const std::string url = "https://example.com/details?id=a&b=$(touch boom);c";
  EXPECT_TRUE(plat::OpenUrl(url));
  setenv("PATH", saved.c_str(), 1);
  // The opener runs as a process of its own, so its output is awaited for up to 200 x 10 ms = 2 s.
  for (int i = 0; i < 200 && !fs::exists(out); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The redirection creates the file before printf fills it, so its mere existence does not mean
  // that the lines are there.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::ifstream in(out);
  std::string count, first;
  std::getline(in, count);
  std::getline(in, first);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(first, url);
  EXPECT_FALSE(fs::exists(dir.path() / "boom")) << "nothing in the address was run";
}

}  // namespace
