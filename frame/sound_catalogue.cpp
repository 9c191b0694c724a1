#include "frame/sound_catalogue.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/sounds/sound_recipes.h"
#include "platform/audio/clip_meter.h"

namespace Frame {
namespace {

namespace r = recipes;
namespace synth = plat::synth;

// Loops up to this long (the grinding) must sound the moment they are asked for.
constexpr double kHeldLoopSeconds = 3.0;

// Nothing below this is worth a speaker's effort: it only takes level from what is heard.
constexpr double kLowestHz = 30.0;
// No clip peaks above this, so a few at once seldom reach full scale.
constexpr float kPeakCeiling = 0.85f;
// The music is mixed low: its loudest moment sits under the taps and rewards.
constexpr float kMusicPeak = 0.40f;

using G = SoundGroup;

std::span<const SoundRecipe> Table() {
  static const SoundRecipe table[] = {
      {"bg", 8.0, true, G::Bed, r::Ambience, 0},
      {"click_ui", 0.25, false, G::Tap, r::GlassClick, 0},
      {"idle", 8.0, true, G::Bed, r::Ambience, 1},
      {"money_flying", 0.8, false, G::Reward, r::Coins, 1},
      {"result", 1.8, false, G::Reward, r::Fanfare, 0},
      {"Star01", 1.0, false, G::Reward, r::Sparkle, 1},
      {"Star02", 1.0, false, G::Reward, r::Sparkle, 2},
      {"Star03", 1.3, false, G::Reward, r::Sparkle, 3},
      {"Music 01main", r::MusicSeconds(0), true, G::Music, r::Music, 0},
      {"Music 02game", r::MusicSeconds(1), true, G::Music, r::Music, 1},
      {"Bottling completed", 1.3, false, G::Reward, r::BottlingDone, 0},
      {"Coins", 0.9, false, G::Reward, r::Coins, 0},
      {"Dripping liquid", 0.3, false, G::Drip, r::Drip, 0},
      {"fall on the plate 01", 0.5, false, G::Impact, r::PlateFall, 0},
      {"fall on the plate 02", 0.5, false, G::Impact, r::PlateFall, 1},
      {"Grind", 2.4, true, G::Held, r::Grind, 0},
      {"Grunt_talk_fem_1B_1", 0.6, false, G::Voice, r::Grunt, 0},
      {"Grunt_talk_fem_1B_2", 0.6, false, G::Voice, r::Grunt, 1},
      {"hammer_dodo01", 0.35, false, G::Impact, r::WoodKnock, 0},
      {"hammer_dodo02", 0.35, false, G::Impact, r::WoodKnock, 1},
      {"hammer_dodo03", 0.35, false, G::Impact, r::WoodKnock, 2},
      {"hammer_knock01", 0.45, false, G::Impact, r::WoodKnock, 3},
      {"hammer_knock02", 0.40, false, G::Impact, r::WoodKnock, 4},
      {"Negative", 0.7, false, G::Voice, r::Negative, 0},
      {"Pour", 5.0, false, G::Held, r::Pour, 0},
      {"quick transitions (1)", 0.45, false, G::Transition, r::Whoosh, 0},
      {"quick transitions (2)", 0.45, false, G::Transition, r::Whoosh, 1},
      {"Select_Click", 0.12, false, G::Tap, r::SelectClick, 0},
      {"Spary perfume01", 0.40, false, G::Spray, r::Spray, 0},
      {"Spary perfume02", 0.55, false, G::Spray, r::Spray, 1},
      {"Spary perfume03", 0.75, false, G::Spray, r::Spray, 2},
      {"Turn to", 0.7, false, G::Transition, r::Whoosh, 2},
      {"bling", 1.0, false, G::Reward, r::Sparkle, 0},
  };
  return table;
}

}  // namespace

std::span<const SoundRecipe> SoundCatalogue::Recipes() { return Table(); }

double SoundCatalogue::Loudness(SoundGroup group) {
  // Set by ear for balance: rewards and sprays stand out, taps sit just over the music's
  // loudest moments, the tools' sounds in between, the beds far back.
  switch (group) {
    case G::Reward:
      return -11.0;
    case G::Spray:
      return -13.0;
    case G::Voice:
      return -15.0;
    case G::Tap:
      return -15.0;
    case G::Transition:
      return -16.0;
    case G::Held:
      return -16.5;
    case G::Impact:
      return -17.0;
    case G::Drip:
      return -18.5;
    case G::Bed:
      return -20.0;
    case G::Music:
      break;
  }
  return -16.0;
}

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
  // The music's notes hold nothing so low, and its streams must give these same samples.
  if (recipe.group == G::Music) return buffer.ToPcm(kMusicPeak);
  buffer.HighPass(kLowestHz);
  // A loop is shaped by its recipe to join itself; a one-shot gets guard fades against clicks.
  if (!recipe.loop) buffer.FadeEdges(0.0005, 0.015);
  // Loudness, not peak, decides how loud a clip is heard; the ceiling keeps it unclipped.
  const plat::LoudnessMeter meter(buffer.LeftSamples(), buffer.RightSamples(),
                                  static_cast<int>(synth::kRate), recipe.loop);
  const double measured = meter.MaxMomentary();
  const float peak = buffer.Peak();
  if (peak <= 0.0f) return buffer.ToPcmScaled(0.0f);
  const double gain = std::pow(10.0, (Loudness(recipe.group) - measured) / 20.0);
  return buffer.ToPcmScaled(std::min(static_cast<float>(gain), kPeakCeiling / peak));
}

bool SoundCatalogue::Streams(const SoundRecipe& recipe) { return recipe.render == r::Music; }

std::unique_ptr<synth::MusicScore> SoundCatalogue::Score(const SoundRecipe& recipe) {
  if (!Streams(recipe)) return nullptr;
  return std::make_unique<synth::MusicScore>(FrameCount(recipe), synth::SeedFromName(recipe.name),
                                             r::MusicBpm(recipe.variant), r::PlayMusic,
                                             recipe.variant, r::kMusicRoom, kMusicPeak);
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
