#include "frame/sound_catalogue.h"

#include <cmath>
#include <string>

#include "frame/sounds/sound_recipes.h"

namespace Frame {
namespace {

namespace r = recipes;
namespace synth = plat::synth;

// Loops up to this long (the grinding) must sound the moment they are asked for.
constexpr double kHeldLoopSeconds = 3.0;

// Peaks are set by ear for balance: clicks sit low, impacts and rewards higher, music low.
std::span<const SoundRecipe> Table() {
  static const SoundRecipe table[] = {
      {"bg", 8.0, true, 0.30f, r::Ambience, 0},
      {"click_ui", 0.25, false, 0.45f, r::GlassClick, 0},
      {"idle", 8.0, true, 0.25f, r::Ambience, 1},
      {"money_flying", 0.8, false, 0.55f, r::Coins, 1},
      {"result", 1.8, false, 0.70f, r::Fanfare, 0},
      {"Star01", 1.0, false, 0.60f, r::Sparkle, 1},
      {"Star02", 1.0, false, 0.62f, r::Sparkle, 2},
      {"Star03", 1.3, false, 0.65f, r::Sparkle, 3},
      {"Music 01main", r::MusicSeconds(0), true, 0.40f, r::Music, 0},
      {"Music 02game", r::MusicSeconds(1), true, 0.40f, r::Music, 1},
      {"Bottling completed", 1.3, false, 0.65f, r::BottlingDone, 0},
      {"Coins", 0.9, false, 0.60f, r::Coins, 0},
      {"Dripping liquid", 0.3, false, 0.55f, r::Drip, 0},
      {"fall on the plate 01", 0.5, false, 0.65f, r::PlateFall, 0},
      {"fall on the plate 02", 0.5, false, 0.65f, r::PlateFall, 1},
      {"Grind", 2.4, true, 0.55f, r::Grind, 0},
      {"Grunt_talk_fem_1B_1", 0.6, false, 0.40f, r::Grunt, 0},
      {"Grunt_talk_fem_1B_2", 0.6, false, 0.40f, r::Grunt, 1},
      {"hammer_dodo01", 0.35, false, 0.80f, r::WoodKnock, 0},
      {"hammer_dodo02", 0.35, false, 0.80f, r::WoodKnock, 1},
      {"hammer_dodo03", 0.35, false, 0.80f, r::WoodKnock, 2},
      {"hammer_knock01", 0.45, false, 0.80f, r::WoodKnock, 3},
      {"hammer_knock02", 0.40, false, 0.85f, r::WoodKnock, 4},
      {"Negative", 0.7, false, 0.35f, r::Negative, 0},
      {"Pour", 5.0, false, 0.45f, r::Pour, 0},
      {"quick transitions (1)", 0.45, false, 0.45f, r::Whoosh, 0},
      {"quick transitions (2)", 0.45, false, 0.45f, r::Whoosh, 1},
      {"Select_Click", 0.12, false, 0.50f, r::SelectClick, 0},
      {"Spary perfume01", 0.40, false, 0.40f, r::Spray, 0},
      {"Spary perfume02", 0.55, false, 0.40f, r::Spray, 1},
      {"Spary perfume03", 0.75, false, 0.40f, r::Spray, 2},
      {"Turn to", 0.7, false, 0.45f, r::Whoosh, 2},
      {"bling", 1.0, false, 0.60f, r::Sparkle, 0},
  };
  return table;
}

}  // namespace

std::span<const SoundRecipe> SoundCatalogue::Recipes() { return Table(); }

const SoundRecipe* SoundCatalogue::Find(std::string_view name) {
  for (const SoundRecipe& recipe : Table())
    if (recipe.name == name) return &recipe;
  return nullptr;
}

size_t SoundCatalogue::FrameCount(const SoundRecipe& recipe) {
  return static_cast<size_t>(std::lround(recipe.seconds * synth::kRate));
}

std::vector<int16_t> SoundCatalogue::Render(const SoundRecipe& recipe) {
  synth::StereoBuffer buffer(FrameCount(recipe), recipe.loop);
  synth::Rng rng(synth::SeedFromName(recipe.name));
  recipe.render(buffer, rng, recipe.variant);
  // A loop is shaped by its recipe to join itself; a one-shot gets guard fades against clicks.
  if (!recipe.loop) buffer.FadeEdges(0.0005, 0.015);
  return buffer.ToPcm(recipe.peak);
}

bool SoundCatalogue::Streams(const SoundRecipe& recipe) { return recipe.render == r::Music; }

std::unique_ptr<synth::MusicScore> SoundCatalogue::Score(const SoundRecipe& recipe) {
  if (!Streams(recipe)) return nullptr;
  return std::make_unique<synth::MusicScore>(FrameCount(recipe), synth::SeedFromName(recipe.name),
                                             r::MusicBpm(recipe.variant), r::PlayMusic,
                                             recipe.variant, r::kMusicRoom, recipe.peak);
}

std::unique_ptr<plat::SoundLibrary> SoundCatalogue::MakeLibrary() {
  auto library = std::make_unique<plat::SoundLibrary>();
  for (const SoundRecipe& recipe : Recipes()) {
    const SoundRecipe* entry = &recipe;
    auto clip = std::make_unique<plat::AudioClip>(std::string(recipe.name), FrameCount(recipe),
                                                  [entry] { return Render(*entry); });
    if (Streams(recipe)) {
      // A minute of music is kept as its notes; every stream of it shares them.
      auto score = std::make_shared<std::unique_ptr<synth::MusicScore>>();
      clip->StreamWith([entry, score] { *score = Score(*entry); },
                       [score] { return (*score)->Open(); });
    }
    // The music's notes are made ahead so it starts at once; a long held bed when first played.
    const bool ahead = Streams(recipe) || !recipe.loop || recipe.seconds <= kHeldLoopSeconds;
    library->Add(std::move(clip), ahead);
  }
  return library;
}

}  // namespace Frame
