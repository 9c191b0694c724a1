/*
 * Checks the text, routine, child-object, layer and screen-position helpers of Utils against fixed
 * expected results. Each test runs on the engine that the fixture's base supplies, builds the
 * small object tree it needs through Make, calls one helper and reads the effect back from the
 * tree or from the captured log. Calls that destroy objects are followed by Frames(1) before the
 * tree is counted. The formatting tests are tables of finished strings, so a new format rule is
 * covered by adding a row.
 */
#include "frame/utils.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "tests/support/test_support.h"

namespace {

using Frame::Utils;

class UtilsTest : public testsupport::EngineTest {
 protected:
  // With no parent the object becomes a root of the scene, which is why the null case passes a
  // null transform on.
  plat::GameObject* Make(const std::string& name, plat::GameObject* parent = nullptr) {
    return engine().scene().CreateObject(name, parent ? parent->transform() : nullptr);
  }
};

TEST_F(UtilsTest, FormatFillsPlaceholders) {
  struct Case {
    std::string got, want;
  };
  // The rows fix the less obvious rules. Exact ties go to the even digit, so 2.5 as F0 gives 2 and
  // 0.25 as 0.0 gives 0.2. A positive width pads on the left and a negative one on the right, and
  // a doubled brace yields one literal brace.
  const Case cases[] = {
      {Utils::Format("Level {0}", 3), "Level 3"},
      {Utils::Format("{1}/{0}", "a", std::string("b")), "b/a"},
      {Utils::Format("{0} {1} {2}", 1.5f, 0.1f, 3.0f), "1.5 0.1 3"},
      {Utils::Format("{0}{0}", true), "TrueTrue"},
      {Utils::Format("{0:F2}|{1:F0}", 2.0f, 2.5), "2.00|2"},
      {Utils::Format("{0:D3}", 7), "007"},
      {Utils::Format("{0:N0}", 1234567), "1,234,567"},
      {Utils::Format("{0:0.0}|{1:00}", 0.25, 5), "0.2|05"},
      {Utils::Format("[{0,4}][{1,-3}]", 12, "x"), "[  12][x  ]"},
      {Utils::Format("{{{0}}}", -4), "{-4}"},
      {Utils::Format("no placeholders"), "no placeholders"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST_F(UtilsTest, NumbersAreWrittenWithTheFewestDigitsThatReadBack) {
  struct Case {
    std::string got, want;
  };
  // The argument's type decides the digits: a third needs sixteen as a double but only eight as a
  // float. Plain notation holds down to 0.00001, while 9.99e-6 already switches to an exponent of
  // at least two digits. At the upper end 1e15 is written as 1E+15.
  const Case cases[] = {
      {Utils::Format("{0}", 0.1), "0.1"},
      {Utils::Format("{0}", 1.0 / 3), "0.3333333333333333"},
      {Utils::Format("{0}", 1.0f / 3), "0.33333334"},
      {Utils::Format("{0}", -0.0), "-0"},
      {Utils::Format("{0}", 123456789012345.67), "123456789012345.67"},
      {Utils::Format("{0}", 123456.789f), "123456.79"},
      {Utils::Format("{0}", 3.4e14f), "340000013025280"},  // the integer part is exact
      {Utils::Format("{0}", 1e-5), "0.00001"},
      {Utils::Format("{0}", 7e-5f), "0.00007"},
      {Utils::Format("{0}", 9.99e-6), "9.99E-06"},
      {Utils::Format("{0}", 1e-6f), "1E-06"},
      {Utils::Format("{0}", 1e15), "1E+15"},
      {Utils::Format("{0}", 2.5e20f), "2.5E+20"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST_F(UtilsTest, FormatWithAMissingValueLogsAndGoesOn) {
  // A placeholder without a value writes nothing, so the text ends after the dash, and the log
  // names the placeholder.
  EXPECT_EQ(Utils::Format("{0}-{1}", 1), "1-");
  EXPECT_TRUE(log.Contains("{1}"));
}

TEST_F(UtilsTest, TheSharedBuilderNeverLeaksIntoTheNextText) {
  const std::string longText(500, 'z');
  const std::string formatted = Utils::Format("{0}", longText);
  EXPECT_EQ(Utils::Concat("a", "b"), "ab");
  EXPECT_EQ(Utils::Concat("a", "b", "c"), "abc");
  EXPECT_EQ(formatted, longText) << "a returned text is independent of the builder";

  std::string& share = Utils::GetShareStringBuilder();
  share += "left over";
  // Asking for the builder empties it, and the address check below shows that it is one and the
  // same string. A caller must therefore finish with the text before anything else asks for the
  // builder.
  EXPECT_TRUE(Utils::GetShareStringBuilder().empty());
  EXPECT_EQ(&Utils::GetShareStringBuilder(), &share);
}

TEST_F(UtilsTest, DelayIsOneWaitOfGameTime) {
  plat::Routine r = Utils::Delay(1.25f);
  plat::Wait wait;
  ASSERT_TRUE(r.Step(wait));
  EXPECT_EQ(wait.kind, plat::Wait::Kind::Seconds);
  EXPECT_FLOAT_EQ(wait.seconds, 1.25f);
  // The routine is over after its single wait, so the second step yields nothing.
  EXPECT_FALSE(r.Step(wait));
}

TEST_F(UtilsTest, DestoryChildrenSparesATransformWithTheIgnoredName) {
  plat::GameObject* slot = Make("Canvas");
  for (const char* n : {"a", "b", "c"}) Make(n, slot);
  // The ignored name is compared with the transform passed in, not with its children. The slot
  // itself is called Canvas, so its three children stay.
  Utils::DestoryChildren(slot->transform(), "Canvas");
  // A null transform is accepted and does nothing.
  Utils::DestoryChildren(nullptr, "");
  Frames(1);
  EXPECT_EQ(slot->transform()->childCount(), 3);

  Utils::DestoryChildren(slot->transform(), "Other");
  Frames(1);
  EXPECT_EQ(slot->transform()->childCount(), 0);

  plat::GameObject* x = Make("x");
  Make("a", x);
  // The inner Make runs first, so b hangs under c and c under x.
  Make("b", Make("c", x));
  Utils::DestoryChildren(x->transform(), "");
  Frames(1);
  EXPECT_EQ(x->transform()->childCount(), 0);
  // The two objects left are the slot and x.
  EXPECT_EQ(engine().scene().objectCount(), 2u) << "grandchildren go with their parents";
}

TEST_F(UtilsTest, HideAndShowChildren) {
  plat::GameObject* p = Make("p");
  plat::GameObject* a = Make("a", p);
  plat::GameObject* b = Make("b", p);
  Utils::HideChildren(p->transform());
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(p->activeSelf());
  Utils::ShowChildren(p->transform());
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
}

TEST_F(UtilsTest, ChangeLayerSkipsInactiveBranches) {
  const int ui = plat::NameToLayer("UI");
  ASSERT_GE(ui, 0);
  plat::GameObject* root = Make("root");
  plat::GameObject* on = Make("on", root);
  plat::GameObject* deep = Make("deep", on);
  plat::GameObject* off = Make("off", root);
  plat::GameObject* underOff = Make("underOff", off);
  // Only the branch's top is switched off. The child underOff keeps its own active flag, yet it is
  // not reached because the walk stops at its parent.
  off->SetActive(false);
  Utils::ChangeLayer(root->transform(), "UI");
  EXPECT_EQ(root->layer(), ui);
  EXPECT_EQ(on->layer(), ui);
  EXPECT_EQ(deep->layer(), ui);
  EXPECT_EQ(off->layer(), 0);
  EXPECT_EQ(underOff->layer(), 0);

  // An unknown layer name is logged and leaves the old layer in place.
  Utils::ChangeLayer(on->transform(), "NoSuchLayer");
  EXPECT_EQ(on->layer(), ui);
  EXPECT_TRUE(log.Contains("NoSuchLayer"));
}

TEST_F(UtilsTest, WorldToUIPositionScalesTheViewportPoint) {
  // A camera at z = 10 looking at the origin.
  const plat::Mat4 view = glm::lookAt(plat::Vec3(0, 0, 10), plat::Vec3(0), plat::Vec3(0, 1, 0));
  const plat::Mat4 proj = glm::perspective(glm::radians(60.0f), 1080.0f / 1920.0f, 0.1f, 100.0f);
  const plat::Mat4 camera = proj * view;
  const plat::Vec2 canvas(1080, 1920);

  plat::Vec2 centre = Utils::WorldToUIPosition(canvas, camera, plat::Vec3(0));
  EXPECT_NEAR(centre.x, 540, 1e-2);
  EXPECT_NEAR(centre.y, 960, 1e-2);

  // Half the view height above the centre is the top edge.
  const float halfHeight = 10.0f * std::tan(glm::radians(30.0f));
  // Ten units away with a 60 degree view, half the height is 10 * tan(30), about 5.77. That point
  // projects to y = 1, and (1 + 1) * 0.5 * 1920 gives 1920.
  plat::Vec2 top = Utils::WorldToUIPosition(canvas, camera, plat::Vec3(0, halfHeight, 0));
  EXPECT_NEAR(top.y, 1920, 1e-1);

  // Behind the camera: the projected coordinates change sign.
  plat::Vec3 behind(1, 2, 20);
  const plat::Vec4 clip = camera * plat::Vec4(behind, 1);
  ASSERT_LT(clip.w, 0);
  plat::Vec2 flipped = Utils::WorldToUIPosition(canvas, camera, behind);
  // The point lies ten units behind the camera, so w is about -10. The expected value is the
  // ordinary viewport mapping with its sign turned.
  EXPECT_NEAR(flipped.x, -(clip.x / clip.w + 1) * 0.5f * 1080, 1e-2);
  EXPECT_NEAR(flipped.y, -(clip.y / clip.w + 1) * 0.5f * 1920, 1e-2);
}

TEST_F(UtilsTest, PrintArraysWriteOneLine) {
  Utils::PrintIntArray({3, -1, 20});
  Utils::PrintBoolArray({true, false, true});
  Utils::PrintIntArray({});
  EXPECT_TRUE(log.Contains("System.Int32[]:3,-1,20"));
  EXPECT_TRUE(log.Contains("System.Boolean[]:True,False,True"));
  // The label is 15 characters long, so finding it 15 from the end means that nothing follows it
  // for an empty array.
  EXPECT_EQ(log.lines().back().find("System.Int32[]:"), log.lines().back().size() - 15);
}

}  // namespace
