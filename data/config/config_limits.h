#pragma once

// What the scene offers the tables: the number of buttons, slots and places that a table row
// fills. The screen and scene templates must hold exactly these counts.
struct ConfigLimits {
  static constexpr int kChoiceButtons = 3;    // perfume choice buttons of the level screen
  static constexpr int kTrayPlaces = 3;       // bottle places on the tray, filled from Level.Choose
  static constexpr int kBottleButtons = 3;    // bottle body buttons, reused for the caps
  static constexpr int kFragranceSlots = 4;   // "Pos_0" .. "Pos_3" beside the palette scale
  static constexpr int kDrawerSlots = 6;      // slots "1" .. "6" of a drawer template
  static constexpr int kRecipeIcons = 3;      // material icons of the order and unlock panels
  static constexpr int kDayMarkers = 5;       // customer markers of the main screen
  static constexpr int kShopLines = 3;        // reception desk, furniture, decoration
  static constexpr int kSkinKinds = 3;        // plate, hammer, rod
  static constexpr float kMaxPercent = 0.9f;  // the palette scale has marks below 90 % only
  // The most coins a reward, a prize or a price may be: with the multipliers of the rewards
  // and a player's savings, sums of them stay far from the limits of an int.
  static constexpr int kMaxCoins = 1000000;
};

// The table files under the configuration folder, in load order.
struct ConfigFiles {
  static constexpr const char* Day = "Day.json";
  static constexpr const char* Translation = "Translation.json";
  static constexpr const char* Level = "Level.json";
  static constexpr const char* Perfume = "Perfume.json";
  static constexpr const char* People = "People.json";
  static constexpr const char* RawMaterial = "RawMaterial.json";
  static constexpr const char* Shop = "Shop.json";
  static constexpr const char* Skin = "Skin.json";
  static constexpr const char* Chest = "Chest.json";
  static constexpr const char* Fragrance = "Fragrance.json";
  static constexpr const char* Body = "Body.json";
  static constexpr const char* Cap = "Cap.json";
};
