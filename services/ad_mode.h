#pragma once

#include <optional>
#include <string_view>

// What the built-in house ad does when asked for an ad (the command line's --ads).
enum class AdMode {
  Fill,    // every load succeeds and every show plays the house ad
  NoFill,  // every load fails as "no fill", so loads retry with back-off
  Off,     // no load is ever made
};

// "fill", "nofill", "off"; nullopt for anything else.
std::optional<AdMode> ParseAdMode(std::string_view text);
const char* ToString(AdMode mode);
