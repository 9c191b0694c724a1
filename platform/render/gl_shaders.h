#pragma once

#include <string>

namespace plat::gl {

enum class ShaderKind { Lit, Shadow, Particle, Ui };

// Compiles and links one of the renderer's programs for the current context: GLSL 3.30 core
// on desktop, GLSL ES 3.00 on GLES. Returns 0 and the driver's log on failure.
unsigned int BuildProgram(ShaderKind kind, bool gles, std::string& error);

// The shader text as compiled, with its #version prefix; for tests and diagnostics.
std::string ShaderSource(ShaderKind kind, bool vertex, bool gles);

}  // namespace plat::gl
