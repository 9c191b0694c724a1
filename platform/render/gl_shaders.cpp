#include "platform/render/gl_shaders.h"

#include <epoxy/gl.h>

#include <vector>

namespace plat::gl {
namespace {

constexpr const char* kDesktopPrefix = "#version 330 core\n";
constexpr const char* kGlesPrefix =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";

constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uLightViewProj;
uniform float uNormalBias;
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vShadowPos;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 n = normalize(uNormalMat * aNormal);
  vWorldPos = world.xyz;
  vNormal = n;
  // Pushing the lookup along the normal keeps lit faces free of shadow acne.
  vShadowPos = uLightViewProj * vec4(world.xyz + n * uNormalBias, 1.0);
  gl_Position = uViewProj * world;
}
)";

constexpr const char* kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vShadowPos;
layout(location = 0) out vec4 fragColor;
uniform vec3 uCameraPos;
uniform mat4 uView;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uRim;
uniform vec4 uBase;
uniform vec3 uEmission;
uniform vec2 uSpec;
uniform int uFlags;
uniform sampler2DShadow uShadowMap;
uniform vec4 uShadow;
uniform vec3 uLiquid;
uniform vec3 uLiquidTop;
uniform vec3 uFoam;

const int kUnlit = 1;
const int kGlass = 4;
const int kNoReceive = 16;
const int kLiquid = 32;

vec3 ToSrgb(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}

float ShadowAt(vec3 p) {
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Four filtered taps: each compares a 2x2 block, so the edge fades over a few texels.
  float d = uShadow.y;
  float s = texture(uShadowMap, vec3(p.xy + vec2(-d, -d), p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(d, -d), p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(-d, d), p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(d, d), p.z));
  return s * 0.25;
}

void main() {
  vec3 albedo = uBase.rgb;
  float alpha = uBase.a;
  if ((uFlags & kUnlit) != 0) {
    fragColor = vec4(ToSrgb(albedo + uEmission), alpha);
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  if ((uFlags & kLiquid) != 0) {
    if (vWorldPos.y > uLiquid.y) discard;
    float t = clamp((vWorldPos.y - uLiquid.x) / max(uLiquid.y - uLiquid.x, 1e-4), 0.0, 1.0);
    albedo = mix(albedo, uLiquidTop, t);
    if (!gl_FrontFacing) {
      // The inside seen through the cut reads as the liquid's surface.
      albedo = uFoam;
      n = vec3(0.0, 1.0, 0.0);
    } else if (vWorldPos.y > uLiquid.y - uLiquid.z) {
      albedo = uFoam;
    }
  }
  vec3 v = normalize(uCameraPos - vWorldPos);
  float ndl = dot(n, uToLight);
  float shadow = 1.0;
  if (uShadow.x > 0.5 && (uFlags & kNoReceive) == 0 && ndl > 0.0) {
    shadow = mix(1.0, ShadowAt(vShadowPos.xyz / vShadowPos.w), uShadow.z);
  }
  vec3 h = normalize(uToLight + v);
  float spec = ndl > 0.0 ? uSpec.y * pow(max(dot(n, h), 0.0), uSpec.x) : 0.0;
  float hemi = 0.8 + 0.2 * n.y;
  vec3 color = albedo * (uAmbient * hemi + uLightColor * max(ndl, 0.0) * shadow);
  color += uLightColor * (spec * shadow);
  float fresnel = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0);
  color += (uRim * fresnel) * mix(uAmbient, vec3(1.0), 0.6);
  if ((uFlags & kGlass) != 0) {
    // A bright vertical streak and edges, as painted glass has.
    float nx = (mat3(uView) * n).x;
    float streak = smoothstep(0.28, 0.36, nx) * (1.0 - smoothstep(0.5, 0.6, nx));
    float glint = fresnel * 0.7 + streak * 0.75 + spec;
    color += vec3(glint);
    alpha = clamp(alpha + (1.0 - alpha) * min(glint, 1.0), 0.0, 1.0);
  }
  color += uEmission;
  fragColor = vec4(ToSrgb(color), alpha);
}
)";

constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightMvp;
uniform mat4 uModel;
out float vWorldY;
void main() {
  vWorldY = (uModel * vec4(aPosition, 1.0)).y;
  gl_Position = uLightMvp * vec4(aPosition, 1.0);
}
)";

constexpr const char* kShadowFragment = R"(
in float vWorldY;
uniform float uCutY;
void main() {
  if (vWorldY > uCutY) discard;
}
)";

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

constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x * 2.0 / uViewport.x - 1.0, 1.0 - aPosition.y * 2.0 / uViewport.y,
                     0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

const char* Body(ShaderKind kind, bool vertex) {
  switch (kind) {
    case ShaderKind::Lit: return vertex ? kLitVertex : kLitFragment;
    case ShaderKind::Shadow: return vertex ? kShadowVertex : kShadowFragment;
    case ShaderKind::Particle: return vertex ? kParticleVertex : kParticleFragment;
    case ShaderKind::Ui: return vertex ? kUiVertex : kUiFragment;
  }
  return "";
}

const char* KindName(ShaderKind kind) {
  switch (kind) {
    case ShaderKind::Lit: return "lit";
    case ShaderKind::Shadow: return "shadow";
    case ShaderKind::Particle: return "particle";
    case ShaderKind::Ui: return "ui";
  }
  return "?";
}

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
  std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error = log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

std::string ShaderSource(ShaderKind kind, bool vertex, bool gles) {
  return std::string(gles ? kGlesPrefix : kDesktopPrefix) + Body(kind, vertex);
}

unsigned int BuildProgram(ShaderKind kind, bool gles, std::string& error) {
  std::string log;
  const GLuint vs = Compile(GL_VERTEX_SHADER, ShaderSource(kind, true, gles), log);
  if (!vs) {
    error = std::string(KindName(kind)) + " vertex shader: " + log;
    return 0;
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, ShaderSource(kind, false, gles), log);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(KindName(kind)) + " fragment shader: " + log;
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
  error = std::string(KindName(kind)) + " program: " + text.data();
  glDeleteProgram(program);
  return 0;
}

}  // namespace plat::gl
