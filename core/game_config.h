#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/game_state.h"
#include "platform/core/math.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

namespace plat {
class FieldReader;
}

enum class LanguageVersion { English = 0, Double = 1 };

// Where the celebration effect plays for a step.
struct CelebrateDate {
  GameState gameState = GameState::None;
  plat::Ref<plat::Transform> point;
};

// A timed hint for a step.
struct TipDate {
  GameState gameState = GameState::None;
  std::string Tiptext;
  float time = 0.0f;
  plat::Vec2 offset{0.0f};
};

// How a liquid looks; kept with the scene for the liquid renderer.
struct LiquidLook {
  float amount = 0.0f;
  float density = 1.0f;
  plat::Color color{1.0f};
  float murkiness = 0.0f;
  plat::Color murkColor{1.0f};
  float scale = 1.0f;
  float viscosity = 1.0f;
  float adjustmentSpeed = 1.0f;
  float bubbleOpacity = 0.0f;
};

// Tunables of the game; the scene's stored values replace these defaults.
struct GameConfig {
  LanguageVersion language = LanguageVersion::English;
  int MaxLevel = 20;
  float LiquidH = 0.6f;
  float LiquidTimeFactor = 0.008f;
  float DroptimeInterval = 0.8f;
  float LiquidHIncrease = 0.1f;
  std::array<float, 2> LiquidHBest{0.4f, 0.5f};
  std::array<float, 3> LiquidHOver{0.5f, 0.8f, 1.0f};
  std::array<float, 3> WterDropColliderH{-1.36f, -0.62f, -0.15f};
  std::vector<CelebrateDate> Celebrates;
  std::vector<TipDate> Tips;
  float TValue = 10.0f;
  LiquidLook initialColor;
  LiquidLook LiquidArg;

  // Reads the scene's values; "point" entries are paths resolved in the template.
  void Deserialize(plat::FieldReader& fields);
};
