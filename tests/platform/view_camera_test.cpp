/*
 * Checks which camera Camera::main() picks by running a table of small scene changes through one
 * loop. Each case starts from an emptied scene holding Low at depth 1 and High at depth 5, applies
 * its change, then compares the name of the chosen camera's object.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/scene/scene.h"
#include "platform/view/camera.h"
#include "tests/support/test_support.h"

using namespace plat;

namespace {

// The using-declarations make the protected members public, since the case lambdas reach them
// through a CameraTest reference.
class CameraTest : public testsupport::EngineTest {
 public:
  using EngineTest::engine;
  using EngineTest::Frames;
  Camera* Add(const char* name, float depth) {
    auto* c = engine().scene().CreateObject(name)->AddComponent<Camera>();
    c->depth = depth;
    return c;
  }
};

TEST_F(CameraTest, TheMainCameraIsTheEnabledOneOfHighestDepthTheFirstOfEqualOnes) {
  struct Case {
    const char* name;
    std::function<void(CameraTest&, Camera* low, Camera* high)> set;
    const char* main;  // its object's name; "" for none
  };
  const Case cases[] = {
      {"the deeper one", [](CameraTest&, Camera*, Camera*) {}, "High"},
      {"the deeper one switched off", [](CameraTest&, Camera*, Camera* h) { h->SetEnabled(false); },
       "Low"},
      {"the deeper one's object hidden",
       [](CameraTest&, Camera*, Camera* h) { h->gameObject()->SetActive(false); }, "Low"},
      {"the deeper one destroyed",
       [](CameraTest& t, Camera*, Camera* h) {
         t.engine().scene().Destroy(h->gameObject());
         t.Frames(1);
       },
       "Low"},
      {"switched off and on again",
       [](CameraTest&, Camera*, Camera* h) {
         h->SetEnabled(false);
         h->SetEnabled(true);
       },
       "High"},
      {"a later camera as deep", [](CameraTest& t, Camera*, Camera*) { t.Add("Later", 5.0f); },
       "High"},
      {"an earlier camera turned on as deep",
       [](CameraTest&, Camera* l, Camera*) {
         // Low now ties with High at 5 and is enabled last, yet is expected to win: creation order
         // settles a tie, not enabling order.
         l->SetEnabled(false);
         l->depth = 5.0f;
         l->SetEnabled(true);
       },
       "Low"},
      {"none on",
       [](CameraTest&, Camera* l, Camera* h) {
         l->SetEnabled(false);
         h->SetEnabled(false);
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Iterates over a copy of the roots, so destroying objects cannot disturb the loop.
    for (GameObject* o : std::vector<GameObject*>(engine().scene().roots())) {
      engine().scene().Destroy(o);
    }
    // Lets the destruction finish, so the previous case's cameras cannot compete with the new
    // pair.
    Frames(1);
    Camera* low = Add("Low", 1.0f);
    Camera* high = Add("High", 5.0f);
    c.set(*this, low, high);
    Camera* main = Camera::main();
    EXPECT_EQ(main ? main->gameObject()->name() : "", c.main);
  }
}

}  // namespace
