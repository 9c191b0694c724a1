#pragma once

// The OpenGL entry points the renderer draws with: libepoxy on the desktop (OpenGL 3.3 core or
// OpenGL ES 3.0, whichever the context is), WebGL 2 in the browser (OpenGL ES 3.0).
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>

#include <cstdio>

// Desktop-only names, used only on branches a context that is not ES never takes.
#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
#ifndef GL_MULTISAMPLE
#define GL_MULTISAMPLE 0x809D
#endif

namespace plat::gl {
inline bool IsDesktopGl() { return false; }
// 30 for "OpenGL ES 3.0 (WebGL 2.0 ...)".
inline int Version() {
  const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  if (!text || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
  return major * 10 + minor;
}
}  // namespace plat::gl
#else
#include <epoxy/gl.h>

namespace plat::gl {
inline bool IsDesktopGl() { return epoxy_is_desktop_gl(); }
inline int Version() { return epoxy_gl_version(); }
}  // namespace plat::gl
#endif
