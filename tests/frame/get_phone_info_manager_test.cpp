// The device bridge: vibration only while the switch is on, the store page through the
// opener, and the install id kept out of the log.
#include "frame/get_phone_info_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/haptics.h"
#include "tests/support/test_support.h"

namespace {

// One fixture for the three tests below. Its opener appends to `opened` and reports success, so a
// test sees the addresses that got through without a browser being involved.
class PhoneInfoTest : public testsupport::EngineTest {
 protected:
  void Configure(const std::string& page = "https://play.google.com/store/apps/details?id=a.b") {
    Frame::GetPhoneInfoManager::Settings s;
    s.dataDir = dir.path();
    s.storePage = page;
    // Read through the fixture at call time, so a test can flip `shake` after Configure and the
    // next vibration call sees the new value.
    s.shake = [this] { return shake; };
    s.openUrl = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
    Frame::GetPhoneInfoManager::Configure(s);
  }
  testsupport::TempDir dir;
  bool shake = true;
  std::vector<std::string> opened;
};

TEST_F(PhoneInfoTest, VibrationGoesThroughTheHapticsOnlyWhileTheSwitchIsOn) {
  Configure();
  using Frame::Haptics;
  // Compared as a difference, because the count may already be above zero when this test starts.
  const auto before = Haptics::Count(Haptics::Pulse::Vibration);
  Frame::GetPhoneInfoManager::Vibration(0.5f);
  EXPECT_EQ(Haptics::Count(Haptics::Pulse::Vibration), before + 1);
  Frame::GetPhoneInfoManager::ForeverVibration();
  EXPECT_TRUE(Haptics::Vibrating());
  EXPECT_TRUE(log.Contains("ForeverVibration"));
  Frame::GetPhoneInfoManager::CancelVibration();
  EXPECT_FALSE(Haptics::Vibrating());
  EXPECT_TRUE(log.Contains("CancelVibration"));

  shake = false;
  log.Clear();
  Frame::GetPhoneInfoManager::Vibration(0.5f);
  Frame::GetPhoneInfoManager::ForeverVibration();
  // The two calls made while the switch was on account for the 2: ForeverVibration counts as a
  // pulse as well. The two calls just above must add nothing.
  EXPECT_EQ(Haptics::Count(Haptics::Pulse::Vibration), before + 2);
  EXPECT_FALSE(Haptics::Vibrating());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PhoneInfoTest, TheStorePageOpensOnlyAsAPlainHttpsAddress) {
  Configure();
  Frame::GetPhoneInfoManager::openAPPinMarket();
  EXPECT_EQ(opened, std::vector<std::string>{"https://play.google.com/store/apps/details?id=a.b"});
  // In turn: nothing at all, the wrong scheme, a space, a quote, no host, a local file, and a host
  // that begins with a dash.
  for (const char* bad : {"", "http://play.google.com/x", "https://a.b/x y", "https://a.b/\"x",
                          "https://", "file:///etc/passwd", "https://-x"}) {
    Configure(bad);
    // The valid page opened above is still recorded, and would make the check below fail.
    opened.clear();
    Frame::GetPhoneInfoManager::openAPPinMarket();
    EXPECT_TRUE(opened.empty()) << bad;
  }
}

TEST_F(PhoneInfoTest, TheInstallIdIsStableAndNeverLogged) {
  Configure();
  const std::string id = Frame::GetPhoneInfoManager::GetUUID();
  ASSERT_EQ(id.size(), 32u);
  EXPECT_EQ(Frame::GetPhoneInfoManager::GetUUID(), id);
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find(id), std::string::npos) << line;
}

}  // namespace
