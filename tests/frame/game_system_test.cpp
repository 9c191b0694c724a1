/*
 * Exercises the static helpers of GameSystem: language, clock, random numbers, scene anchors,
 * pointer tests, pooled UI and a few small utilities. Where a result would depend on the machine,
 * the tests put a fixed input in its place, such as locale variables, a set instant or chosen
 * random bytes. The helpers work on the current engine, so the fixtures derive from EngineTest and
 * build their scene objects before the call under test. Effects that the engine defers, such as
 * destruction and pointer moves, need a frame to run before they are checked.
 */
#include "frame/game_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "frame/message_center.h"
#include "frame/pool_tag.h"
#include "platform/anim/animator.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_components.h"
#include "platform/view/camera.h"
#include "tests/support/test_support.h"

namespace {

using Frame::GameSystem;

TEST(GameSystemLanguage, LocaleNames) {
  struct Case {
    const char* locale;
    const char* language;
  };
  // For Chinese the region picks the script, and a bare "zh" stays plain Chinese. Encoding and
  // modifier suffixes are dropped, a hyphen works like an underscore, and only the first entry of
  // a colon-separated list counts. Unknown or empty names fall back to English.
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
    // All values are saved before the first one is cleared, in the order of kVars, because the
    // destructor pairs the two lists by index.
    for (const char* v : kVars) saved_.push_back(Read(v));
    for (const char* v : kVars) unsetenv(v);
  }
  ~LocaleEnv() {
    for (size_t i = 0; i < saved_.size(); ++i) {
      // A variable that was unset has to be removed again. Setting it to an empty text would leave
      // it present in the environment.
      if (saved_[i]) {
        setenv(kVars[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kVars[i]);
      }
    }
  }
  // Listed from the strongest to the weakest, the precedence that TheFirstSetVariableDecides
  // checks.
  static constexpr const char* kVars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

 private:
  static std::optional<std::string> Read(const char* v) {
    const char* s = std::getenv(v);
    // Copies the text, since the pointer from getenv may no longer be valid after a later setenv
    // or unsetenv.
    return s ? std::optional<std::string>(s) : std::nullopt;
  }
  std::vector<std::optional<std::string>> saved_;
};

class GameSystemTest : public testsupport::EngineTest {
 protected:
  // Clears the variables before the test body runs and restores them when the fixture is
  // destroyed, also after a failed assertion.
  LocaleEnv env;
};

TEST_F(GameSystemTest, TheFirstSetVariableDecides) {
  EXPECT_EQ(GameSystem::GetSystemLanguage(), "English");
  // The variables are set from the weakest to the strongest, so each non-empty one has to win over
  // those already set.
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
    // The second engine becomes the current one. The override belongs to the first, so LANG
    // decides again and gives English.
    plat::Engine other;
    EXPECT_EQ(GameSystem::GetSystemLanguage(), "English");
  }
  // An empty optional removes the override and hands the choice back to the locale variables.
  GameSystem::SetSystemLanguageOverride(std::nullopt);
  EXPECT_EQ(GameSystem::GetSystemLanguage(), "English");
}

// ---- language ----

TEST_F(GameSystemTest, AdaptLanguagePicksChineseForTheThreeChineseNamesAndTellsTheBus) {
  struct Case {
    const char* device;
    int language;
  };
  const Case cases[] = {{"ChineseSimplified", 1},
                        {"ChineseTraditional", 1},
                        {"Chinese", 1},
                        {"Japanese", 2},
                        {"English", 2}};
  Frame::MessageCenter* bus = Frame::MessageCenter::Instance();
  for (const Case& c : cases) {
    // No frame runs in this loop, so messages would pile up in the incoming queue. Emptying it
    // lets each case expect exactly one.
    bus->m_temp_messages.clear();
    GameSystem::SetSystemLanguageOverride(c.device);
    EXPECT_EQ(GameSystem::AdaptLanguage(), c.language) << c.device;
    ASSERT_EQ(bus->m_temp_messages.size(), 1u) << c.device;
    EXPECT_EQ(bus->m_temp_messages[0]->m_type, "ChangeLanguage");
  }
}

TEST_F(GameSystemTest, PlayerLanguageComesFromTheGamesSourceElseTheDevice) {
  GameSystem::SetSystemLanguageOverride("ChineseSimplified");
  EXPECT_EQ(GameSystem::GetPlayerLanguage(), 1);
  // The device is still set to Chinese, which alone would give 1, so the 2 can only come from the
  // source.
  GameSystem::SetPlayerLanguageSource([] { return 2; });
  EXPECT_EQ(GameSystem::GetPlayerLanguage(), 2);
}

// ---- clock and dates ----

// The instant the local clock reads these fields.
GameSystem::Clock::time_point LocalTime(int y, int mo, int d, int h, int mi, int s) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  // Lets mktime work out whether daylight saving applies on that date. A fixed 0 would shift
  // summer times by an hour in zones that use it.
  t.tm_isdst = -1;
  return GameSystem::Clock::from_time_t(std::mktime(&t));
}

TEST_F(GameSystemTest, ClockReadingsAndDateTextsOfOneInstant) {
  // The 999 milliseconds check that the readings cut off the fraction: the second stays 3 and is
  // not rounded up to 4.
  GameSystem::SetNowOverride(LocalTime(2024, 3, 5, 9, 5, 3) + std::chrono::milliseconds(999));
  EXPECT_EQ(GameSystem::GetYear(), 2024);
  EXPECT_EQ(GameSystem::GetMonth(), 3);
  EXPECT_EQ(GameSystem::GetDay(), 5);
  EXPECT_EQ(GameSystem::GetHour(), 9);
  EXPECT_EQ(GameSystem::GetMinute(), 5);
  EXPECT_EQ(GameSystem::GetSecond(), 3);
  // The slash form writes the numbers without padding, while the dashed form fills each field
  // after the year to two digits.
  EXPECT_EQ(GameSystem::GetData(), "2024/3/5/9/5/3");
  EXPECT_EQ(GameSystem::GetHttpData(), "2024-03-05 09:05:03");

  // The last month and day of the year would expose a month that is off by one.
  GameSystem::SetNowOverride(LocalTime(2024, 12, 31, 23, 59, 58));
  EXPECT_EQ(GameSystem::GetData(), "2024/12/31/23/59/58");
  EXPECT_EQ(GameSystem::GetHttpData(), "2024-12-31 23:59:58");
}

TEST_F(GameSystemTest, TheRealClockIsReadWithoutAnOverride) {
  // Sets an old year first, so a reading of 2024 or later proves that the override was really
  // removed.
  GameSystem::SetNowOverride(LocalTime(2001, 1, 1, 0, 0, 0));
  GameSystem::SetNowOverride(std::nullopt);
  EXPECT_GE(GameSystem::GetYear(), 2024);
}

TEST_F(GameSystemTest, OutlineTimeCountsWholeMinutesTowardZeroFromEitherForm) {
  GameSystem::SetNowOverride(LocalTime(2024, 3, 5, 9, 5, 3));
  struct Case {
    const char* leave;
    int minutes;
  };
  // Now is 09:05:03 on 5 March. From 9:5:4 the day before it is 23:59:59, so 1439 whole minutes. A
  // gap of 59 seconds gives 0 on either side of now, and a time one hour ahead gives -60. A date
  // alone counts from midnight: 1440 + 540 + 5 = 1985.
  const Case cases[] = {
      {"2024-03-05 08:00:03", 65},          {"2024/3/5/8/0/3", 65},     {"2024/3/4/9/5/4", 1439},
      {"2024-03-05 09:04:04", 0},           {"2024-03-05 09:06:02", 0}, {"2024/3/5/10/5/3", -60},
      {"2024-03-04", 24 * 60 + 9 * 60 + 5},
  };
  for (const Case& c : cases) EXPECT_EQ(GameSystem::OutlineTime(c.leave), c.minutes) << c.leave;
  EXPECT_FALSE(log.Contains("OutlineTime"));

  // Impossible dates are refused rather than carried over: 30 February does not become 1 March. A
  // text with only year and month is too short.
  for (const char* bad : {"", "yesterday", "2024/13/1/0/0/0", "2024-02-30 00:00:00", "2024/3"}) {
    // 0 is also a valid answer, so the log line is what marks a failure. Clearing first keeps an
    // earlier line from satisfying the check.
    log.Clear();
    EXPECT_EQ(GameSystem::OutlineTime(bad), 0) << bad;
    EXPECT_TRUE(log.Contains("OutlineTime")) << bad;
  }
}

TEST_F(GameSystemTest, MsTimeIsMillisecondsSinceTheEpochTruncated) {
  using std::chrono::microseconds;
  const GameSystem::Clock::time_point epoch{};
  struct Case {
    microseconds sinceEpoch;
    int64_t ms;
  };
  // -1500 microseconds gives -1, where rounding down would give -2. The 365-day case exceeds 32
  // bits and so needs the 64-bit result.
  const Case cases[] = {
      {microseconds(1'000'000), 1000},
      {microseconds(1'999), 1},
      {microseconds(-1'500), -1},  // integer division truncates toward zero
      {std::chrono::hours(24 * 365), 31'536'000'000},
  };
  for (const Case& c : cases) {
    GameSystem::SetNowOverride(epoch + c.sinceEpoch);
    EXPECT_EQ(GameSystem::MsTime(), c.ms) << c.sinceEpoch.count();
  }
}

// ---- random numbers ----

TEST_F(GameSystemTest, RandomWithoutRepeatGivesDistinctNonZeroValues) {
  for (int trial = 0; trial < 50; ++trial) {
    // The upper bound is exclusive and 0 is never drawn without repeats, so 0 to 4 offers just 1,
    // 2 and 3. Asking for three must return all of them, sorted here because their order is
    // random.
    std::vector<int32_t> v = GameSystem::Random(3, 0, 4, false);
    std::sort(v.begin(), v.end());
    ASSERT_EQ(v, (std::vector<int32_t>{1, 2, 3}));
  }
  std::mt19937 rm(7);
  // From -2 up to but not including 3 there are five integers; without 0 exactly the four
  // requested remain.
  std::vector<int32_t> v = GameSystem::Random1(rm, 4, -2, 3, false);
  std::sort(v.begin(), v.end());
  EXPECT_EQ(v, (std::vector<int32_t>{-2, -1, 1, 2}));
}

TEST_F(GameSystemTest, RandomWithRepeatStaysBelowTheUpperBound) {
  std::set<int32_t> seen;
  for (int trial = 0; trial < 50; ++trial) {
    const std::vector<int32_t> v = GameSystem::Random(5, 1, 3, true);
    ASSERT_EQ(v.size(), 5u);
    for (int32_t x : v) {
      ASSERT_TRUE(x == 1 || x == 2) << x;
      seen.insert(x);
    }
  }
  // Over 250 draws both allowed values must turn up, so a generator stuck on one of them fails.
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(GameSystemTest, Random1FollowsTheCallersGenerator) {
  std::mt19937 a(42), b(42);
  EXPECT_EQ(GameSystem::Random1(a, 6, -50, 50, true), GameSystem::Random1(b, 6, -50, 50, true));
  // Matches only if the calls before it also took the same number of draws from each generator.
  EXPECT_EQ(GameSystem::Random1(a, 6, 0, 10, false), GameSystem::Random1(b, 6, 0, 10, false));
}

TEST_F(GameSystemTest, AskingForMoreDistinctValuesThanExistEndsAndSaysSo) {
  std::mt19937 rm(1);
  std::vector<int32_t> v = GameSystem::Random1(rm, 4, 0, 3, false);
  ASSERT_EQ(v.size(), 4u);
  std::sort(v.begin(), v.end());
  // Between 0 and 3 only 1 and 2 qualify. The result still has the requested length of four, and
  // the places that could not be filled hold 0.
  EXPECT_EQ(v, (std::vector<int32_t>{0, 0, 1, 2}));
  EXPECT_TRUE(log.Contains("only 2 exist"));
}

// Feeds the random source with chosen 32-bit values, little-endian.
class FixedBytes {
 public:
  FixedBytes() {
    // The callback keeps a pointer to this object, so the object has to stay alive and in place
    // while numbers are drawn. Every byte asked for must have been pushed beforehand, four for
    // each 32-bit draw.
    GameSystem::SetRandomSourceOverride([this](std::span<uint8_t> out) {
      for (uint8_t& b : out) {
        b = bytes_.front();
        bytes_.pop_front();
      }
    });
  }
  void Push(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    // The lowest byte goes first: -7 is 0xFFFFFFF9 and is queued as F9 FF FF FF.
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  void PushBytes(std::initializer_list<uint8_t> b) { bytes_.insert(bytes_.end(), b); }

 private:
  std::deque<uint8_t> bytes_;
};

TEST_F(GameSystemTest, NextArithmeticOnChosenDraws) {
  FixedBytes source;
  source.PushBytes({0x01, 0x02, 0x03, 0x84});
  // The first byte is the lowest and the last the highest. With 0x84 on top the sign bit is set,
  // so the seed is negative.
  EXPECT_EQ(GameSystem::GetRandomSeed(), static_cast<int32_t>(0x84030201u));

  struct Case {
    int32_t draw;
    std::optional<int32_t> max;  // none: Next()
    int32_t result;
  };
  // Without a limit the result is the magnitude of the draw, and a limit of 0 acts the same.
  // INT32_MIN has no positive counterpart in 32 bits, so it becomes INT32_MAX. Any other limit
  // gives the magnitude of the remainder: -7 % 5 is -2, hence 2, and a negative limit gives the
  // same. INT32_MIN with -1 must give 0, although that plain C++ remainder overflows.
  const Case cases[] = {
      {-7, std::nullopt, 7},
      {7, std::nullopt, 7},
      {INT32_MIN, std::nullopt, INT32_MAX},
      {-7, 5, 2},
      {7, 5, 2},
      {-7, -5, 2},
      {-7, 0, 7},
      {-7, -1, 0},
      {INT32_MIN, -1, 0},
      {INT32_MIN, 0, INT32_MAX},
      {12, 12, 0},
      {INT32_MAX, INT32_MIN, INT32_MAX},
  };
  for (const Case& c : cases) {
    source.Push(c.draw);
    const int32_t got = c.max ? GameSystem::Next(*c.max) : GameSystem::Next();
    // The 99 only stands in the failure message for cases without a limit.
    EXPECT_EQ(got, c.result) << "draw " << c.draw << " max " << c.max.value_or(99);
  }

  source.Push(-7);
  EXPECT_EQ(GameSystem::Next(10, 15), 12);  // 10 + |-7 % 5|
  source.Push(-7);
  // The range is again 5 wide, so the same draw adds 2 to the lower bound: -20 + 2 = -18.
  EXPECT_EQ(GameSystem::Next(-20, -15), -18);
}

TEST_F(GameSystemTest, NextFromTheOsSourceStaysInRange) {
  std::set<int32_t> seen;
  for (int i = 0; i < 200; ++i) {
    const int32_t v = GameSystem::Next(10, 20);
    ASSERT_GE(v, 10);
    ASSERT_LT(v, 20);
    seen.insert(v);
    ASSERT_GE(GameSystem::Next(), 0);
  }
  // Ten values are possible. Seeing at least six of them in 200 draws shows a spread without
  // depending on particular numbers.
  EXPECT_GT(seen.size(), 5u);
}

// ---- scene anchors ----

class InitSceneTest : public testsupport::EngineTest {
 protected:
  InitSceneTest() {
    canvas = plat::CreateUiObject(engine().scene(), "Canvas", nullptr);
    canvas->gameObject()->AddComponent<plat::Canvas>();
    // Gives the canvas a child of its own, so that a sibling index of 0 later proves FlyParent was
    // placed in front of it.
    plat::CreateUiObject(engine().scene(), "Title", canvas);
  }
  plat::RectTransform* canvas;
};

TEST_F(InitSceneTest, FindsEveryAnchorAndPutsFlyParentFirstAtTheOrigin) {
  plat::Scene& scene = engine().scene();
  plat::RectTransform* panel = plat::CreateUiObject(scene, "UIPanel", canvas);
  plat::RectTransform* fly = plat::CreateUiObject(scene, "FlyParent", nullptr);
  // Starts as a root object away from the origin, so both the new parent and the reset position
  // must come from InitScene.
  fly->SetPosition(plat::Vec3(40, 50, 0));
  auto* camera = scene.CreateObject("UICamera")->AddComponent<plat::Camera>();

  const Frame::SceneAnchors a = GameSystem::InitScene();
  EXPECT_EQ(a.canvas.Get(), canvas);
  EXPECT_EQ(a.uiParents.Get(), panel);
  EXPECT_EQ(a.uiCamera.Get(), camera);
  EXPECT_EQ(a.flyParent.Get(), fly);
  EXPECT_EQ(fly->parent(), canvas);
  EXPECT_EQ(fly->GetSiblingIndex(), 0);
  EXPECT_EQ(fly->position(), plat::Vec3(0.0f));
  ASSERT_TRUE(a.commonParents);
  // The test never creates this object: InitScene makes it, and leaves it at the root of the scene
  // rather than under the canvas.
  EXPECT_EQ(a.commonParents->gameObject()->name(), "CommonParent");
  EXPECT_EQ(a.commonParents->parent(), nullptr);
  EXPECT_FALSE(log.Contains("请添加UI的父物体！"));
}

TEST_F(InitSceneTest, MakesFlyParentAndWarnsWithoutUIPanel) {
  const Frame::SceneAnchors a = GameSystem::InitScene();
  ASSERT_TRUE(a.flyParent);
  EXPECT_EQ(a.flyParent->gameObject()->name(), "FlyParent");
  EXPECT_EQ(a.flyParent->parent(), canvas);
  EXPECT_EQ(a.flyParent->GetSiblingIndex(), 0);
  EXPECT_EQ(a.flyParent->position(), plat::Vec3(0.0f));
  // The created object needs a RectTransform, not a plain Transform, to take part in the canvas
  // layout.
  EXPECT_NE(dynamic_cast<plat::RectTransform*>(a.flyParent.Get()), nullptr);
  EXPECT_EQ(a.canvas.Get(), canvas);
  EXPECT_TRUE(a.commonParents);
  EXPECT_FALSE(a.uiCamera);
  EXPECT_FALSE(a.uiParents);
  // The warning asks for the parent object of the UI to be added.
  EXPECT_TRUE(log.Contains("请添加UI的父物体！"));
}

// ---- pointer over buttons ----

class ClickUiTest : public testsupport::EngineTest {
 protected:
  ClickUiTest() {
    plat::InstallUi(engine());
    plat::Scene& scene = engine().scene();
    plat::RectTransform* canvas = plat::CreateUiObject(scene, "Canvas", nullptr);
    canvas->gameObject()->AddComponent<plat::Canvas>();
    // Canvas 1080×1920 on a 540×960 screen: a canvas unit is half a pixel.
    button = Box("Button", canvas, {540, 960});
    button->gameObject()->AddComponent<plat::Image>();
    button->gameObject()->AddComponent<plat::Button>();
    plat::RectTransform* label = Box("Label", button, {0, 0});
    // Stretches the label over the button, so the pointer meets the text before the button that
    // owns it.
    label->SetAnchors({0, 0}, {1, 1});
    label->gameObject()->AddComponent<plat::Text>()->SetText("Go");
    plat::RectTransform* caption = Box("Caption", canvas, {540, 1500});
    caption->gameObject()->AddComponent<plat::Text>()->SetText("Title");
  }
  plat::RectTransform* Box(const char* name, plat::Transform* parent, plat::Vec2 at) {
    plat::RectTransform* rt = plat::CreateUiObject(engine().scene(), name, parent);
    // Anchoring to the parent's lower-left corner makes the given position an offset from that
    // corner in canvas units.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetAnchoredPosition(at);
    rt->SetSizeDelta({200, 100});
    return rt;
  }
  void PointAt(plat::Vec2 canvasUnits) {
    // Converts canvas units to pixels, for example (540, 960) to (270, 480). The move is only
    // queued, so a frame has to run before the pointer is there.
    engine().input().QueueMove(canvasUnits * 0.5f);
    Frames(1);
  }
  plat::RectTransform* button;
};

TEST_F(ClickUiTest, OnlyAButtonThatIsNotIgnoredCounts) {
  PointAt({540, 1500});
  EXPECT_FALSE(GameSystem::IsClickUIBtn()) << "a text label without a button";
  PointAt({100, 100});
  EXPECT_FALSE(GameSystem::IsClickUIBtn()) << "nothing under the pointer";
  PointAt({540, 960});
  EXPECT_TRUE(GameSystem::IsClickUIBtn()) << "the button under its own label";
  // The list names tags to ignore. One that the button does not carry changes nothing.
  EXPECT_TRUE(GameSystem::IsClickUIBtn({"Other"}));

  button->gameObject()->SetTag("Ignored");
  EXPECT_FALSE(GameSystem::IsClickUIBtn({"Other", "Ignored"}));
  // The tag alone does not exclude the button; it has to be named in the call.
  EXPECT_TRUE(GameSystem::IsClickUIBtn());
}

// ---- pooled UI ----

class OpenUiTest : public testsupport::EngineTest {
 protected:
  OpenUiTest() {
    auto file = dir.path() / "prefabs" / "UI" / "Panel.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << R"({"name": "Panel", "components": []})";
    // The engine from the base class goes away before its successor is built, so the two never
    // exist together. The new one reads assets from the temporary folder, and the parent must be
    // made afterwards because the old scene is gone.
    engine_.reset();
    plat::EngineOptions options;
    options.assetsDir = dir.path();
    engine_ = std::make_unique<plat::Engine>(options);
    parent = engine().scene().CreateObject("UIPanel")->transform();
  }
  plat::GameObject* Child(const std::string& name, const std::string& poolPath) {
    plat::GameObject* o = engine().scene().CreateObject(name, parent);
    // The path in the tag is what OpenUi matches, not the object's name. An empty path leaves the
    // object without a tag.
    if (!poolPath.empty()) o->AddComponent<Frame::PoolTag>()->path = poolPath;
    return o;
  }
  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    for (int i = 0; i < parent->childCount(); ++i) {
      names.push_back(parent->GetChild(i)->gameObject()->name());
    }
    return names;
  }

  testsupport::TempDir dir;
  plat::Transform* parent = nullptr;
};

TEST_F(OpenUiTest, AnExistingChildIsShownOnTopAndTheOthersClosed) {
  plat::GameObject* panel = Child("Panel", "Prefabs/UI/Panel");
  plat::GameObject* other = Child("Other", "Prefabs/UI/Other");
  plat::GameObject* plain = Child("Plain", "");
  panel->SetActive(false);

  // The short path finds the child tagged with the full "Prefabs/UI/Panel". With false the
  // siblings keep their state, and the match is shown and moved to the last place, which is drawn
  // on top.
  EXPECT_EQ(GameSystem::OpenUi(parent, "UI/Panel", false), panel);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(other->activeSelf());
  EXPECT_EQ(Order(), (std::vector<std::string>{"Other", "Plain", "Panel"}));

  // With true the other children are switched off, including one that carries no pool tag.
  EXPECT_EQ(GameSystem::OpenUi(parent, "Prefabs/UI/Other", true), other);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(plain->activeSelf());
  EXPECT_TRUE(other->activeSelf());
  EXPECT_EQ(Order(), (std::vector<std::string>{"Plain", "Panel", "Other"}));
}

TEST_F(OpenUiTest, TheLastMatchingChildWins) {
  plat::GameObject* first = Child("First", "Prefabs/UI/Panel");
  plat::GameObject* second = Child("Second", "Prefabs/UI/Panel");
  first->SetActive(false);
  second->SetActive(false);
  EXPECT_EQ(GameSystem::OpenUi(parent, "Prefabs/UI/Panel", true), second);
  // Closing the others spares children with the same path: the first match is shown as well,
  // though only the second is returned.
  EXPECT_TRUE(first->activeSelf());
  EXPECT_TRUE(second->activeSelf());
}

TEST_F(OpenUiTest, WithoutAMatchTheObjectPoolMakesOne) {
  Child("Other", "Prefabs/UI/Other");
  plat::GameObject* made = GameSystem::OpenUi(parent, "Prefabs/UI/Panel", false);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->activeInHierarchy());
  EXPECT_EQ(made->transform()->parent(), parent);
  ASSERT_NE(made->GetComponent<Frame::PoolTag>(), nullptr);
  EXPECT_EQ(made->GetComponent<Frame::PoolTag>()->path, "Prefabs/UI/Panel");
  // The object from the pool carries the path tag, so the second call finds it and makes no
  // duplicate: the parent still has two children.
  EXPECT_EQ(GameSystem::OpenUi(parent, "Prefabs/UI/Panel", false), made);
  EXPECT_EQ(parent->childCount(), 2);

  // A path without a prefab gives null.
  EXPECT_EQ(GameSystem::OpenUi(parent, "Prefabs/UI/Missing", false), nullptr);
}

// ---- the rest ----

TEST_F(GameSystemTest, AnimatorLengthIsTheFirstClipOfThatExactName) {
  auto* animator = engine().scene().CreateObject("Box")->AddComponent<plat::Animator>();
  // One clip stands in the list and one inside a state. The inline clip has no name of its own and
  // is found under its state's name, Show.
  animator->SetRuntimeAnimatorController(plat::AnimatorController::FromJson(
      nlohmann::json::parse(R"({"clips": [{"name": "Fade", "length": 0.5}],
          "states": [{"name": "Show", "clip": {"length": 0.8}}, {"name": "Out", "clip": "Fade"}]})"),
      "Box"));
  EXPECT_FLOAT_EQ(GameSystem::GetAnimatorLength(animator, "Fade"), 0.5f);
  EXPECT_FLOAT_EQ(GameSystem::GetAnimatorLength(animator, "Show"), 0.8f);
  // Names are compared with case. An unknown name and a null animator both give a length of 0.
  EXPECT_EQ(GameSystem::GetAnimatorLength(animator, "fade"), 0.0f);
  EXPECT_EQ(GameSystem::GetAnimatorLength(nullptr, "Fade"), 0.0f);
}

TEST_F(GameSystemTest, PromptGoesToTheGamesHookOrIsLogged) {
  GameSystem::ShowPromptDialogBox("金币不足");
  EXPECT_TRUE(log.Contains("no prompt hook"));
  std::vector<std::string> shown;
  // Once a hook is set the text goes to it unchanged; before that the call only leaves a log line.
  GameSystem::SetPromptDialogHook([&](const std::string& s) { shown.push_back(s); });
  GameSystem::ShowPromptDialogBox("金币不足");
  EXPECT_EQ(shown, (std::vector<std::string>{"金币不足"}));
}

TEST_F(GameSystemTest, DestoryChildrenRemovesEveryChildAtTheEndOfTheFrame) {
  plat::Scene& scene = engine().scene();
  plat::Transform* box = scene.CreateObject("Box")->transform();
  for (const char* name : {"A", "B", "C"}) scene.CreateObject(name, box);
  // An object of the same name under another parent shows that the removal follows the hierarchy
  // and not names.
  scene.CreateObject("A", scene.CreateObject("Keep")->transform());
  GameSystem::DestoryChildren(box);
  // Destruction is deferred, so the children still count until the frame ends. Code that refills
  // the parent in the same frame sees old and new ones together.
  EXPECT_EQ(box->childCount(), 3);
  Frames(1);
  EXPECT_EQ(box->childCount(), 0);
  EXPECT_NE(scene.Find("Keep/A"), nullptr);
}

}  // namespace
