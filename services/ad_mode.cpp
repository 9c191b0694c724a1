/*
 * Converts ad modes to and from text; matching is exact and case-sensitive, so "Fill" gives
 * nullopt, and an out-of-range mode prints "off".
 */
#include "services/ad_mode.h"

std::optional<AdMode> ParseAdMode(std::string_view text) {
  if (text == "fill") return AdMode::Fill;
  if (text == "nofill") return AdMode::NoFill;
  if (text == "off") return AdMode::Off;
  return std::nullopt;
}

const char* ToString(AdMode mode) {
  switch (mode) {
    case AdMode::Fill:
      return "fill";
    case AdMode::NoFill:
      return "nofill";
    case AdMode::Off:
      return "off";
  }
  return "off";
}
