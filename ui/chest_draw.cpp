/*
 * Draws chest prizes by weight: weights are summed in table order and the first entry whose
 * running sum reaches the roll wins. RandomBest goes by Weight2 and leaves out owned skins;
 * RandomChest goes by Weight and redraws skins already in the batch. Draw joins the two, and
 * CoinPrize is their fallback.
 */
#include "ui/chest_draw.h"

#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

bool Owned(const std::vector<int>& skins, int id) {
  return std::find(skins.begin(), skins.end(), id) != skins.end();
}

struct ChestRng {
  ChestRng() {
    // A non-zero engine seed repeats the same draws in each run; 0 takes a random one.
    const uint64_t seed = plat::Engine::Current().options().seed;
    // Its own stream: the chests do not shift the customers' draws of the same seed.
    rng.seed(seed != 0 ? static_cast<uint32_t>(seed * 2654435761u + 17u) : std::random_device{}());
  }
  std::mt19937 rng;
};

}  // namespace

std::mt19937& ChestRandom() { return plat::Engine::Current().Service<ChestRng>().rng; }

Chest ChestDraw::CoinPrize() const {
  for (const Chest& c : table_) {
    if (c.Type == -1) return c;
  }
  return table_.empty() ? Chest{} : table_.front();
}

Chest ChestDraw::RandomBest(const std::vector<int>& ownedSkins) const {
  std::vector<const Chest*> candidates;
  int sum = 0;
  for (const Chest& c : table_) {
    if (c.Weight2 <= 0 || (c.Type != -1 && Owned(ownedSkins, c.Type))) continue;
    candidates.push_back(&c);
    sum += c.Weight2;
  }
  if (sum <= 0) {
    plat::Log::Error("宝箱：没有可抽的最佳奖励，改为金币");
    return CoinPrize();
  }
  // The sum itself is left out of the range; with a sum of 1 the draw is 1.
  const int r = roll_(1, std::max(1, sum - 1));
  // Weights 5, 3 and 2 sum to 10, so r is 1 to 9: up to 5 picks the first, 6 to 8 the second, 9
  // the third.
  int running = 0;
  for (const Chest* c : candidates) {
    running += c->Weight2;
    if (running >= r) return *c;
  }
  return *candidates.back();
}

Chest ChestDraw::RandomChest(const std::vector<Chest>& drawn) const {
  if (table_.empty()) return Chest{};
  for (int attempt = 0; attempt <= kRedraws; ++attempt) {
    const int r = roll_(1, 100);
    int running = 0;
    const Chest* hit = nullptr;
    for (const Chest& c : table_) {
      running += c.Weight;
      if (running >= r) {
        hit = &c;
        break;
      }
    }
    // Reached when the weights total less than the roll, for example 90 against 95.
    if (!hit) {
      plat::Log::Error("随机有误！随机值：" + std::to_string(r) + " 总权重值：" +
                       std::to_string(running));
      return table_.front();
    }
    // Coins may repeat, skins may not; skins the player owns are not considered here.
    const bool again =
        hit->Type != -1 && std::any_of(drawn.begin(), drawn.end(),
                                       [&](const Chest& d) { return d.Type == hit->Type; });
    if (!again) return *hit;
  }
  // Only skins already drawn keep coming up: a coin prize ends the draw.
  return CoinPrize();
}

std::vector<Chest> ChestDraw::Draw(const std::vector<int>& ownedSkins) const {
  std::vector<Chest> prizes;
  prizes.reserve(kOrdinary + 1);
  prizes.push_back(RandomBest(ownedSkins));
  for (int i = 0; i < kOrdinary; ++i) {
    prizes.push_back(RandomChest(prizes));
    plat::Log::Info("宝箱：" + std::to_string(prizes.back().Id));
  }
  return prizes;
}

size_t ChestDraw::CalBest(const std::vector<Chest>& prizes) {
  size_t best = 0;
  for (size_t i = 1; i < prizes.size(); ++i) {
    // Strictly greater, so the earliest of equals wins. An empty list also gives 0, so callers
    // must check for that first.
    if (prizes[i].Rarity > prizes[best].Rarity) best = i;
  }
  return best;
}
