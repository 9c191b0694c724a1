/*
 * Checks that a screen descriptor takes its name from the last part of its path, and that
 * constants keep their exact spelling and values.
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
  EXPECT_EQ(Constant::EndUI.Path, "Prefabs/UI/EndUI");
  EXPECT_EQ(UIType("Plain").Name, "Plain") << "a path without a slash is its own name";
}

TEST(ConstantTest, NamesAreExact) {
  // The trailing space is part of the value; trimming it would make a different message name.
  EXPECT_EQ(Constant::Message_HideSpinAnim, "HideSpinAnim ");
  EXPECT_NE(Constant::Message_HideSpinAnim, "HideSpinAnim");
  EXPECT_EQ(Constant::Message_Choose, "ChoosePerfume");
  EXPECT_EQ(Constant::Prefab_Coin + "Arrive", "Prefabs/UI/DollarArrive");
  EXPECT_EQ(Constant::sound.QuickTransitions1, "quick transitions (1)");
  EXPECT_EQ(Constant::layer.Layer_Vessels, "vessels");
  EXPECT_EQ(Constant::path.Path_QTE, "Prefabs/UI/QTEButton");
  // Only this part of the path is checked, so the folder in front of it may vary.
  EXPECT_NE(Constant::path.Path_Json.find("/OlfactraJsonData.json"), std::string::npos);
  EXPECT_EQ(Constant::chestLv, 5);
  EXPECT_EQ(Constant::shopLv, 3);
}
