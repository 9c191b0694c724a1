/*
 * Checks the easing functions and the keyframed animation curve against values that can be worked
 * out by hand. Easing is tested as a pure function of an ease and a time, first for properties
 * shared by the whole list of eases and then for single samples. Curves are built through
 * factories, JSON or raw keys, then sampled inside, between and beyond their keys. No engine runs
 * here, so each test stands alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/anim/animation_curve.h"
#include "platform/anim/ease.h"

using namespace plat;

namespace {

// The end-point and name checks loop over this list, so an ease left out of it gets neither.
constexpr Ease kAll[] = {
    Ease::Linear,     Ease::InSine,    Ease::OutSine,    Ease::InOutSine,   Ease::InQuad,
    Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,    Ease::InOutCubic,
    Ease::InQuart,    Ease::OutQuart,  Ease::InOutQuart, Ease::InExpo,      Ease::OutExpo,
    Ease::InOutExpo,  Ease::InBack,    Ease::OutBack,    Ease::InOutBack,   Ease::InElastic,
    Ease::OutElastic, Ease::InBounce,  Ease::OutBounce,  Ease::InOutBounce,
};

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneExactlyAndRoundTripsItsName) {
  for (Ease e : kAll) {
    SCOPED_TRACE(EaseName(e));
    // Compared without tolerance, so a formula that only comes close to 0 or 1 at its ends fails
    // here.
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
    // Outside 0..1 holds the end points rather than extrapolating.
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(ParseEase(EaseName(e), parsed));
    EXPECT_EQ(parsed, e);
  }
  // Starts from a value other than Linear, so a failed parse that wrote Linear as a fallback would
  // show.
  Ease untouched = Ease::OutBack;
  EXPECT_FALSE(ParseEase("OutCubicc", untouched));
  EXPECT_EQ(untouched, Ease::OutBack);
}

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

TEST(EaseTest, KnownValues) {
  const EaseCase cases[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.25f, 0.5f * (1.0f - std::sqrt(0.5f))},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
      {Ease::InBounce, 0.5f, 0.234375f},
  };
  for (const EaseCase& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(EaseTest, OutBackOvershootsThenSettles) {
  float peak = 0.0f;
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, Evaluate(Ease::OutBack, i / 100.0f));
  EXPECT_NEAR(peak, 1.1f, 0.01f);
}

TEST(AnimationCurveTest, HermiteSegmentsWithAuthoredAndAutomaticTangents) {
  const AnimationCurve straight = AnimationCurve::Linear(0, 0, 2, 4);
  EXPECT_FLOAT_EQ(straight.Evaluate(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(straight.Evaluate(-1.0f), 0.0f);  // held before the first key
  EXPECT_FLOAT_EQ(straight.Evaluate(3.0f), 4.0f);   // and after the last

  // Smoothstep is 3t² - 2t³, which at 0.25 gives 0.1875 - 0.03125 = 0.15625.
  const AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);  // smoothstep

  // Two keys without tangents make a straight line; given tangents shape the segment.
  const auto plain = AnimationCurve::FromJson(nlohmann::json::parse("[[0, 0], [1, 1]]"));
  EXPECT_FLOAT_EQ(plain.Evaluate(0.3f), 0.3f);
  const auto flat =
      AnimationCurve::FromJson(nlohmann::json::parse(R"({"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]})"));
  EXPECT_FLOAT_EQ(flat.Evaluate(0.25f), 0.15625f);
  // A middle key without tangents gets the slope through its neighbours.
  const auto three = AnimationCurve::FromJson(nlohmann::json::parse("[[0, 0], [1, 1], [2, 2]]"));
  EXPECT_FLOAT_EQ(three.Evaluate(1.5f), 1.5f);

  // A key holds time, value, in tangent and out tangent. Infinite tangents facing each other make
  // a step: the left value holds until the right key's time, which already gives the new value.
  const AnimationCurve step({{0, 1, 0, INFINITY}, {1, 5, INFINITY, 0}});
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveTest, MalformedKeysAreRejected) {
  // Each text is valid JSON, so the exception comes from FromJson and not from the parser. The
  // cases are no keys, times out of order, a key without a value, a value that is not a number,
  // and an object without "keys".
  for (const char* text : {"[]", "[[1, 0], [0, 1]]", "[[0]]", "[[0, \"a\"]]", "{\"x\": 1}"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(AnimationCurve::FromJson(nlohmann::json::parse(text)), std::invalid_argument);
  }
}

}  // namespace
