/*
 * Drives the Animator through a real engine in fixed frame steps and compares poses, state times
 * and clip events with values worked out from small controllers. The fixture points the engine at
 * a temporary assets directory and registers the components, MakePanel builds the object that most
 * animation tests play on, and Write supplies the files for the loading tests. Play changes the
 * current state at once, while curves and events move on only as Frames runs the engine. A file
 * therefore has to be written before it is loaded, and a state played before the frames that are
 * meant to advance it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/anim/anim_components.h"
#include "platform/anim/animator.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "tests/support/test_support.h"

using namespace plat;

namespace {

// A stand-in for a UI group: one alpha value reached by property name.
class Fader : public Component {
 public:
  OLF_COMPONENT(Fader)
  float alpha = 1.0f;
};

// Records the clip events of the animator on its object.
class Listener : public Component, public AnimationEventReceiver {
 public:
  OLF_COMPONENT(Listener)
  std::vector<std::string> heard;
  // Receives the events without registering for a name, unlike AddEventHandler, and keeps them in
  // the order they fire.
  void OnAnimationEvent(const AnimationEvent& e) override { heard.push_back(e.functionName); }
};

// Times are in seconds. Idle has no clip and so leaves the pose alone; Spin addresses one axis of
// the child called Title; Knock has an event at time 0 to cover the very start of a clip; Tick has
// its event in the middle of a looping pass.
constexpr const char* kPanelController = R"({
  "default": "Idle",
  "states": [
    {"name": "Idle"},
    {"name": "OnEnter", "clip": {"length": 0.3, "curves": [
      {"path": "", "property": "localScale", "keys": [[0, [0.9, 0.9, 1]], [0.3, [1, 1, 1]]],
       "ease": "OutBack"}]}},
    {"name": "Spin", "loop": true, "clip": {"length": 1, "curves": [
      {"path": "Title", "property": "localPosition.y", "keys": [[0, 0], [1, 10]]}]}},
    {"name": "Knock", "clip": {"length": 0.5, "events": [
      {"time": 0, "function": "Begin"}, {"time": 0.2, "function": "Strike", "int": 3}]}},
    {"name": "Tick", "loop": true, "clip": {"length": 0.5, "events": [
      {"time": 0.25, "function": "Tick"}]}}
  ]})";

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    Log::SetOutputEnabled(false);
    EngineOptions o;
    // Set before the engine is built, since the options are handed to its constructor.
    o.assetsDir = dir.path();
    engine = std::make_unique<Engine>(o);
    RegisterAnimComponents(engine->components());
    engine->components().Register<Fader>("Fader");
    // The getter and setter registered here are what lets a curve with type Fader and property
    // alpha reach the field by name.
    Properties().Register<Fader, float>(
        "Fader", "alpha", [](const Fader& f) { return f.alpha; },
        [](Fader& f, const float& a) { f.alpha = a; });
  }
  void Write(const std::string& rel, const std::string& text) {
    auto file = dir.path() / rel;
    // An output stream does not create folders, so they have to be made first.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine->RunFrame(dt);
  }
  Animator* MakePanel() {
    panel = engine->scene().CreateObject("Panel");
    // Must be a child of the panel with exactly this name, because the Spin curve finds it by the
    // path Title.
    title = engine->scene().CreateObject("Title", panel->transform());
    auto* a = panel->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(
        AnimatorController::FromJson(nlohmann::json::parse(kPanelController), "Panel"));
    return a;
  }

  testsupport::TempDir dir;
  testsupport::LogCapture log;
  std::unique_ptr<Engine> engine;
  GameObject* panel = nullptr;
  GameObject* title = nullptr;
};

TEST_F(AnimatorTest, OnceStateEndsAtItsLengthAndItsTimeGrowsPastOne) {
  Animator* a = MakePanel();
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Idle"));
  a->Play("OnEnter");
  AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
  EXPECT_TRUE(info.IsName("OnEnter"));  // at once, not on the next update
  EXPECT_EQ(info.normalizedTime, 0.0f);
  EXPECT_FLOAT_EQ(info.length, 0.3f);
  // Nine frames are 0.15 s, half of the 0.3 s clip.
  Frames(9);
  EXPECT_GT(panel->transform()->localScale().x, 1.0f);  // OutBack overshoots half way
  EXPECT_LT(a->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);
  // Eighteen frames in all reach 0.3 s, where the scale must equal the last key exactly and no
  // overshoot may remain.
  Frames(9);
  EXPECT_GE(a->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);
  EXPECT_EQ(panel->transform()->localScale(), Vec3(1, 1, 1));
  // Now at 36 frames, or 0.6 s: 0.6 / 0.3 = 2, so the time keeps counting although the state does
  // not loop.
  Frames(18);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 2.0f, 1e-4f);
  // An ended state holds its last pose without writing it again, so code may move on.
  panel->transform()->SetLocalScale(Vec3(2));
  Frames(1);
  EXPECT_EQ(panel->transform()->localScale(), Vec3(2));
}

TEST_F(AnimatorTest, LoopingStateWrapsAndAnimatesOneChannelOfAChild) {
  Animator* a = MakePanel();
  // x and z get values other than zero, so a curve on y that also wrote the other axes would be
  // noticed.
  title->transform()->SetLocalPosition(Vec3(7, 0, 3));
  a->Play("Spin");
  // 75 frames are 1.25 s. The pose wraps to 0.25 of the pass, a quarter of the way from 0 to 10,
  // while normalizedTime keeps the finished pass and reads 1.25.
  Frames(75);
  EXPECT_NEAR(title->transform()->localPosition().y, 2.5f, 1e-3f);
  EXPECT_EQ(title->transform()->localPosition().x, 7.0f);
  EXPECT_EQ(title->transform()->localPosition().z, 3.0f);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 1.25f, 1e-4f);
  a->speed = 2.0f;
  Frames(15);  // 0.25 s at double speed
  // The extra 0.5 s of animation time moves the pass from 0.25 to 0.75, which gives 7.5.
  EXPECT_NEAR(title->transform()->localPosition().y, 7.5f, 1e-3f);
}

TEST_F(AnimatorTest, ClipEventsFireOncePerPass) {
  Animator* a = MakePanel();
  auto* listener = panel->AddComponent<Listener>();
  int strikes = 0, lastInt = 0;
  // The listener serves as the owner of the handler, the key by which RemoveEventHandlers later
  // drops it.
  a->AddEventHandler("Strike", listener, [&](const AnimationEvent& e) {
    ++strikes;
    lastInt = e.intParameter;
  });
  a->Play("Knock");
  // One second is twice the length of the clip, so this also shows that an ended state does not
  // fire its events again.
  Frames(60);
  EXPECT_EQ(strikes, 1);
  EXPECT_EQ(lastInt, 3);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"Begin", "Strike"}));

  a->Play("Knock");  // already playing: goes on, nothing fires again
  Frames(30);
  EXPECT_EQ(strikes, 1);
  // Giving a start time restarts the state even when it is the current one, which the plain Play
  // above does not do.
  a->Play("Knock", -1, 0.0f);  // from the start
  Frames(30);
  EXPECT_EQ(strikes, 2);

  listener->heard.clear();
  a->Play("Tick");
  Frames(60);  // passes of 0.5 s: ticks at 0.25 and 0.75
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"Tick", "Tick"}));
  Frames(90, 1.0f / 10.0f);  // long frames cross several passes at once; no tick is lost
  // The 90 long frames add 9 s, or 18 passes of 0.5 s: from 1.0 s on, ticks fall at 1.25, 1.75 and
  // so on up to 9.75.
  EXPECT_EQ(listener->heard.size(), 2u + 18u);

  a->RemoveEventHandlers(listener);
  a->Play("Knock", -1, 0.0f);
  Frames(30);
  EXPECT_EQ(strikes, 2);
}

TEST_F(AnimatorTest, SwappedControllerPlaysItsOwnStates) {
  // Here the clip stands in its own list and the state refers to it by name, whereas the panel
  // controller writes its clips inside the states.
  Write("anim/Hammer/Move.json", R"({
    "default": "MoveIn",
    "clips": [{"name": "MoveIn", "length": 0.6, "curves": [
      {"property": "localPosition", "keys": [[0, [0, 5, 0]], [0.6, [0, 0, 0]]]}]}],
    "states": [{"name": "MoveIn", "clip": "MoveIn"}, {"name": "Rest"}]})");
  Animator* a = MakePanel();
  auto move = LoadAnimatorController("Hammer/Move");
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(LoadAnimatorController("Hammer/Move"), move);  // read once, shared
  EXPECT_FLOAT_EQ(a->GetClipLength("OnEnter"), 0.3f);
  a->SetRuntimeAnimatorController(move);
  EXPECT_EQ(a->runtimeAnimatorController(), move);
  // A swap takes effect without a frame: the new default state is current and the states of the
  // old controller are gone.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("MoveIn"));
  EXPECT_FALSE(a->HasState("OnEnter"));
  EXPECT_FLOAT_EQ(a->GetClipLength("MoveIn"), 0.6f);
  EXPECT_EQ(a->GetClipLength("OnEnter"), 0.0f);
  // 36 frames are the full 0.6 s of MoveIn, so the position must have reached its last key.
  Frames(36);
  EXPECT_EQ(panel->transform()->localPosition(), Vec3(0));
  // An unknown state is logged and otherwise ignored, and the current state goes on.
  a->Play("OnEnter");
  EXPECT_TRUE(log.Contains("no state \"OnEnter\""));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("MoveIn"));

  // Loaded directly, a missing controller gives null and a log entry; named by a template, it
  // makes instantiation throw, as the broken templates below show.
  EXPECT_EQ(LoadAnimatorController("Missing"), nullptr);
  EXPECT_TRUE(log.Contains("Missing.json"));
}

TEST_F(AnimatorTest, ControllersAuthoredInTemplatesOrSharedByName) {
  // No default is named, yet Pop is expected to be current from the start.
  Write("anim/Pop.json", R"({"states": [{"name": "Pop", "clip": {"length": 0.2}}]})");
  Write("prefabs/UI/Toast.json", R"({
    "name": "Toast",
    "components": [{"type": "Animator", "controller": {
      "default": "OnEnter",
      "states": [{"name": "OnEnter", "clip": {"length": 0.5, "curves": [
        {"path": "Body", "type": "Fader", "property": "alpha", "keys": [[0, 0], [0.5, 1]]},
        {"path": "Body/Badge", "property": "active", "keys": [[0, 0], [0.5, 1]]}]}}]}}],
    "children": [{"name": "Body", "components": [{"type": "Fader"}],
                  "children": [{"name": "Badge"}]},
                 {"name": "Icon", "components": [{"type": "Animator", "controller": "Pop",
                                                  "updateMode": "UnscaledTime"}]}]
  })");
  GameObject* toast = engine->resources().Instantiate("Prefabs/UI/Toast", nullptr);
  ASSERT_NE(toast, nullptr);
  auto* fader = toast->transform()->Find("Body")->gameObject()->GetComponent<Fader>();
  GameObject* badge = toast->transform()->Find("Body/Badge")->gameObject();
  // 15 frames are 0.25 s of the 0.5 s clip. Alpha is half way, and a value of about a half does
  // not yet switch the badge on.
  Frames(15);
  EXPECT_NEAR(fader->alpha, 0.5f, 1e-3f);
  EXPECT_FALSE(badge->activeSelf());
  // One frame more than the 15 still needed, so rounding in the summed steps cannot leave the clip
  // just short of its end.
  Frames(16);
  EXPECT_EQ(fader->alpha, 1.0f);
  EXPECT_TRUE(badge->activeSelf());

  auto* icon = toast->transform()->Find("Icon")->gameObject()->GetComponent<Animator>();
  EXPECT_TRUE(icon->GetCurrentAnimatorStateInfo().IsName("Pop"));
  // Stops game time for the whole engine; the icon's 0.2 s clip still completes in the 12 frames
  // below because its update mode is UnscaledTime.
  engine->time().timeScale = 0.0f;
  icon->Play("Pop", -1, 0.0f);
  Frames(12);  // real time still runs an unscaled animator
  EXPECT_GE(icon->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);

  struct Broken {
    const char* components;
    const char* mentions;
  };
  // One case each for a missing controller file, an unknown ease, a misspelt key and an unknown
  // update mode. The second field is the word the error must contain.
  const Broken broken[] = {
      {R"([{"type": "Animator", "controller": "Nowhere"}])", "Nowhere.json"},
      {R"([{"type": "Animator", "controller": {"states": [{"name": "A", "clip": {"curves": [
          {"property": "alpha", "keys": [[0, 1]], "ease": "Wobbly"}]}}]}}])",
       "Wobbly"},
      {R"([{"type": "Animator", "controller": {"states": [{"name": "A", "lop": true}]}}])", "lop"},
      {R"([{"type": "Animator", "updateMode": "Sometimes"}])", "updateMode"},
  };
  for (size_t i = 0; i < std::size(broken); ++i) {
    const std::string path = "Prefabs/Bad" + std::to_string(i);
    Write("prefabs/Bad" + std::to_string(i) + ".json",
          std::string(R"({"name": "Bad", "components": )") + broken[i].components + "}");
    try {
      engine->resources().Instantiate(path, nullptr);
      ADD_FAILURE() << "template " << i << " was accepted";
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(broken[i].mentions), std::string::npos) << e.what();
      // The error must also name the template file, even when the fault lies in a controller
      // written inside it.
      EXPECT_NE(std::string(e.what()).find("Bad" + std::to_string(i) + ".json"), std::string::npos)
          << e.what();
    }
  }
}

TEST_F(AnimatorTest, ReactivationRestartsTheDefaultStateUnlessAStateWasPlayedMeanwhile) {
  Animator* a = MakePanel();
  a->Play("OnEnter");
  Frames(30);
  panel->SetActive(false);
  panel->SetActive(true);
  // Switching the object off and on drops the finished OnEnter and goes back to the default state.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Idle"));

  panel->SetActive(false);
  // Played while the object is inactive, so activation has to keep this state and not fall back to
  // Idle.
  a->Play("Knock");
  panel->SetActive(true);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Knock"));
  Frames(6);
  // Six frames are 0.1 s of the 0.5 s clip, which gives 0.2; the time starts to run with the
  // activation.
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.2f, 1e-4f);

  // A stopped game clock holds a normal animator.
  engine->time().timeScale = 0.0f;
  Frames(30);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.2f, 1e-4f);
}

}  // namespace
