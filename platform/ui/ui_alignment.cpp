/*
 * Converts alignment names to TextAlign and alignments to fractions, relying on enum values that
 * run row by row from 0 to 8.
 */
#include "platform/ui/ui_alignment.h"

namespace plat {
namespace {
constexpr std::string_view kNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                       "MiddleLeft", "MiddleCenter", "MiddleRight",
                                       "LowerLeft",  "LowerCenter",  "LowerRight"};
}

bool ParseAlignment(std::string_view name, TextAlign& out) {
  for (int i = 0; i < 9; ++i) {
    if (kNames[i] == name) {
      out = static_cast<TextAlign>(i);
      return true;
    }
  }
  return false;
}

// MiddleRight is 5: 5 % 3 = 2 gives x 1, and 5 / 3 = 1 gives 0.5 from the top.
float AlignmentX(TextAlign a) { return (static_cast<int>(a) % 3) * 0.5f; }

float AlignmentFromTop(TextAlign a) { return (static_cast<int>(a) / 3) * 0.5f; }

}  // namespace plat
