/*
 * Drives single tweens through a test engine and checks the values they write, the callbacks they
 * fire and the moment they end. The fixture registers accessors for a small gauge component, so
 * tweens can find its values by name, and creates one object to animate. Each test sets up its
 * tweens, then steps frames of 1/60 s; a tween of 0.5 s thus ends on frame 30. Handles are kept
 * where a test must ask whether a tween is still active or end it by hand.
 */
#include <gtest/gtest.h>

#include "platform/anim/tweens.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/test_support.h"

using namespace plat;

namespace {

// A stand-in for a UI image: a fill amount and a colour, reached by property name.
class TestGauge : public Component {
 public:
  // Makes the component's type name known; the registrations below use the same name as their key.
  OLF_COMPONENT(TestGauge)
  float fill = 0.0f;
  Color color{1.0f};
};

class TweenTest : public testsupport::EngineTest {
 protected:
  TweenTest() {
    // The registry maps a component type and a property name to a getter and a setter. The public
    // name "fillAmount" differs from the field it writes, so a tween that changes the field has
    // gone through the registry.
    Properties().Register<TestGauge, float>(
        "TestGauge", "fillAmount", [](const TestGauge& g) { return g.fill; },
        [](TestGauge& g, const float& v) { g.fill = v; });
    Properties().Register<TestGauge, Vec4>(
        "TestGauge", "color", [](const TestGauge& g) { return g.color; },
        [](TestGauge& g, const Vec4& v) { g.color = v; });
    object = engine().scene().CreateObject("Box");
    t = object->transform();
  }
  GameObject* object;
  Transform* t;
};

TEST_F(TweenTest, ReachesItsEndValueExactlyAtItsDurationAndCompletesOnce) {
  int completes = 0, updates = 0;
  TweenHandle h = Tweens::LocalMove(t, Vec3(3, 0, 0), 0.5f)
                      .SetEase(Ease::Linear)
                      .OnUpdate([&] { ++updates; })
                      .OnComplete([&] { ++completes; });
  Frames(15);
  EXPECT_NEAR(t->localPosition().x, 1.5f, 1e-4f);
  EXPECT_TRUE(h.IsPlaying());
  // Frame 29, one short of the end: the value must not have arrived early.
  Frames(14);
  EXPECT_LT(t->localPosition().x, 3.0f);
  EXPECT_EQ(completes, 0);
  Frames(1);
  EXPECT_EQ(t->localPosition(), Vec3(3, 0, 0));
  EXPECT_EQ(completes, 1);
  // One update per frame, with the final frame included.
  EXPECT_EQ(updates, 30);
  Frames(10);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(TweenManager::Of(engine()).ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndCustomEasesApply) {
  Tweens::LocalMove(t, Vec3(4, 0, 0), 1.0f);
  GameObject* other = engine().scene().CreateObject("Other");
  // The toast's fade: nothing for the first two thirds, then linear, ending at 2/3.
  auto hold = [](float time, float d) {
    // A custom ease receives the elapsed time and the duration in seconds, not a fraction. With d
    // = 1.5 it returns 0 up to 1.0 s.
    return time < d / 1.5f ? 0.0f : (time - d / 1.5f) / (d * 0.5f);
  };
  float alpha = 1.0f;
  Tweens::FromTo<float>([&](const float& v) { alpha = v; }, 1.0f, 0.0f, 1.5f).SetEase(hold);
  Tweens::Scale(other->transform(), 3.0f, 1.0f).SetEase(AnimationCurve::EaseInOut(0, 0, 1, 1));
  Frames(30);
  EXPECT_NEAR(t->localPosition().x, 3.0f, 1e-3f);  // OutQuad at half time is 3/4 of the way
  EXPECT_NEAR(other->transform()->localScale().x, 2.0f, 1e-3f);
  EXPECT_FLOAT_EQ(alpha, 1.0f);
  // At 1.5 s the ease returns (1.5 - 1.0) / 0.75 = 2/3, so alpha ends at 1/3. The target value 0
  // is not forced when the ease itself stops short of 1.
  Frames(60);
  EXPECT_NEAR(alpha, 1.0f / 3.0f, 1e-4f);
}

TEST_F(TweenTest, DelayWaitsAndTakesTheStartValueWhenItStarts) {
  int starts = 0;
  Tweens::LocalMove(t, Vec3(0, 10, 0), 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] {
    ++starts;
  });
  t->SetLocalPosition(Vec3(0, 2, 0));
  Frames(29);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(t->localPosition(), Vec3(0, 2, 0));
  t->SetLocalPosition(Vec3(0, 4, 0));  // moved during the delay: the tween starts from here
  // Frame 45 is 0.25 s into the move, halfway from 4 to 10, which is 7. The tolerance of 0.3
  // allows for one frame of difference in the start, as a frame moves the value by 0.2.
  Frames(16);
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(t->localPosition().y, 7.0f, 0.3f);
  Frames(20);
  EXPECT_EQ(t->localPosition().y, 10.0f);
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
  float restart = -1, yoyo = -1;
  int restartDone = 0, yoyoDone = 0;
  Tweens::Value(0, 1, 0.5f, [&](float v) { restart = v; })
      .SetEase(Ease::Linear)
      .SetLoops(3)
      .OnComplete([&] { ++restartDone; });
  Tweens::Value(0, 1, 0.5f, [&](float v) { yoyo = v; })
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { ++yoyoDone; });
  // Each tween is 0.1 s into its second pass, a fifth of the way: the restarting one is at 0.2,
  // the yoyo at 1 - 0.2 = 0.8.
  Frames(36);  // 0.6 s: second pass of each
  EXPECT_NEAR(restart, 0.2f, 1e-3f);
  EXPECT_NEAR(yoyo, 0.8f, 1e-3f);
  Frames(24);             // 1.0 s
  EXPECT_EQ(yoyo, 0.0f);  // a yoyo pair ends where it began
  EXPECT_EQ(yoyoDone, 1);
  EXPECT_EQ(restartDone, 0);
  Frames(30);
  EXPECT_EQ(restart, 1.0f);
  EXPECT_EQ(restartDone, 1);

  // Endless loops never complete, until killed.
  int kills = 0;
  TweenHandle endless =
      Tweens::Value(0, 1, 0.1f, [](float) {}).SetLoops(-1).OnKill([&] { ++kills; });
  Frames(120);
  EXPECT_TRUE(endless.IsPlaying());
  endless.Kill();
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenTest, KillByTargetStopsTweensOnTheObjectAndItsComponents) {
  auto* gauge = object->AddComponent<TestGauge>();
  GameObject* other = engine().scene().CreateObject("Other");
  int completes = 0, kills = 0;
  Tweens::LocalMove(t, Vec3(1, 0, 0), 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  Tweens::Fill(gauge, 1, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  // A value tween knows only its callback. SetTarget ties it to the gauge, and that lets the kill
  // by object below find it.
  Tweens::Value(0, 1, 1, [](float) {}).SetTarget(gauge).OnKill([&] { ++kills; });
  // A control on another object: it must survive the kill and finish.
  TweenHandle elsewhere = Tweens::LocalMove(other->transform(), Vec3(1, 0, 0), 1);
  Frames(10);
  EXPECT_TRUE(Tweens::IsTweening(object));
  // Finds the tweens on the transform, on the component and on the explicit target, and returns
  // how many it ended.
  EXPECT_EQ(Tweens::Kill(object), 3);
  EXPECT_EQ(kills, 3);
  EXPECT_FALSE(Tweens::IsTweening(object));
  const Vec3 stopped = t->localPosition();
  const float fillStopped = gauge->fill;
  Frames(60);
  EXPECT_EQ(t->localPosition(), stopped);
  EXPECT_EQ(gauge->fill, fillStopped);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(elsewhere.IsActive());  // it ran to its end
  EXPECT_EQ(other->transform()->localPosition(), Vec3(1, 0, 0));

  // Killing with complete lands on the end value and reports completion.
  Tweens::LocalMove(t, Vec3(5, 5, 5), 1).OnComplete([&] { ++completes; });
  // Takes effect at once: the end value and the completion are there without another frame.
  Tweens::Kill(t, true);
  EXPECT_EQ(t->localPosition(), Vec3(5, 5, 5));
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenQuietly) {
  int calls = 0;
  auto* gauge = object->AddComponent<TestGauge>();
  TweenHandle move = Tweens::Move(t, Vec3(1, 1, 1), 1).OnUpdate([&] { ++calls; });
  // The callback holds a bare pointer to the gauge, so the tween must not run once the gauge is
  // destroyed. SetTarget is what links the two.
  TweenHandle value =
      Tweens::Value(0, 1, 1, [gauge](float v) { gauge->fill = v; }).SetTarget(gauge);
  move.OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
  value.OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
  Frames(5);
  engine().scene().Destroy(object);
  Frames(1);  // the object goes at the end of this frame
  // Taken after the frame in which the object goes, since OnUpdate counted the frames up to then.
  // From here on no callback may fire, neither OnComplete nor OnKill.
  const int before = calls;
  Frames(120);
  EXPECT_EQ(calls, before);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(value.IsActive());
  EXPECT_EQ(TweenManager::Of(engine()).ActiveCount(), 0);
  move.Kill(true);  // a handle to an ended tween does nothing
  value.Complete();
  EXPECT_EQ(calls, before);
}

TEST_F(TweenTest, TimeScaleZeroStopsGameTimeTweensButNotUnscaledOnes) {
  float game = 0, real = 0;
  Tweens::Value(0, 1, 0.5f, [&](float v) { game = v; });
  TweenHandle unscaled = Tweens::Value(0, 1, 0.5f, [&](float v) { real = v; }).SetIgnoreTimeScale();
  Frames(6);
  const float frozen = game;
  engine().time().timeScale = 0.0f;
  // Sixty frames at scale 0 leave the first tween where it was, while the unscaled one passes its
  // 0.5 s and ends.
  Frames(60);
  EXPECT_EQ(game, frozen);
  EXPECT_EQ(real, 1.0f);
  EXPECT_FALSE(unscaled.IsActive());
  engine().time().timeScale = 1.0f;
  // With the 6 frames before the pause this makes 36 frames of game time, more than the 30 needed.
  Frames(30);
  EXPECT_EQ(game, 1.0f);
}

TEST_F(TweenTest, RelativeAndSpeedBased) {
  t->SetLocalPosition(Vec3(2, 0, 0));
  // Relative makes the end value an offset: 2 + 1 = 3.
  Tweens::LocalMove(t, Vec3(1, 0, 0), 0.5f).SetRelative();
  GameObject* runner = engine().scene().CreateObject("Runner");
  int done = 0;
  Tweens::Move(runner->transform(), Vec3(0, 0, 4), 2.0f)  // 2 units a second over 4 units
      .SetSpeedBased()
      .SetEase(Ease::Linear)
      .OnComplete([&] { ++done; });
  Frames(60);
  EXPECT_EQ(t->localPosition(), Vec3(3, 0, 0));
  EXPECT_NEAR(runner->transform()->position().z, 2.0f, 1e-3f);
  EXPECT_EQ(done, 0);
  // The duration comes from distance over speed, 4 / 2 = 2 s or 120 frames. These 61 make 121, one
  // to spare.
  Frames(61);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, RotationsTurnTheShortWayOrThroughTheAnglesAsWritten) {
  t->SetLocalEulerAngles(Vec3(0, 90, 0));
  GameObject* other = engine().scene().CreateObject("Other");
  // From 90 to 360 as written is a turn of 270 degrees, so halfway is 90 + 135 = 225. The default
  // mode below goes from 0 to 270 by turning -90, so halfway is -45, read back as 315.
  Tweens::LocalRotate(t, Vec3(0, 360, 0), 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Tweens::Rotate(other->transform(), Vec3(0, 270, 0), 1).SetEase(Ease::Linear);
  Frames(30);
  EXPECT_NEAR(t->localEulerAngles().y, 225.0f, 0.1f);
  EXPECT_NEAR(other->transform()->eulerAngles().y, 315.0f, 0.1f);  // -90 the short way
  Frames(31);
  // A quaternion and its negative describe the same rotation, so the absolute dot product is
  // compared with 1. Quat takes w first, which makes this the identity, equal to a full turn of
  // 360 degrees.
  EXPECT_NEAR(std::fabs(glm::dot(t->localRotation(), Quat(1, 0, 0, 0))), 1.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(glm::dot(other->transform()->rotation(), QuatFromEuler(Vec3(0, 270, 0)))),
              1.0f, 1e-5f);
}

TEST_F(TweenTest, PropertyTweensGoThroughTheRegistry) {
  auto* gauge = object->AddComponent<TestGauge>();
  gauge->color = Color(1, 0, 0, 1);
  Tweens::Fill(gauge, 0.8f, 0.5f);
  // Fade falls back on the alpha of "color"; a transform of the object finds the gauge.
  Tweens::Fade(t, 0.0f, 0.5f).SetEase(Ease::Linear);
  Frames(15);
  EXPECT_NEAR(gauge->color.a, 0.5f, 1e-3f);
  // Fading writes the whole colour back, so the other channels must come through unchanged.
  EXPECT_EQ(gauge->color.r, 1.0f);
  Frames(15);
  EXPECT_EQ(gauge->fill, 0.8f);
  EXPECT_EQ(gauge->color.a, 0.0f);

  GameObject* bare = engine().scene().CreateObject("Bare");
  // No component on this object has the property. The call returns an ended handle and logs the
  // property name, and a null transform below gives an ended handle too.
  TweenHandle none = Tweens::Fill(bare->transform(), 1, 1);
  EXPECT_FALSE(none.IsActive());
  EXPECT_TRUE(log.Contains("fillAmount"));
  EXPECT_FALSE(Tweens::Move(nullptr, Vec3(1), 1).IsActive());
}

TEST_F(TweenTest, UiValuesAreReachedThroughTheToolkitsProperties) {
  GameObject* panel = engine().scene().CreateObject("Panel");
  auto* rect = panel->ReplaceTransform<RectTransform>();
  auto* group = panel->AddComponent<CanvasGroup>();
  auto* image = panel->AddComponent<Image>();
  // Starts from 0, so the 0.75 read at the end must come from the tween.
  image->SetFillAmount(0.0f);
  Tweens::Fade(group, 0.0f, 0.5f);
  Tweens::Fill(image, 0.75f, 0.5f);
  // Names the property directly; the Vec2 end value has to match the type it is registered with.
  Tweens::Property(rect, "anchoredPosition", Vec2(100, -40), 0.5f);
  Frames(30);
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_EQ(image->fillAmount(), 0.75f);
  EXPECT_EQ(rect->anchoredPosition(), Vec2(100, -40));
}

TEST_F(TweenTest, PathPassesThroughItsPointsAndCanLookAlongIt) {
  // The path runs from the object's present position, the origin, through the first point to the
  // last. A look-ahead turns the object towards a point slightly further along.
  Tweens::Path(t, {Vec3(2, 0, 0), Vec3(2, 0, -2)}, 1, PathOptions{.lookAhead = 0.05f})
      .SetEase(Ease::Linear);
  bool passedCorner = false;
  // Checked after every frame because the corner is only passed in mid-flight. Two legs of 2 units
  // over 60 frames average about 0.07 a frame, so some frame should land within 0.1 of it.
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    if (glm::length(t->position() - Vec3(2, 0, 0)) < 0.1f) passedCorner = true;
  }
  EXPECT_TRUE(passedCorner);
  EXPECT_EQ(t->position(), Vec3(2, 0, -2));
  EXPECT_NEAR(glm::dot(t->forward(), Vec3(0, 0, -1)), 1.0f, 0.02f);  // heading along the last leg
}

TEST_F(TweenTest, IntegerTweensRoundAndDelayedCallsFireOnce) {
  std::vector<int> seen;
  int counter = 0;
  // The start value is read through the getter and the tween runs in fractions, rounded to an
  // integer for the setter. Halfway from 0 to 10 must read 5 even if the fraction falls just below
  // it.
  Tweens::To<int>([&] { return counter; },
                  [&](const int& v) {
                    counter = v;
                    seen.push_back(v);
                  },
                  10, 1.0f)
      .SetEase(Ease::Linear);
  int calls = 0;
  Tweens::DelayedCall(0.25f, [&] { ++calls; });
  Frames(30);
  EXPECT_EQ(counter, 5);
  EXPECT_EQ(calls, 1);
  Frames(30);
  EXPECT_EQ(counter, 10);
  EXPECT_EQ(calls, 1);
  // Equal neighbours are allowed, as several frames can round to the same integer, but a value may
  // not step back.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

}  // namespace
