#pragma once

namespace plat {

// Keeps ALSA's own error lines ("ALSA lib ...: cannot find card '0'" and the like) off the
// terminal: SDL opens ALSA with its default handler, which writes every one to stderr. The
// reason a device could not be opened still reaches our log through SDL's error. Call before
// SDL's audio starts; it does nothing where ALSA is not installed.
void QuietAlsaErrors();

}  // namespace plat
