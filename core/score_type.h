#pragma once

// The score categories of a level, one per step that can be done well or badly.
enum class ScoreType {
  Material = 0,
  Broken = 1,
  Grind = 2,
  Liquid = 3,
  Bottle = 4,
  Palette = 5,
  QTE = 6
};

// The category's name ("Material"); "?" outside the enumeration.
const char* ToString(ScoreType type);
