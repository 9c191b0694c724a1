/*
 * Checks one level record at a time against a list of rules, which LevelRules() hands to the table
 * checker as a span. A rule returns an empty string to pass, and the first problem stops the
 * checking, so later entries build on earlier ones: ids are proved to exist before they serve as
 * indices, and the steps are proved walkable before palette, body and cap lists are compared with
 * them. Some rules look back at previous levels, which have by then passed the whole list.
 */
#include <algorithm>

#include "data/config/config_rules.h"

namespace config_rules {

namespace {

// What a listed step needs in the same level, and why the walk needs it.
struct StepNeed {
  GameState step;
  GameState needs;
  GameState orNeeds;  // None when there is one need only
  const char* why;
};
// Read together with the demand for QTE in StepsWalkable, the table forces a chain: QTE needs
// Bottle2, that needs Canning, that needs Bottle1, and that needs Palette or Liquid. Broken and
// Grind need each other, so a level has both or neither, and with them Choose. Rows are tried from
// the top, and the first unmet need is the one reported.
constexpr StepNeed kStepNeeds[] = {
    {GameState::Broken, GameState::Choose, GameState::None,
     "the hammer breaks what the drawer step put in the plate"},
    {GameState::Broken, GameState::Grind, GameState::None,
     "breaking ends by tipping the plate into the mortar and handing the rod out"},
    {GameState::Grind, GameState::Broken, GameState::None,
     "the plate is tipped into the mortar when breaking ends"},
    {GameState::Liquid, GameState::Grind, GameState::None,
     "the straw comes out when grinding ends"},
    {GameState::Bottle1, GameState::Palette, GameState::Liquid,
     "the body buttons are set out after the palette, the tray slides in after the water"},
    {GameState::Canning, GameState::Bottle1, GameState::None,
     "the bottle is filled when its choice ends"},
    {GameState::Bottle2, GameState::Canning, GameState::None,
     "the cap buttons are set out when canning ends"},
    {GameState::QTE, GameState::Bottle2, GameState::None,
     "the quick-time taps start when the cap step ends"},
};

std::string StepsListable(const Level& l, int, const Ctx&) {
  for (size_t i = 0; i < l.stepStates.size(); ++i) {
    const GameState s = l.stepStates[i];
    // Compares enum values, so it depends on GameState declaring the steps from Talk to QTE in
    // play order; StepsAscending depends on the same.
    if (s < GameState::Talk || s > GameState::QTE) {
      return Item(i, std::string(ToString(s)) +
                         " is not a step a level lists (a level lists Talk to QTE; Enter, "
                         "Score and End come in every level)");
    }
  }
  return "";
}

std::string StepsAscending(const Level& l, int, const Ctx&) {
  for (size_t i = 1; i < l.stepStates.size(); ++i) {
    // Equal neighbours fail as well, so a step cannot be listed twice. Lists of zero or one step
    // pass here; an empty one is caught by the QTE test in StepsWalkable.
    if (l.stepStates[i] <= l.stepStates[i - 1]) {
      return Item(i, std::string(ToString(l.stepStates[i])) + " comes after " +
                         ToString(l.stepStates[i - 1]) +
                         "; list the steps in play order, each once");
    }
  }
  return "";
}

std::string StepsWalkable(const Level& l, int, const Ctx&) {
  for (const StepNeed& n : kStepNeeds) {
    if (!Lists(l, n.step) || Lists(l, n.needs) ||
        (n.orNeeds != GameState::None && Lists(l, n.orNeeds))) {
      continue;
    }
    std::string need = ToString(n.needs);
    if (n.orNeeds != GameState::None) need += std::string(" or ") + ToString(n.orNeeds);
    return std::string(ToString(n.step)) + " needs " + need + " in the same level: " + n.why;
  }
  if (!Lists(l, GameState::QTE)) {
    return "QTE is missing: every level ends with the spray taps, which fix the stars";
  }
  return "";
}

std::string StepStateListed(const Level& l, int, const Ctx&) {
  if (l.stepState == GameState::None || Lists(l, l.stepState)) return "";
  return std::string(ToString(l.stepState)) + " is not one of this level's steps";
}

std::string StepStateNew(const Level& l, int index, const Ctx& c) {
  if (l.stepState == GameState::None) return "";
  // Earlier levels alone are searched, so a later level may list the step freely. If stepState is
  // Grind in row 4 and row 2 lists Grind, the message names level 3 (row 2).
  for (int i = 0; i < index; ++i) {
    if (Lists(c.t.levels.array[i], l.stepState)) {
      return std::string(ToString(l.stepState)) + " is already played at level " + Text(i + 1) +
             " (row " + Text(i) + "); stepState names the step this level introduces";
    }
  }
  return "";
}

std::string ShowImgIsAPicture(const Level& l, int, const Ctx& c) {
  if (l.ShowImg.empty()) return "empty";
  for (const Perfume& p : c.t.perfumes.array) {
    if (p.Sprite == l.ShowImg) return "";
  }
  return "\"" + l.ShowImg + "\" is not a perfume picture (no Sprite of " + Files::Perfume + ")";
}

std::string ClientPerfumeOffered(const Level& l, int, const Ctx&) {
  // A fixed order skips the choice, but the tray still offers Choose after the water.
  const bool offered = l.Type != 1 || (Lists(l, GameState::Liquid) && Lists(l, GameState::Bottle1));
  // For Type 1 a ClientPerfume outside Choose is accepted unless Liquid and Bottle1 are both
  // listed; for the other types it must be in Choose. With both steps, perfume 4 against Choose
  // [1, 2, 3] is refused.
  if (!offered || std::find(l.Choose.begin(), l.Choose.end(), l.ClientPerfume) != l.Choose.end()) {
    return "";
  }
  return "perfume " + Text(l.ClientPerfume) + " is not among the choices Choose " + Text(l.Choose);
}

// Accepts [-1], with at most one more entry, or a pair such as [3, 60]: material 3 must exist and
// 60 lie in 1..100. [3] alone is refused. The empty list is handled first because the next test
// reads item 0.
std::string UnlockShape(const Level& l, int, const Ctx& c) {
  if (l.Unlock.empty()) return "expected [-1] or [raw material id, percent], got []";
  if (l.Unlock[0] == -1) return NoMoreThan(l.Unlock.size(), 2, "entries");
  if (l.Unlock.size() != 2) {
    return "expected [raw material id, percent], got " + Text(l.Unlock);
  }
  // Relies on Item returning an empty string for an empty problem; otherwise a valid id would be
  // reported here.
  if (auto p = Item(0, Exists(l.Unlock[0], c.t.rawMaterials.array.size(), "raw material",
                              Files::RawMaterial));
      !p.empty()) {
    return p;
  }
  return l.Unlock[1] >= 1 && l.Unlock[1] <= 100
             ? ""
             : "item 1: progress " + Text(l.Unlock[1]) + " % is outside 1..100";
}

// The end screen fills the bar from the previous level's percent when it names the same material.
std::string UnlockRises(const Level& l, int index, const Ctx& c) {
  if (index == 0 || l.Unlock.size() != 2) return "";
  const Level& prev = c.t.levels.array[index - 1];
  // Equal percentages pass; 60 followed by 40 for the same material does not. Only the level
  // directly before is compared, so a different material in between ends the comparison. Its row
  // is index - 1 and its number is index.
  if (prev.Unlock.size() != 2 || prev.Unlock[0] != l.Unlock[0] || prev.Unlock[1] <= l.Unlock[1]) {
    return "";
  }
  return "item 1: progress " + Text(l.Unlock[1]) + " % is below the " + Text(prev.Unlock[1]) +
         " % that level " + Text(index) + " (row " + Text(index - 1) +
         ") reaches for the same material";
}

std::string UnlockPerfumeShown(const Level& l, int, const Ctx& c) {
  if (l.UnlockPerfume == -1) return "";
  // UnlockPerfume can serve as an index because the list tests it with ExistsOrNone just before.
  // Perfume rows hold no more than kRecipeIcons materials, so this lower bound makes the count
  // exact.
  const size_t n = c.t.perfumes.array[l.UnlockPerfume].Materials.size();
  if (n >= static_cast<size_t>(Limits::kRecipeIcons)) return "";
  return "perfume " + Text(l.UnlockPerfume) + " has " + std::to_string(n) +
         " materials; the unlock panel shows " + Text(Limits::kRecipeIcons);
}

// Palette marks and bottles belong to a level with a Palette step, and only to one.
std::string PaletteOnly(bool set, const Level& l, const char* what) {
  const bool palette = Lists(l, GameState::Palette);
  if (palette && !set) return std::string("the Palette step needs ") + what;
  if (!palette && set)
    return std::string(what) + " are set out only in a level with a Palette step";
  return "";
}

std::string PercentsInRange(const Level& l, int, const Ctx&) {
  for (size_t i = 0; i < l.Percents.size(); ++i) {
    const float p = l.Percents[i];
    // Written as a negated range so that NaN fails too: its comparisons here are false, and a test
    // for p below 0 or at the maximum and above would let it through.
    if (!(p >= 0.0f && p < Limits::kMaxPercent)) {
      return Item(i, Text(p) + " is outside [0, " + Text(Limits::kMaxPercent) + ")");
    }
    if (i > 0 && p <= l.Percents[i - 1]) {
      return Item(i, Text(p) + " does not rise above " + Text(l.Percents[i - 1]) +
                         "; marks are dosed from the bottom of the scale up");
    }
  }
  return "";
}

std::string MarksHaveBottles(const Level& l, int, const Ctx& c) {
  // Indexes the fragrance table with f, so it must stay behind the EachExists rule for Fragrances.
  // A bottle that matches no mark is not reported, and a level without marks passes.
  for (size_t i = 0; i < l.RawMaterials.size(); ++i) {
    const bool bottled = std::any_of(l.Fragrances.begin(), l.Fragrances.end(), [&](int f) {
      return c.t.fragrances.array[f].RawMatieralID == l.RawMaterials[i];
    });
    if (!bottled) {
      return Item(i, "raw material " + Text(l.RawMaterials[i]) +
                         " has no bottle among this level's Fragrances " + Text(l.Fragrances));
    }
  }
  return "";
}

// The buttons of a step are filled from the list whenever the step is played.
std::string FillsButtons(const std::vector<int>& ids, bool played, const char* what) {
  if (played) return Count(ids.size(), Limits::kBottleButtons, what);
  return NoMoreThan(ids.size(), Limits::kBottleButtons, what);
}

using L = const Level&;
using C = const Ctx&;
const RowRule<Level> kLevelRules[] = {
    {"ClientId",
     [](L l, int, C c) {
       return Exists(l.ClientId, c.t.peoples.array.size(), "customer", Files::People);
     }},
    {"ShowImg", ShowImgIsAPicture},
    {"ClientPerfume",
     [](L l, int, C c) {
       return Exists(l.ClientPerfume, c.t.perfumes.array.size(), "perfume", Files::Perfume);
     }},
    {"ClientWords", [](L l, int, C c) { return Translated(l.ClientWords, c); }},
    {"Choose",
     [](L l, int, C) {
       return Count(l.Choose.size(), Limits::kChoiceButtons,
                    "perfumes, one per choice button and tray place");
     }},
    {"Choose",
     [](L l, int, C c) {
       return EachExists(l.Choose, c.t.perfumes.array.size(), "perfume", Files::Perfume);
     }},
    {"Choose", [](L l, int, C) { return Distinct(l.Choose, "perfume"); }},
    {"Counter", [](L l, int, C) { return NotEmpty(l.Counter); }},
    {"Type",
     [](L l, int, C) {
       return OneOf(l.Type, 0, 2, "0 (ordinary), 1 (perfume fixed) or 2 (special order)");
     }},
    {"ClientPerfume", ClientPerfumeOffered},
    {"Reward", [](L l, int, C) { return Coins(l.Reward); }},
    {"Unlock", UnlockShape},
    {"Unlock", UnlockRises},
    {"stepStates", StepsListable},
    {"stepStates", StepsAscending},
    {"stepStates", StepsWalkable},
    {"stepState", StepStateListed},
    {"stepState", StepStateNew},
    {"UnlockPerfume",
     [](L l, int, C c) {
       return ExistsOrNone(l.UnlockPerfume, c.t.perfumes.array.size(), "perfume", Files::Perfume);
     }},
    {"UnlockPerfume", UnlockPerfumeShown},
    {"RawMaterials",
     [](L l, int, C c) {
       return EachExists(l.RawMaterials, c.t.rawMaterials.array.size(), "raw material",
                         Files::RawMaterial);
     }},
    {"RawMaterials",
     [](L l, int, C) { return PaletteOnly(!l.RawMaterials.empty(), l, "palette marks"); }},
    {"Percents",
     [](L l, int, C) {
       // The two lists run in parallel by position, so a level without marks must have no
       // percentages.
       return Count(l.Percents.size(), l.RawMaterials.size(),
                    "values, one per entry of RawMaterials");
     }},
    {"Percents", PercentsInRange},
    {"Fragrances",
     [](L l, int, C) {
       return NoMoreThan(l.Fragrances.size(), Limits::kFragranceSlots, "bottles, one per slot");
     }},
    {"Fragrances",
     [](L l, int, C c) {
       return EachExists(l.Fragrances, c.t.fragrances.array.size(), "fragrance", Files::Fragrance);
     }},
    {"Fragrances",
     [](L l, int, C) { return PaletteOnly(!l.Fragrances.empty(), l, "fragrance bottles"); }},
    {"RawMaterials", MarksHaveBottles},
    {"Bodys",
     [](L l, int, C) {
       // Bottle1 can also be reached through Liquid without a Palette step; then Bodys may hold
       // fewer entries or none.
       return FillsButtons(l.Bodys, Lists(l, GameState::Palette),
                           "bottle bodies, one per bottle button");
     }},
    {"Bodys", [](L l, int,
                 C c) { return EachExists(l.Bodys, c.t.bodys.array.size(), "body", Files::Body); }},
    {"Caps",
     [](L l, int, C) {
       // A level that passed StepsWalkable lists Canning, so here Caps is held to the full count.
       return FillsButtons(l.Caps, Lists(l, GameState::Canning), "caps, one per bottle button");
     }},
    {"Caps",
     [](L l, int, C c) { return EachExists(l.Caps, c.t.caps.array.size(), "cap", Files::Cap); }},
};

}  // namespace

// The array lives as long as the program, so the returned span stays valid for callers.
std::span<const RowRule<Level>> LevelRules() { return kLevelRules; }

}  // namespace config_rules
