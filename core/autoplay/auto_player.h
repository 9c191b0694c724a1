#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/autoplay/auto_hand.h"
#include "core/autoplay/autoplay_skill.h"
#include "core/autoplay/level_report.h"
#include "core/autoplay/screen_view.h"
#include "data/game_state.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/scene/ref.h"

namespace plat {
class Engine;
class GameObject;
class Transform;
}  // namespace plat
class GameControl;
class UIBase;

// The built-in player: plays whole levels from wherever the save stands, only through the
// pointer, as a person would. It looks at the screen (UI rectangles, scene objects seen
// through the main camera, which step the level screen shows) and moves its finger; it never
// sends a tool's message, calls a step's operation or writes the save. One JSON line per level
// goes to `out`; a step that does not end within `stepLimitSeconds` of game time ends the run
// with a line naming it and exit status 4.
class AutoPlayer {
 public:
  struct Options {
    int levels = 1;
    AutoplaySkill skill = AutoplaySkill::Perfect;
    uint64_t seed = 1;
    float stepLimitSeconds = 120.0f;
    bool drawHand = false;
    // Where to write a picture of each step while the finger acts in it; empty: none.
    std::filesystem::path shots;
    std::function<void(const std::filesystem::path&)> screenshot;
  };

  static constexpr int kStuckStatus = 4;
  // A held gesture is pictured this long into the hold.
  static constexpr double kShotAfter = 0.8;

  AutoPlayer(plat::Engine& engine, Options options, std::FILE* out);
  ~AutoPlayer();
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  // Looks and moves the finger before the next frame; false once every level is played or a
  // step is stuck.
  bool Step();
  int exitStatus() const { return stuck_ ? kStuckStatus : 0; }
  int levelsPlayed() const { return played_; }

 private:
  // The whole run and the screens.
  plat::Routine Run();
  plat::Routine PlayMainScreen();
  plat::Routine PlayLevelScreen();
  plat::Routine PlayEndScreen();
  // Between customers, one routine per screen: the chests while keys last, the store's
  // upgrades the coins afford, and the skins won since the last visit.
  plat::Routine PlayChestScreen();
  plat::Routine VisitStore();
  plat::Routine VisitSkins();
  // The balance the coin counter shows.
  int CoinsShown() const;
  plat::Routine WatchAd();

  // The level's steps; each returns once the level screen has moved past it.
  plat::Routine PlayTalk();
  plat::Routine PlayPalette();
  plat::Routine PourUntilMark(plat::Ref<plat::GameObject> bottle, plat::Ref<plat::GameObject> mark,
                              bool last);
  // Holds a fragrance bottle over the bowl until the mark starts to blink, or, without a mark,
  // for `seconds` of pouring; a bottle that runs dry is put back and picked up again.
  plat::Routine HoldBottle(plat::Ref<plat::GameObject> bottle, plat::Ref<plat::GameObject> mark,
                           float seconds);
  plat::Routine PlayChoose();
  plat::Routine PlayBroken();
  plat::Routine PlayGrind();
  plat::Routine PlayLiquid();
  plat::Routine PlayBottle1();
  plat::Routine PlayBottle2();
  plat::Routine PlayQte();
  plat::Routine WaitStepEnd(GameState step);
  // Remembers the perfume the recipe card shows, when it shows.
  void ReadRecipeCard();
  plat::Routine TapNextUntilStepEnds(GameState step);

  // Gestures.
  plat::Routine Glide(plat::Vec2 to, float seconds);
  plat::Routine Tap(plat::Vec2 at);
  // Waits until the UI element can be tapped and holds still, then taps it; false in `done`
  // when the screen moved on first, or the element could not be tapped for `patience` seconds.
  plat::Routine TapUi(plat::Ref<plat::GameObject> target, bool* done = nullptr,
                      double patience = std::numeric_limits<double>::infinity());
  plat::Routine TapScene(plat::Ref<plat::GameObject> target, bool* done = nullptr);
  plat::Routine Think();
  plat::Routine WaitCameraStill();

  // What the screen shows.
  std::string TopScreen() const;
  bool ScreenOnTop(const std::string& name) const;
  UIBase* Screen(const std::string& name) const;
  GameState LevelStep() const;
  bool AdOnScreen() const;
  // The middle of the mortar's bowl on screen.
  std::optional<plat::Vec2> BowlOnScreen(GameControl* gc) const;
  std::string Phase() const;
  void Watch();

  // A picture of the step under way, once per level and step.
  void Shot();

  void BeginReport();
  void FinishReport();
  void Print(const std::string& line);
  // A line of the game's log (OLFACTRA_LOG=1) about what the player does.
  void Note(const std::string& what) const;

  plat::Engine& engine_;
  Options options_;
  std::FILE* out_;
  Habits habits_;
  ScreenView view_;
  AutoHand hand_;
  std::unique_ptr<plat::Scheduler> scheduler_;
  plat::RoutineHandle run_;

  // The watchdog: what the screen shows and since when.
  std::string phase_;
  double phaseSince_ = 0.0;
  bool stuck_ = false;
  bool finished_ = false;

  // The camera, to see when it has come to rest.
  plat::Vec3 cameraPos_{0.0f};
  plat::Vec3 cameraAngles_{0.0f};
  double cameraStillSince_ = 0.0;

  // The level under way.
  LevelReport report_;
  double levelStart_ = 0.0;
  std::string chosenPerfume_;  // the sprite of the perfume picked for the order
  std::vector<std::string> shotsTaken_;
  // The cheapest price the store asked last time (0: not seen yet), and the pictures of skins
  // won in chests and not yet worn.
  int cheapestUpgrade_ = 0;
  std::vector<std::string> wonSkins_;
  int played_ = 0;
};
