#include "platform/render/gl_shadow_map.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"
#include "platform/render/gl_api.h"
#include "platform/render/gl_shaders.h"

namespace plat {
namespace {

// Visibility falls by e for every 1/30 m a receiver lies behind a caster.
constexpr float kSharpnessPerMetre = 30.0f;

// Rounds a size up to a coarse step, so the map's texel size holds steady while objects move
// a little and the shadow edges do not crawl.
float Quantize(float r) {
  const float step = std::exp2(std::floor(std::log2(std::max(r, 1e-3f)))) / 8.0f;
  return std::ceil(r / step) * step;
}

}  // namespace

GlShadowMap::~GlShadowMap() {
  glDeleteFramebuffers(2, fbos_);
  glDeleteTextures(2, maps_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (casterProgram_) glDeleteProgram(casterProgram_);
  if (blurProgram_) glDeleteProgram(blurProgram_);
}

bool GlShadowMap::Init(bool gles, int size, std::string& error) {
  gles_ = gles;
  size_ = std::clamp(size, 64, 4096);
  casterProgram_ = gl::BuildProgram(gl::ShaderKind::Shadow, gles, "", error);
  if (!casterProgram_) return false;
  casterMvp_ = glGetUniformLocation(casterProgram_, "uLightMvp");
  casterSharpness_ = glGetUniformLocation(casterProgram_, "uSharpness");
  blurProgram_ = gl::BuildProgram(gl::ShaderKind::ShadowBlur, gles, "", error);
  if (!blurProgram_) return false;
  blurSource_ = glGetUniformLocation(blurProgram_, "uSource");
  blurOffset_ = glGetUniformLocation(blurProgram_, "uOffset");
  glGenVertexArrays(1, &emptyVao_);

  glGenTextures(2, maps_);
  glGenFramebuffers(2, fbos_);
  glGenRenderbuffers(1, &depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size_, size_);
  available_ = true;
  for (int i = 0; i < 2; ++i) {
    glBindTexture(GL_TEXTURE_2D, maps_[i]);
    // GLES 3.0 filters half floats only, which caps how sharp the shadow can be.
    if (gles) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R16F, size_, size_, 0, GL_RED, GL_HALF_FLOAT, nullptr);
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, size_, size_, 0, GL_RED, GL_FLOAT, nullptr);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbos_[i]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, maps_[i], 0);
    if (i == 0) {
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) available_ = false;
  }
  // Both maps start clear; their outer ring stays so (see Render), for what lies outside.
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  for (int i = 0; i < 2 && available_; ++i) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbos_[i]);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!available_) Log::Warning("shadows are off: the driver cannot render float targets");
  return true;
}

bool GlShadowMap::Fit(const KeyLight& light, const std::vector<ShadowCaster>& casters,
                      const ViewCorners& view) {
  if (glm::length(light.direction) < 1e-6f) return false;
  const Vec3 dir = glm::normalize(light.direction);
  const Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Mat4 lightView = glm::lookAt(Vec3(0.0f), dir, up);
  // The casters' extent seen from the light: x and y across it, and depth along it.
  Vec3 lo(1e30f), hi(-1e30f);
  auto include = [&](const Vec3& c, float r) {
    const Vec3 lc = Vec3(lightView * Vec4(c, 1.0f));
    lo = glm::min(lo, Vec3(lc.x, lc.y, -lc.z) - Vec3(r));
    hi = glm::max(hi, Vec3(lc.x, lc.y, -lc.z) + Vec3(r));
  };
  for (const ShadowCaster& c : casters) {
    if (c.fit) include(c.center, c.radius);
  }
  // Across the light only the region needs texels: the one named, or what the camera sees.
  // Along it every caster counts, so nothing between the light and the region is cut off.
  Vec2 acrossLo(1e30f), acrossHi(-1e30f);
  if (light.shadowRadius > 0.0f) {
    const Vec3 lc = Vec3(lightView * Vec4(light.shadowCenter, 1.0f));
    acrossLo = Vec2(lc) - Vec2(light.shadowRadius);
    acrossHi = Vec2(lc) + Vec2(light.shadowRadius);
    lo.z = std::min(lo.z, -lc.z - light.shadowRadius);
    hi.z = std::max(hi.z, -lc.z + light.shadowRadius);
  } else {
    for (const Vec3& p : view) {
      const Vec2 lp = Vec2(lightView * Vec4(p, 1.0f));
      acrossLo = glm::min(acrossLo, lp);
      acrossHi = glm::max(acrossHi, lp);
    }
    acrossLo = glm::max(acrossLo, Vec2(lo));
    acrossHi = glm::min(acrossHi, Vec2(hi));
  }
  lo = Vec3(acrossLo, lo.z);
  hi = Vec3(acrossHi, hi.z);
  if (lo.x > hi.x || lo.y > hi.y) return false;
  const float half = Quantize(0.5f * std::max(hi.x - lo.x, hi.y - lo.y));
  // Whole texels only, so a moving region does not make shadow edges shimmer.
  const float texel = 2.0f * half / static_cast<float>(size_);
  const float cx = std::floor(0.5f * (lo.x + hi.x) / texel) * texel;
  const float cy = std::floor(0.5f * (lo.y + hi.y) / texel) * texel;
  // Receivers beyond the far end count as at it, so the range need only span the casters.
  const float nearD = lo.z - texel, farD = hi.z + texel;
  lightViewProj_ = glm::ortho(cx - half, cx + half, cy - half, cy + half, nearD, farD) * lightView;
  worldToMap_ =
      glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f)) * lightViewProj_;
  texelWorld_ = texel;
  depthRange_ = farD - nearD;
  const float maxExponent = gles_ ? 9.0f : 80.0f;  // keeps exp(-k) a normal float
  sharpness_ = std::min(kSharpnessPerMetre * depthRange_, maxExponent) / std::log(2.0f);
  return true;
}

bool GlShadowMap::Render(const KeyLight& light, const std::vector<ShadowCaster>& casters,
                         const ViewCorners& view, RenderStats& stats) {
  if (!available_ || !Fit(light, casters, view)) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, fbos_[0]);
  glViewport(0, 0, size_, size_);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  // Nothing in the way: the light reaches the far end of the map.
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // A one-texel ring stays clear, so lookups beyond the map, clamped to its edge, are lit.
  glEnable(GL_SCISSOR_TEST);
  glScissor(1, 1, size_ - 2, size_ - 2);
  glCullFace(GL_BACK);
  glUseProgram(casterProgram_);
  glUniform1f(casterSharpness_, sharpness_);
  for (const ShadowCaster& c : casters) {
    if (c.doubleSided) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
    }
    const Mat4 mvp = lightViewProj_ * *c.model;
    glUniformMatrix4fv(casterMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
    glBindVertexArray(c.vao);
    glDrawElements(GL_TRIANGLES, c.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += c.indexCount / 3;
  }
  glEnable(GL_CULL_FACE);
  // Wider taps would skip texels and ghost the edge rather than soften it.
  Blur(std::min(light.shadowSoftness, 1.5f), stats);
  glDisable(GL_SCISSOR_TEST);
  return true;
}

void GlShadowMap::Blur(float softness, RenderStats& stats) {
  read_ = 0;
  if (softness <= 0.0f) return;
  glDisable(GL_DEPTH_TEST);
  glUseProgram(blurProgram_);
  glUniform1i(blurSource_, 0);
  glUniform1f(blurOffset_, 0.5f * softness / static_cast<float>(size_));
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(emptyVao_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbos_[1]);
  glBindTexture(GL_TEXTURE_2D, maps_[0]);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glEnable(GL_DEPTH_TEST);
  read_ = 1;
}

}  // namespace plat
