/*
 * Maps score categories to string literals; the switch has no default label, so a compiler's
 * enum-switch warning can flag a newly added category.
 */
#include "core/score_type.h"

const char* ToString(ScoreType type) {
  switch (type) {
    case ScoreType::Material:
      return "Material";
    case ScoreType::Broken:
      return "Broken";
    case ScoreType::Grind:
      return "Grind";
    case ScoreType::Liquid:
      return "Liquid";
    case ScoreType::Bottle:
      return "Bottle";
    case ScoreType::Palette:
      return "Palette";
    case ScoreType::QTE:
      return "QTE";
  }
  return "?";
}
