#pragma once

#include <string>

namespace plat::gl {

enum class ShaderKind { Lit, Shadow, ShadowBlur, Particle, Ui };

// Compiles and links one of the renderer's programs for the current context: GLSL 3.30 core
// on desktop, GLSL ES 3.00 on GLES. defines is inserted after the #version line, e.g.
// "#define SHADOWS\n". Returns 0 and the driver's log on failure.
unsigned int BuildProgram(ShaderKind kind, bool gles, const std::string& defines,
                          std::string& error);

// The shader text as compiled, with its #version prefix and defines.
std::string ShaderSource(ShaderKind kind, bool vertex, bool gles, const std::string& defines = "");

}  // namespace plat::gl
