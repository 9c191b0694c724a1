#pragma once

#include <functional>
#include <random>
#include <vector>

#include "data/config/config_records.h"

// The draw of one chest visit: the featured prize behind chest 0 and the eight ordinary ones.
// Prizes are rows of the chest table. Every draw ends: a table that cannot give what a draw
// asks for gives a coin prize instead.
class ChestDraw {
 public:
  // A whole number from lo to hi, both included.
  using Roll = std::function<int(int lo, int hi)>;

  ChestDraw(const std::vector<Chest>& table, Roll roll) : table_(table), roll_(std::move(roll)) {}

  // The featured prize: among the coin prizes and the skins the player lacks, with a Weight2
  // above 0, by Weight2 with 1 <= r < sum; a coin prize when no candidate has any weight.
  Chest RandomBest(const std::vector<int>& ownedSkins) const;
  // An ordinary prize, by Weight with 1 <= r <= 100; a skin already among drawn is drawn
  // again, at most kRedraws times, and then gives a coin prize.
  Chest RandomChest(const std::vector<Chest>& drawn) const;
  // The featured prize, then eight ordinary ones.
  std::vector<Chest> Draw(const std::vector<int>& ownedSkins) const;
  // The index of the best prize: the first of the highest Rarity.
  static size_t CalBest(const std::vector<Chest>& prizes);

  static constexpr int kOrdinary = 8;
  static constexpr int kRedraws = 32;

 private:
  // The first coin prize of the table (the first row when it has none).
  Chest CoinPrize() const;
  const std::vector<Chest>& table_;
  Roll roll_;
};

// The run's random source of the chest draws; seeded from the run's seed when one was given.
std::mt19937& ChestRandom();
