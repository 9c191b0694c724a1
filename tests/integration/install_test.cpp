// The game as `cmake --install` lays it out under a prefix, started from there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunProgram;

// Installs the build once for the whole suite into a temporary prefix that the tests share, so
// they should only read from it. The install result is kept in static members and checked before
// each test.
class InstallTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A pointer, so the directory is created when the suite starts and removed when it ends, not
    // during the program's static setup and exit.
    dir_ = new testsupport::TempDir();
    const auto r = RunProgram(std::string(OLFACTRA_CMAKE) + " --install " + OLFACTRA_BUILD_DIR +
                              " --prefix " + prefix().string());
    installStatus_ = r.status;
    installOutput_ = r.output;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  // An install that failed is reported here with its output, and the test body does not run.
  void SetUp() override { ASSERT_EQ(installStatus_, 0) << installOutput_; }

  // Valid only between SetUpTestSuite and TearDownTestSuite, while dir_ is set.
  static fs::path prefix() { return dir_->path() / "prefix"; }
  static fs::path share() { return prefix() / "share"; }
  static std::string App() { return OLFACTRA_APP_ID; }

  static testsupport::TempDir* dir_;
  static int installStatus_;
  static std::string installOutput_;
};

testsupport::TempDir* InstallTest::dir_ = nullptr;
// Starts at a failing value, so SetUp passes only after an install has really succeeded.
int InstallTest::installStatus_ = -1;
std::string InstallTest::installOutput_;

TEST_F(InstallTest, TheInstalledGameUsesItsOwnContentAndStartsHeadlessQuietly) {
  const fs::path game = prefix() / "bin" / "olfactra";
  ASSERT_TRUE(fs::is_regular_file(game));
  const fs::path assets = share() / "olfactra" / "assets";
  EXPECT_TRUE(fs::is_regular_file(assets / "configs" / "Level.json"));

  const auto help = RunProgram(game.string() + " --help");
  EXPECT_EQ(help.status, 0) << help.output;
  EXPECT_NE(help.output.find("(default " + assets.string() + ")"), std::string::npos)
      << "the installed game should name its installed content:\n" << help.output;

  // No --assets is given, so this run depends on the default path checked above.
  const auto run = RunProgram(game.string() + " --headless --frames 30 --data-dir " +
                              (dir_->path() / "data").string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");
  EXPECT_TRUE(fs::is_regular_file(dir_->path() / "data" / "olfactra.db"));
}

TEST_F(InstallTest, SpritesShipWithTheirRastersAndNoGenerators) {
  int svgs = 0;
  for (const auto& e : fs::recursive_directory_iterator(share() / "olfactra")) {
    const fs::path p = e.path();
    EXPECT_NE(p.extension(), ".py") << p;
    if (e.is_directory()) {
      // A directory left empty means that its files were filtered out while the directory itself
      // was still installed.
      EXPECT_FALSE(fs::is_empty(p)) << "nothing but generators in " << p;
    }
    if (p.extension() != ".svg") continue;
    ++svgs;
    // replace_extension changes a temporary copy, so p still names the .svg in the message.
    EXPECT_TRUE(fs::is_regular_file(fs::path(p).replace_extension(".png")))
        << "no raster beside " << p;
  }
  // Keeps the loop from passing on a tree with few or no sprites.
  EXPECT_GT(svgs, 100);
}

TEST_F(InstallTest, TheMenuEntryIconAndMetainfoAreWhereTheDesktopLooksAndValidate) {
  const fs::path desktop = share() / "applications" / (App() + ".desktop");
  const fs::path metainfo = share() / "metainfo" / (App() + ".metainfo.xml");
  ASSERT_TRUE(fs::is_regular_file(desktop));
  ASSERT_TRUE(fs::is_regular_file(metainfo));
  EXPECT_TRUE(fs::is_regular_file(share() / "icons/hicolor/scalable/apps" / (App() + ".svg")));
  for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256", "512x512"}) {
    EXPECT_TRUE(fs::is_regular_file(share() / "icons/hicolor" / size / "apps" / (App() + ".png")))
        << size;
  }

  // A validator that is not installed also gives a nonzero status, so the message names the
  // package it comes from.
  const auto entry = RunProgram("desktop-file-validate " + desktop.string());
  EXPECT_EQ(entry.status, 0) << "desktop-file-validate (desktop-file-utils, scripts/install-deps)"
                             << ":\n" << entry.output;
  // --no-net keeps the result independent of a network connection.
  const auto meta = RunProgram("appstreamcli validate --no-net " + metainfo.string());
  EXPECT_EQ(meta.status, 0) << "appstreamcli (appstream, scripts/install-deps):\n" << meta.output;
  // The single quotes keep the double quotes of the XML attribute intact in the shell. grep -c
  // prints the number of matching lines, so "1\n" means the version is listed on exactly one.
  const auto version =
      RunProgram("grep -c 'release version=\"" OLFACTRA_VERSION "\"' " + metainfo.string());
  EXPECT_EQ(version.output, "1\n") << "the metainfo names this version";
}

}  // namespace
