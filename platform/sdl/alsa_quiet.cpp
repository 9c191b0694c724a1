#include "platform/sdl/alsa_quiet.h"

#include <dlfcn.h>

namespace plat {

namespace {

using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaErrors() {
  static bool done = false;
  if (done) return;
  done = true;
  // The same library SDL loads later (it is loaded once per process); the handle is kept so
  // it is never unloaded, which would bring the default handler back.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set) set(IgnoreAlsaError);
}

}  // namespace plat
