/*
 * Checks that a screen descriptor derives its name from its path, and that a path without a slash
 * serves whole as the name.
 */
#include <gtest/gtest.h>

#include "core/constant.h"

TEST(ConstantTest, ScreenDescriptorsTakeTheirNameFromThePath) {
  struct Case {
    const UIType& type;
    const char* name;
  };
  const Case cases[] = {{Constant::MainUI, "MainUI"}, {Constant::EndUI, "EndUI"},
                        {Constant::BoxUI, "BoxUI"},   {Constant::SetUI, "SetUI"}};
  for (const auto& c : cases) EXPECT_EQ(c.type.Name, c.name) << c.type.Path;
  EXPECT_EQ(UIType("Plain").Name, "Plain") << "a path without a slash is its own name";
}
