#include "frame/game_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/test_support.h"

namespace {

using Frame::GameSystem;

TEST(GameSystemLanguage, LocaleNames) {
  struct Case {
    const char* locale;
    const char* language;
  };
  const Case cases[] = {
      {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh_SG", "ChineseSimplified"},
      {"zh_TW.UTF-8", "ChineseTraditional"},
      {"zh_HK", "ChineseTraditional"},
      {"zh", "Chinese"},
      {"zh_CN:en_US", "ChineseSimplified"},
      {"en_GB.UTF-8", "English"},
      {"ja_JP.UTF-8", "Japanese"},
      {"de_DE@euro", "German"},
      {"pt-BR", "Portuguese"},
      {"C", "English"},
      {"POSIX", "English"},
      {"", "English"},
      {"xx_YY", "English"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameSystem::LanguageFromLocale(c.locale), c.language) << c.locale;
}

// Sets the locale variables for one test and puts the old values back.
class LocaleEnv {
 public:
  LocaleEnv() {
    for (const char* v : kVars) saved_.push_back(Read(v));
    for (const char* v : kVars) unsetenv(v);
  }
  ~LocaleEnv() {
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) {
        setenv(kVars[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kVars[i]);
      }
    }
  }
  static constexpr const char* kVars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

 private:
  static std::optional<std::string> Read(const char* v) {
    const char* s = std::getenv(v);
    return s ? std::optional<std::string>(s) : std::nullopt;
  }
  std::vector<std::optional<std::string>> saved_;
};

class GameSystemTest : public testsupport::EngineTest {
 protected:
  LocaleEnv env;
};

TEST_F(GameSystemTest, TheFirstSetVariableDecides) {
  EXPECT_EQ(GameSystem::GetSystemLanguage(), "English");
  setenv("LANG", "ja_JP.UTF-8", 1);
  EXPECT_EQ(GameSystem::GetSystemLanguage(), "Japanese");
  setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
  EXPECT_EQ(GameSystem::GetSystemLanguage(), "French");
  setenv("LC_ALL", "zh_TW.UTF-8", 1);
  EXPECT_EQ(GameSystem::GetSystemLanguage(), "ChineseTraditional");
  setenv("LANGUAGE", "", 1);  // set but empty: skipped
  EXPECT_EQ(GameSystem::GetSystemLanguage(), "ChineseTraditional");
  setenv("LANGUAGE", "zh_CN", 1);
  EXPECT_EQ(GameSystem::GetSystemLanguage(), "ChineseSimplified");
}

TEST_F(GameSystemTest, AnOverrideLastsForThisEngineOnly) {
  setenv("LANG", "en_US.UTF-8", 1);
  GameSystem::SetSystemLanguageOverride("ChineseTraditional");
  EXPECT_EQ(GameSystem::GetSystemLanguage(), "ChineseTraditional");
  {
    plat::Engine other;
    EXPECT_EQ(GameSystem::GetSystemLanguage(), "English");
  }
  GameSystem::SetSystemLanguageOverride(std::nullopt);
  EXPECT_EQ(GameSystem::GetSystemLanguage(), "English");
}

}  // namespace
