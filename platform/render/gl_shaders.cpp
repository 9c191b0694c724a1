/*
 * Holds the GLSL text for each kind of drawing and turns it into linked programs. BuildProgram
 * asks ShaderSource for each stage's text, made of a version prefix, the caller's defines and the
 * body for that kind, then compiles both stages and links them. Both stages get the same defines,
 * which keeps the outputs of one in step with the inputs of the other. Nothing is cached here:
 * each call builds a new program, and failures come back as 0 with a message.
 */
#include "platform/render/gl_shaders.h"

#include <vector>

#include "platform/render/gl_api.h"

namespace plat::gl {
namespace {

// The version line must come before everything else in a shader, so both prefixes start with it
// and the defines follow.
constexpr const char* kDesktopPrefix = "#version 330 core\n";
// GLSL ES gives fragment shaders no default precision for float or sampler2DShadow, so a
// declaration using them without these lines would not compile.
constexpr const char* kGlesPrefix =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";

// Lit variants are chosen by defines rather than by branching, since a software rasteriser
// runs every branch of a shader for every pixel: SHADOWS, SHINY (per-pixel highlight and rim;
// without it lighting is per vertex), GLASS, LIQUID, UNLIT, and VERTEX_LIT (the shiny look
// from cosines worked out per vertex, for small moving figures where pixels cost most).
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMat;
#ifdef VERTEX_LIT
uniform vec3 uToLight;
uniform vec3 uCameraPos;
uniform vec3 uAmbient;
uniform vec4 uBase;
uniform vec3 uEmission;
out vec3 vColor;
out vec3 vDots;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 n = normalize(uNormalMat * aNormal);
  vec3 view = normalize(uCameraPos - world.xyz);
  // The light, half-way and view cosines vary smoothly across a face of a rounded part, so
  // they are worked out here and only bent into highlight and rim per pixel.
  vDots = vec3(dot(n, uToLight), dot(n, normalize(uToLight + view)), dot(n, view));
  vColor = uBase.rgb * uAmbient * (0.8 + 0.2 * n.y) + uEmission;
  gl_Position = uViewProj * world;
}
#else
out vec3 vWorldPos;
out vec3 vNormal;
#ifndef UNLIT
uniform vec3 uToLight;
#endif
#ifdef SHINY
uniform vec3 uCameraPos;
out vec3 vView;
out vec3 vHalf;
#elif !defined(UNLIT)
uniform vec3 uAmbient;
out vec3 vAmbient;
out float vDiffuse;
#endif
#ifdef SHADOWS
uniform mat4 uWorldToShadow;
uniform float uNormalBias;
out vec3 vShadowPos;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 n = normalize(uNormalMat * aNormal);
  vWorldPos = world.xyz;
  vNormal = n;
#ifdef SHINY
  // View and half vectors per vertex: close enough across low-poly faces, and cheaper.
  vView = normalize(uCameraPos - world.xyz);
  vHalf = normalize(uToLight + vView);
#elif !defined(UNLIT)
  vAmbient = uAmbient * (0.8 + 0.2 * n.y);
  vDiffuse = max(dot(n, uToLight), 0.0);
#endif
#ifdef SHADOWS
  // Pushing the lookup along the normal keeps lit faces free of shadow acne.
  vShadowPos = (uWorldToShadow * vec4(world.xyz + n * uNormalBias, 1.0)).xyz;
#endif
  gl_Position = uViewProj * world;
}
#endif
)";

// GLASS reads n, fresnel and highlight, which exist only under SHINY, so the two must be defined
// together; LIQUID works with or without it. uLiquid holds bottom, surface and foam depth: with
// (0, 1, 0.1) a fragment at height 0.5 gets an even mix of the two colours, one at 0.95 is foam
// and one at 1.2 is discarded. The 1e-4 floor avoids dividing by zero when bottom and surface
// meet. The factor 1.4427 is 1 / ln 2: for sharpness 32 and cosine 0.9 the highlight is exp(-3.2),
// about 0.041, where pow gives 0.034.
constexpr const char* kLitFragment = R"(
layout(location = 0) out vec4 fragColor;
uniform vec4 uBase;
#ifdef VERTEX_LIT
in vec3 vColor;
in vec3 vDots;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uRim;
uniform vec2 uHighlight;
void main() {
  float lit = max(vDots.x, 0.0);
  float highlight = uHighlight.y * exp2(uHighlight.x * 1.4427 * (min(vDots.y, 1.0) - 1.0));
  vec3 color = vColor + uLightColor * ((uBase.rgb + highlight) * lit);
  float edge = 1.0 - clamp(vDots.z, 0.0, 1.0);
  color += (uRim * edge * edge * edge) * mix(uAmbient, vec3(1.0), 0.6);
  fragColor = vec4(sqrt(clamp(color, 0.0, 1.0)), uBase.a);
}
#else
in vec3 vWorldPos;
in vec3 vNormal;
uniform vec3 uLightColor;
uniform vec3 uEmission;
#ifdef SHINY
in vec3 vView;
in vec3 vHalf;
uniform vec3 uToLight;
uniform vec3 uAmbient;
uniform float uRim;
uniform vec2 uHighlight;
#elif !defined(UNLIT)
in vec3 vAmbient;
in float vDiffuse;
#endif
#ifdef SHADOWS
in vec3 vShadowPos;
uniform sampler2D uShadowMap;
uniform vec3 uShadow;  // sharpness / ln 2, depth bias, strength

// Exponential shadow map: the map holds blurred exp(k (d - 1)) of the nearest caster depth d,
// so multiplying by exp(-k (z - 1)) gives a soft visibility that filters like the test itself.
float ShadowAt(vec3 p) {
  float m = texture(uShadowMap, p.xy).r;
  return clamp(m * exp2(uShadow.x * (1.0 + uShadow.y - min(p.z, 1.0))), 0.0, 1.0);
}
#endif
#ifdef GLASS
uniform mat4 uView;
#endif
#ifdef LIQUID
uniform vec3 uLiquid;
uniform vec3 uLiquidTop;
uniform vec3 uFoam;
#endif

void main() {
  vec3 albedo = uBase.rgb;
  float alpha = uBase.a;
#ifdef UNLIT
  fragColor = vec4(albedo + uEmission, alpha);
#else
  float shadow = 1.0;
#ifdef SHADOWS
  shadow = mix(1.0, ShadowAt(vShadowPos), uShadow.z);
#endif
#ifdef SHINY
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
#endif
#ifdef LIQUID
  if (vWorldPos.y > uLiquid.y) discard;
  float t = clamp((vWorldPos.y - uLiquid.x) / max(uLiquid.y - uLiquid.x, 1e-4), 0.0, 1.0);
  albedo = mix(albedo, uLiquidTop, t);
  if (!gl_FrontFacing) {
    // The inside seen through the cut reads as the liquid's surface.
    albedo = uFoam;
#ifdef SHINY
    n = vec3(0.0, 1.0, 0.0);
#endif
  } else if (vWorldPos.y > uLiquid.y - uLiquid.z) {
    albedo = uFoam;
  }
#endif
#ifdef SHINY
  float ndl = dot(n, uToLight);
  float lit = max(ndl, 0.0) * shadow;
  // exp2(s * (x - 1) / ln 2) stands in for pow(x, s): close where a highlight is visible.
  float highlight = uHighlight.y * exp2(uHighlight.x * 1.4427 * (min(dot(n, vHalf), 1.0) - 1.0)) * step(0.0, ndl);
  vec3 color = albedo * (uAmbient * (0.8 + 0.2 * n.y) + uLightColor * lit);
  color += uLightColor * (highlight * lit);
  float edge = 1.0 - clamp(dot(n, vView), 0.0, 1.0);
  float fresnel = edge * edge * edge;
  color += (uRim * fresnel) * mix(uAmbient, vec3(1.0), 0.6);
#else
  vec3 color = albedo * (vAmbient + uLightColor * (vDiffuse * shadow));
#endif
#ifdef GLASS
  // A bright vertical streak and bright edges, as painted glass has.
  float nx = (mat3(uView) * n).x;
  float streak = smoothstep(0.28, 0.36, nx) * (1.0 - smoothstep(0.5, 0.6, nx));
  float glint = fresnel * 0.7 + streak * 0.75 + highlight;
  color += vec3(glint);
  alpha = clamp(alpha + (1.0 - alpha) * min(glint, 1.0), 0.0, 1.0);
#endif
  color += uEmission;
  // Colours travel as squares of their sRGB values, a close and cheap stand-in for linear.
  fragColor = vec4(sqrt(clamp(color, 0.0, 1.0)), alpha);
#endif
}
#endif
)";

// The clip depth made here reaches kShadowFragment as gl_FragCoord.z. ShadowAt uses its position
// directly as a texture coordinate, so uWorldToShadow must also map clip space from -1..1 to 0..1,
// or lookups miss the caster. uSharpness and uShadow.x must be equal for the two exponentials to
// cancel: with k = 40 and no bias, a caster 0.05 nearer the light leaves exp(-2), about 0.14, of
// the light.
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightMvp;
void main() {
  gl_Position = uLightMvp * vec4(aPosition, 1.0);
}
)";

// A float colour map rather than a depth texture: a software rasteriser filters colour far
// faster than it compares depth, and the exponential form can be blurred.
constexpr const char* kShadowFragment = R"(
layout(location = 0) out vec4 fragColor;
uniform float uSharpness;  // per unit of map depth, over ln 2
void main() {
  fragColor = vec4(exp2(uSharpness * (gl_FragCoord.z - 1.0)), 0.0, 0.0, 1.0);
}
)";

// One full-screen triangle, no vertex buffer needed.
constexpr const char* kBlurVertex = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Four filtered taps half a texel (times the softness) around each texel: weights 1 2 1 over
// three texels each way, in one pass.
constexpr const char* kBlurFragment = R"(
layout(location = 0) out vec4 fragColor;
uniform sampler2D uSource;
uniform float uOffset;  // in map units
void main() {
  vec2 uv = gl_FragCoord.xy / vec2(textureSize(uSource, 0));
  float m = texture(uSource, uv + vec2(-uOffset, -uOffset)).r +
            texture(uSource, uv + vec2(uOffset, -uOffset)).r +
            texture(uSource, uv + vec2(-uOffset, uOffset)).r +
            texture(uSource, uv + vec2(uOffset, uOffset)).r;
  fragColor = vec4(m * 0.25, 0.0, 0.0, 1.0);
}
)";

// There is no model matrix: particle corners must arrive in world space, already turned towards
// the viewer if they are to face it.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// For round particles the texture is not sampled; the shape comes from the distance to the middle
// of the quad. Alpha is full up to 0.35, half at 0.675 and zero from 1.0 on, so the corners, at
// about 1.41, vanish and no square outline shows.
constexpr const char* kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTexture;
uniform int uRound;
void main() {
  vec4 c = vColor;
  if (uRound != 0) {
    float d = length(vUv * 2.0 - 1.0);
    c.a *= 1.0 - smoothstep(0.35, 1.0, d);
  } else {
    c *= texture(uTexture, vUv);
  }
  fragColor = c;
}
)";

// uToClip interleaves scale and offset, hence the xz and yw picks. For an 800 by 600 target
// measured from the top left it would be (0.0025, -1, -1/300, 1), which takes pixel (400, 300) to
// the centre (0, 0). Negating the last two numbers mirrors the picture top to bottom with the same
// vertices.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec4 uToClip;  // x scale, x offset, y scale, y offset
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition * uToClip.xz + uToClip.yw, 0.0, 1.0);
}
)";

// Vertex colour only tints the texture, so a plain coloured shape needs its coordinates on a white
// texel. Unlike the lit shader, no square root is applied: colours go out as they were given.
constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

// There is no default case, so a compiler that warns about unhandled enum values will point here
// when a kind is added. KindName needs the same new case.
const char* Body(ShaderKind kind, bool vertex) {
  switch (kind) {
    case ShaderKind::Lit:
      return vertex ? kLitVertex : kLitFragment;
    case ShaderKind::Shadow:
      return vertex ? kShadowVertex : kShadowFragment;
    case ShaderKind::ShadowBlur:
      return vertex ? kBlurVertex : kBlurFragment;
    case ShaderKind::Particle:
      return vertex ? kParticleVertex : kParticleFragment;
    case ShaderKind::Ui:
      return vertex ? kUiVertex : kUiFragment;
  }
  return "";
}

// These names serve only to start the error messages of BuildProgram.
const char* KindName(ShaderKind kind) {
  switch (kind) {
    case ShaderKind::Lit:
      return "lit";
    case ShaderKind::Shadow:
      return "shadow";
    case ShaderKind::ShadowBlur:
      return "shadow blur";
    case ShaderKind::Particle:
      return "particle";
    case ShaderKind::Ui:
      return "ui";
  }
  return "?";
}

// Returns a shader the caller must delete, or 0 with the driver's log in error. On success error
// is left untouched, so warnings from the driver are dropped.
GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length includes the closing null. For 0 or 1 the buffer still has one null
  // character, so data() can be read as an empty message.
  std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error = log.data();
  // The log belongs to the shader object, so it has to be read before this.
  glDeleteShader(shader);
  return 0;
}

}  // namespace

// The parts are joined with nothing between them. Each define therefore needs its own line, as in
// "#define SHINY\n#define GLASS\n"; the prefix ends with a line break and so keeps the first one
// apart from it.
std::string ShaderSource(ShaderKind kind, bool vertex, bool gles, const std::string& defines) {
  return std::string(gles ? kGlesPrefix : kDesktopPrefix) + defines + Body(kind, vertex);
}

// The caller owns the returned program and must delete it. On failure the result is 0, error names
// the kind and the stage or link step, and the objects made on the way are deleted; on success
// error keeps its old content.
unsigned int BuildProgram(ShaderKind kind, bool gles, const std::string& defines,
                          std::string& error) {
  std::string log;
  const GLuint vs = Compile(GL_VERTEX_SHADER, ShaderSource(kind, true, gles, defines), log);
  if (!vs) {
    error = std::string(KindName(kind)) + " vertex shader " + defines + ": " + log;
    return 0;
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, ShaderSource(kind, false, gles, defines), log);
  if (!fs) {
    // The vertex shader has already compiled and is attached to nothing yet, so returning without
    // this would leak it.
    glDeleteShader(vs);
    error = std::string(KindName(kind)) + " fragment shader " + defines + ": " + log;
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked for deletion and lives as long as the program holds it.
  // Doing this before the link status is checked covers both outcomes: deleting the program later
  // frees the shaders too.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  // Stages that compile on their own can still fail here, for example when a fragment input has no
  // matching vertex output.
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
  // The message has no defines in it, unlike those for the two stages, so a failing variant has to
  // be told from the driver's text or by the caller.
  error = std::string(KindName(kind)) + " program: " + text.data();
  glDeleteProgram(program);
  return 0;
}

}  // namespace plat::gl
