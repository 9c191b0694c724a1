#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/ref.h"

namespace plat {
class Animator;
class Camera;
class GameObject;
class RectTransform;
class Transform;
}  // namespace plat

namespace Frame {

// The UI anchors of the scene that InitScene prepares; the start-up object copies them into
// GameManager (canvas, commonParents, flyParent, uiParents, uiCamera).
struct SceneAnchors {
  plat::Ref<plat::RectTransform> canvas;
  plat::Ref<plat::Transform> commonParents;
  plat::Ref<plat::Transform> flyParent;
  plat::Ref<plat::Transform> uiParents;
  plat::Ref<plat::Camera> uiCamera;
};

// System-level services, all static. Their run state (clock override, hooks, the random
// source) belongs to the current engine.
class GameSystem {
 public:
  using Clock = std::chrono::system_clock;

  // Hands the bus a message with only m_type set.
  static void SendMessage(const std::string& type);

  // The device language as a name: "ChineseSimplified", "ChineseTraditional", "Chinese",
  // "English", "Japanese", ... read from LANGUAGE, LC_ALL, LC_MESSAGES, LANG (first set).
  static std::string GetSystemLanguage();
  // Replaces the device language for this engine's run (tests); nullopt reads the OS again.
  static void SetSystemLanguageOverride(std::optional<std::string> language);
  // "zh_CN.UTF-8" -> "ChineseSimplified", "de_DE" -> "German", "" / "C" -> "English".
  static std::string LanguageFromLocale(std::string_view locale);

  // The player's language from the device language: 1 (Ch) for the three Chinese names, else
  // 2 (En); sends "ChangeLanguage". The save lives above this layer, so the caller stores the
  // value in Player.language (before the bus's next dispatch) and writes the save.
  static int AdaptLanguage();
  // Where frame components read the player's language (0 None, 1 Ch, 2 En): the game sets a
  // source at start; without one the device language decides as in AdaptLanguage.
  static void SetPlayerLanguageSource(std::function<int()> source);
  static int GetPlayerLanguage();

  // Finds or makes the UI anchors: the "Canvas" rectangle, a new "CommonParent", "FlyParent"
  // as the canvas's first child at the world origin, "UICamera"'s camera and "UIPanel".
  // Clearing the screen manager and storing the anchors in GameManager are the start-up
  // object's part, since both live above this layer.
  static SceneAnchors InitScene();

  // Clock readings of local time; each call reads the clock afresh.
  static int32_t GetYear();
  static int32_t GetMonth();
  static int32_t GetDay();
  static int32_t GetHour();
  static int32_t GetMinute();
  static int32_t GetSecond();
  // "2024/3/5/9/5/3": local year/month/day/hour/minute/second without leading zeros.
  static std::string GetData();
  // "2024-03-05 09:05:03": local time as yyyy-MM-dd HH:mm:ss.
  static std::string GetHttpData();
  // Whole minutes from leaveTime (either form above) to now, truncated toward zero; 0 with
  // an error logged when the text is not a date.
  static int32_t OutlineTime(const std::string& leaveTime);
  // Milliseconds since 1970-01-01 00:00 UTC.
  static int64_t MsTime();

  // Now, or the time set by SetNowOverride for this engine's run.
  static Clock::time_point Now();
  // Fixes "now" for this engine's run (tests, tools); nullopt follows the system clock again.
  static void SetNowOverride(std::optional<Clock::time_point> now);
  // Reads "2024-03-05 09:05:03", "2024/3/5/9/5/3" or a date alone ("2024/3/5") as local time.
  static std::optional<Clock::time_point> ParseDateTime(std::string_view text);

  // length draws in [min, max): with Repeat any values, else distinct non-zero ones (the
  // caller asks for no more than there are). Random seeds a fresh generator itself.
  static std::vector<int32_t> Random(int32_t length, int32_t min, int32_t max, bool Repeat);
  static std::vector<int32_t> Random1(std::mt19937& rm, int32_t length, int32_t min, int32_t max,
                                      bool Repeat);
  // Four bytes of the cryptographic source as one little-endian signed integer.
  static int32_t GetRandomSeed();
  // Four fresh bytes read as v: Next() is |v|; Next(max) is |v % max| (the remainder has the
  // sign of v), |v| for max 0 and 0 for max -1; Next(min, max) is min + Next(max - min).
  static int32_t Next();
  static int32_t Next(int32_t max);
  static int32_t Next(int32_t min, int32_t max);
  // Replaces the cryptographic source for this engine's run (tests); null restores the OS.
  static void SetRandomSourceOverride(std::function<void(std::span<uint8_t>)> source);

  // Shows the pooled UI `path` under parent: an existing child made from it is activated and
  // moved to the end (the last such child wins), others are hidden when closeOther is set;
  // without one a new object comes from the object pool. Null when there is no such template.
  static plat::GameObject* OpenUi(plat::Transform* parent, const std::string& path,
                                  bool closeOther);

  // Seconds of the controller's first clip named exactly name; 0 when none (or no animator).
  static float GetAnimatorLength(const plat::Animator* animator, std::string_view name);

  // Whether the pointer is over a UI button whose object's tag is not in ignoreTags.
  static bool IsClickUIBtn(const std::vector<std::string>& ignoreTags = {});
  // Whether the pointer is over a shown UI element that takes touches (a panel, a card, a
  // button): such a touch belongs to the screen and never reaches the 3D scene.
  static bool IsPointerOverUI();

  // The toast is a game screen piece: the game sets the hook at start and this forwards to it.
  static void SetPromptDialogHook(std::function<void(const std::string&)> hook);
  static void ShowPromptDialogBox(const std::string& content);

  // Destroys (at the end of the frame) the scene object of every child of trans.
  static void DestoryChildren(plat::Transform* trans);
};

}  // namespace Frame
