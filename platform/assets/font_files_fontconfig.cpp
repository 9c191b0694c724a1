// The desktop finds the game's fonts through fontconfig.
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include "platform/assets/font_set.h"

namespace plat {
namespace {

// The file fontconfig picks for a family, or nothing when it would substitute another family.
FontFile Match(const char* family, bool bold) {
  FontFile out;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return out;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // FcFontMatch needs both substitutions done first: the user's configuration rules, then defaults
  // for whatever the pattern leaves unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return out;
  // FcFontMatch returns its nearest font even when the family isn't installed, so the result
  // counts only if one of its family names, which may be several, equals the request, ignoring
  // case.
  bool sameFamily = false;
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (strcasecmp(reinterpret_cast<const char*>(name), family) == 0) sameFamily = true;
  }
  int weight = 0;
  FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
  FcChar8* file = nullptr;
  // A regular face returned for a bold request is refused, which leaves FontSet to embolden the
  // regular face itself.
  if (sameFamily && (!bold || weight >= FC_WEIGHT_DEMIBOLD) &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    // The path string belongs to the match pattern, so it must be copied before the pattern is
    // destroyed.
    out.path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(match, FC_INDEX, 0, &out.index);
  }
  FcPatternDestroy(match);
  return out;
}

}  // namespace

FontFiles FontFiles::FindSystem() {
  FontFiles files;
  if (!FcInit()) return files;
  files.regular = Match("DejaVu Sans", false);
  files.bold = Match("DejaVu Sans", true);
  files.cjk = Match("WenQuanYi Micro Hei", false);
  return files;
}

}  // namespace plat
