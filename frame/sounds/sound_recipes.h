#pragma once

#include "platform/audio/stereo_buffer.h"

namespace plat::synth {
class LoopSequencer;
}

// One short recipe per family of the game's sounds; `variant` picks a member of the family.
namespace Frame::recipes {

using plat::synth::LoopSequencer;
using plat::synth::Rng;
using plat::synth::RoomSettings;
using plat::synth::StereoBuffer;

// Wooden knocks of the hammer: 0..2 the strikes, 3 a double knock, 4 a heavy knock.
void WoodKnock(StereoBuffer& out, Rng& rng, int variant);
// Something landing on a ceramic plate: a soft thud and a clink; variants differ in size.
void PlateFall(StereoBuffer& out, Rng& rng, int variant);
// The soft "tock" of a pick or a button.
void SelectClick(StereoBuffer& out, Rng& rng, int variant);

// A small glassy clink for interface taps.
void GlassClick(StereoBuffer& out, Rng& rng, int variant);
// A handful of coins: 0 coins landing, 1 coins flying up with a whoosh.
void Coins(StereoBuffer& out, Rng& rng, int variant);
// Bright bell sparkles: 0 "bling", 1..3 the first to third star.
void Sparkle(StereoBuffer& out, Rng& rng, int variant);
// A short cheerful arpeggio for the result.
void Fanfare(StereoBuffer& out, Rng& rng, int variant);
// A cork pop, a clink and two rising notes.
void BottlingDone(StereoBuffer& out, Rng& rng, int variant);

// One drop falling into liquid.
void Drip(StereoBuffer& out, Rng& rng, int variant);
// A stream of liquid with gurgling bubbles.
void Pour(StereoBuffer& out, Rng& rng, int variant);

// The hiss of a perfume atomiser; variants differ in length and brightness.
void Spray(StereoBuffer& out, Rng& rng, int variant);
// Air moving: 0 a rising whoosh, 1 a falling whoosh, 2 a slow turn.
void Whoosh(StereoBuffer& out, Rng& rng, int variant);
// Stone grit under a pestle, four strokes that loop.
void Grind(StereoBuffer& out, Rng& rng, int variant);
// Looping backgrounds: 0 a warm pad, 1 the shop's room tone with distant chimes.
void Ambience(StereoBuffer& out, Rng& rng, int variant);

// A soft murmur from formant-filtered pulses: 0 a questioning "hm-hm?", 1 a content "uh-huh".
void Grunt(StereoBuffer& out, Rng& rng, int variant);
// A low, closed-mouth "hmm" for a mistake.
void Negative(StereoBuffer& out, Rng& rng, int variant);

// Minute-long music loops in a major key: 0 the main theme, 1 the level theme. Music is
// PlayMusic at MusicBpm into the buffer, then kMusicRoom over the whole loop.
void Music(StereoBuffer& out, Rng& rng, int variant);
// Plays every note of a music loop into the sequencer (which runs on the rng given too).
void PlayMusic(LoopSequencer& seq, Rng& rng, int variant);
double MusicBpm(int variant);
extern const RoomSettings kMusicRoom;
// The exact length of a music loop: a whole number of bars at its tempo.
double MusicSeconds(int variant);

}  // namespace Frame::recipes
