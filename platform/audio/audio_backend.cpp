/*
 * Chooses between the SDL mixer device and silence; when the device cannot be opened, the reason
 * it gives goes into the warning and silence takes over.
 */
#include "platform/audio/audio_backend.h"

#include <string>

#include "platform/audio/null_audio.h"
#include "platform/audio/sdl_mixer_audio.h"
#include "platform/core/log.h"

namespace plat {

std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless) {
  if (headless) return std::make_unique<NullAudio>();
  std::string why;
  if (auto sdl = SdlMixerAudio::Open(&why)) return sdl;
  Log::Warning("No sound device (" + why + "); the game plays silently.");
  return std::make_unique<NullAudio>();
}

}  // namespace plat
