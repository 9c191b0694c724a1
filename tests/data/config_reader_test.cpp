/*
 * Checks how ParseTable reads colours, by putting each written form into a one-row raw material
 * table, and that an empty list gives no rows.
 */
#include "data/config/config_reader.h"

#include <gtest/gtest.h>

#include "data/config/config_error.h"
#include "data/config/config_records.h"

namespace {

// A printf format: %s takes the colour as JSON, so a hex text must bring its own quotes.
const char* kRose = R"([{"Id": 0, "Name": "Rose", "PathName": "Rose", "Icon": "Rose",
  "Depth": 1, "BrokenDepth": 2, "BrokenEffect": "PetalBurst", "ColorOrder": 1,
  "FoamColor": %s}])";

plat::Color FoamColor(const char* written) {
  char text[512];
  // Cuts off whatever exceeds the buffer, so a much longer row needs a larger one.
  std::snprintf(text, sizeof text, kRose, written);
  return ParseTable<RawMaterial>("RawMaterial.json", text).at(0).FoamColor;
}

TEST(ConfigReaderTest, ColoursAreHexTextsOrListsOfFractions) {
  const plat::Color opaque = FoamColor("\"#FF0000\"");
  EXPECT_FLOAT_EQ(opaque.r, 1.0f);
  EXPECT_FLOAT_EQ(opaque.g, 0.0f);
  EXPECT_FLOAT_EQ(opaque.a, 1.0f);
  // Hex 80 is 128, so alpha is 128 / 255, about 0.502.
  EXPECT_NEAR(FoamColor("\"#00FF0080\"").a, 128.0f / 255.0f, 1e-4);
  const plat::Color listed = FoamColor("[0.25, 0.5, 0.75]");
  EXPECT_FLOAT_EQ(listed.b, 0.75f);
  EXPECT_FLOAT_EQ(listed.a, 1.0f) << "three numbers are an opaque colour";
  EXPECT_FLOAT_EQ(FoamColor("[0, 0, 0, 0.5]").a, 0.5f);
  EXPECT_THROW(FoamColor("[0, 0, 2]"), ConfigError) << "fractions lie in 0..1";
  EXPECT_THROW(FoamColor("[0, 0]"), ConfigError);
}

TEST(ConfigReaderTest, AnEmptyTableIsAnEmptyList) {
  EXPECT_TRUE(ParseTable<Cap>("Cap.json", " [ ] ").empty());
}

}  // namespace
