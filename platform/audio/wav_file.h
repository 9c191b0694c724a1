#pragma once

#include <filesystem>

#include "platform/audio/audio_clip.h"

namespace plat {

// Writes the clip as a 16-bit PCM WAV file, to listen to or measure; false on any I/O error.
bool WriteWav(const std::filesystem::path& path, const AudioClip& clip);

}  // namespace plat
