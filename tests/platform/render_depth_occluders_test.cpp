#include <gtest/gtest.h>

#include <vector>

#include "platform/render/depth_occluders.h"

namespace plat {
namespace {

constexpr int kW = 64, kH = 96;
constexpr float kNear = 0.1f;

// The camera at the origin looking down -Z; a wall of scenery 2 m away fills the bottom half
// of the view (like a counter), the top half is open.
class DepthOccludersTest : public testing::Test {
 protected:
  void SetUp() override {
    proj = glm::perspective(glm::radians(60.0f), static_cast<float>(kW) / kH, kNear, 50.0f);
    const Vec4 clip = proj * Vec4(0, 0, -2.0f, 1.0f);
    const float wall = clip.z / clip.w * 0.5f + 0.5f;
    std::vector<float> depth(static_cast<size_t>(kW) * kH, 1.0f);
    for (int y = 0; y < kH / 2; ++y) {  // bottom row first
      for (int x = 0; x < kW; ++x) depth[static_cast<size_t>(y) * kW + x] = wall;
    }
    occluders.Build(kW, kH, depth);
  }
  bool Hidden(const Vec3& centre, float radius) const {
    return occluders.HidesSphere(Mat4(1.0f), proj, kNear, centre, radius);
  }

  Mat4 proj{1.0f};
  DepthOccluders occluders;
};

TEST_F(DepthOccludersTest, HidesOnlyWhatLiesWhollyBehindTheScenery) {
  const struct {
    const char* what;
    Vec3 centre;
    float radius;
    bool hidden;
  } cases[] = {
      {"behind the wall, low in the view", {0, -1.5f, -4}, 0.3f, true},
      {"in front of the wall", {0, -0.5f, -1.5f}, 0.2f, false},
      {"behind, but peeking above the wall's top edge", {0, -0.1f, -4}, 0.5f, false},
      {"behind the open top half", {0, 1.5f, -4}, 0.3f, false},
      {"straddling the wall's depth", {0, -1.0f, -2}, 0.3f, false},
      {"crossing the near plane", {0, -0.05f, -0.1f}, 0.2f, false},
      {"off to the side, out of view", {30, -1.5f, -4}, 0.3f, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Hidden(c.centre, c.radius), c.hidden) << c.what;
}

TEST_F(DepthOccludersTest, AnEmptyOrClearedSetHidesNothing) {
  occluders.Clear();
  EXPECT_TRUE(occluders.Empty());
  EXPECT_FALSE(Hidden({0, -1.5f, -4}, 0.3f));
  occluders.Build(kW, kH, std::vector<float>(10, 0.0f));  // too few depths for the size
  EXPECT_TRUE(occluders.Empty());
}

}  // namespace
}  // namespace plat
