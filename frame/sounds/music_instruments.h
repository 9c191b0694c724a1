#pragma once

#include "platform/audio/loop_sequencer.h"

// The voices of the game's music, each playing one note into a buffer.
namespace Frame::instruments {

using plat::synth::NoteEvent;
using plat::synth::Rng;
using plat::synth::StereoBuffer;

// A mellow electric piano (two-operator FM whose brightness fades as the note rings).
void SoftKeys(StereoBuffer& out, Rng& rng, const NoteEvent& note);
// Struck bars, damped shortly after the note's held length.
void Vibes(StereoBuffer& out, Rng& rng, const NoteEvent& note);
// A soft harp-like pluck for arpeggios.
void Pluck(StereoBuffer& out, Rng& rng, const NoteEvent& note);
// A breathy sustained lead with a gentle, late vibrato.
void Flute(StereoBuffer& out, Rng& rng, const NoteEvent& note);
// A round bass: a sine with a touch of its octave.
void Bass(StereoBuffer& out, Rng& rng, const NoteEvent& note);
// Soft percussion; the pitch is ignored.
void Kick(StereoBuffer& out, Rng& rng, const NoteEvent& note);
void Shaker(StereoBuffer& out, Rng& rng, const NoteEvent& note);
void Rim(StereoBuffer& out, Rng& rng, const NoteEvent& note);

}  // namespace Frame::instruments
