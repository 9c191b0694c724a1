#pragma once

#include <string_view>

#include "platform/assets/text_layout.h"

namespace plat {

// Names of the nine alignments ("UpperLeft" … "LowerRight"), shared by texts and layout groups.
bool ParseAlignment(std::string_view name, TextAlign& out);
// Where along x an alignment puts things: 0 left, 0.5 centre, 1 right.
float AlignmentX(TextAlign a);
// Where along y, measured down from the top: 0 upper, 0.5 middle, 1 lower.
float AlignmentFromTop(TextAlign a);

}  // namespace plat
