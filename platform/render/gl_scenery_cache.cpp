/*
 * Keeps one drawn picture of the still scenery, colour and depth, in a framebuffer of its own and
 * copies it back into the window on request. Init has to run first, because it takes the depth
 * format from the window, and without a match BeginKeep and Restore refuse. BeginKeep leaves the
 * framebuffer bound for the caller to draw into; later frames use Restore, or ReadDepth for the
 * depth values. A framebuffer or copy error frees the buffers and turns the cache off until Init
 * runs again.
 */
#include "platform/render/gl_scenery_cache.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/render/gl_api.h"

namespace plat {
namespace {

// GL_DEPTH and GL_STENCIL are valid names only while framebuffer 0 is bound, so Init binds it
// first. A rejected query leaves value at 0, which equals GL_NONE and reads as "no such buffer".
GLint WindowAttachment(GLenum attachment, GLenum pname) {
  GLint value = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, pname, &value);
  return value;
}

}  // namespace

GlSceneryCache::~GlSceneryCache() { Free(); }

// Zeroed names and sizes make a second call do nothing and force BeginKeep to build anew.
// available_ is left alone, so a mere change of size can free and carry on. The GL context must be
// current, also when the destructor calls this.
void GlSceneryCache::Free() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
  valid_ = false;
}

bool GlSceneryCache::Init(bool gles) {
  gles_ = gles;
  available_ = false;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (WindowAttachment(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) == GL_NONE) return false;
  const GLint depthBits = WindowAttachment(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
  const bool floatDepth =
      WindowAttachment(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE) == GL_FLOAT;
  GLint stencilBits = 0;
  if (WindowAttachment(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) != GL_NONE) {
    stencilBits = WindowAttachment(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE);
  }
  glGetError();  // a query the driver did not like only means no cache
  depthAttachment_ = stencilBits > 0 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
  // A depth blit needs equal formats on both sides, so only exact matches count: 24 bits with 8 of
  // stencil gives GL_DEPTH24_STENCIL8, while 24 bits with 4 of stencil fits no line, stays 0 and
  // leaves the cache off.
  depthFormat_ = 0;
  if (stencilBits == 8 && depthBits == 24 && !floatDepth) depthFormat_ = GL_DEPTH24_STENCIL8;
  if (stencilBits == 8 && depthBits == 32 && floatDepth) depthFormat_ = GL_DEPTH32F_STENCIL8;
  if (stencilBits == 0 && depthBits == 16 && !floatDepth) depthFormat_ = GL_DEPTH_COMPONENT16;
  if (stencilBits == 0 && depthBits == 24 && !floatDepth) depthFormat_ = GL_DEPTH_COMPONENT24;
  if (stencilBits == 0 && depthBits == 32 && floatDepth) depthFormat_ = GL_DEPTH_COMPONENT32F;
  available_ = depthFormat_ != 0;
  return available_;
}

bool GlSceneryCache::BeginKeep(int width, int height, uint64_t key) {
  if (!available_ || width <= 0 || height <= 0) return false;
  valid_ = false;
  if (width != width_ || height != height_ || !fbo_) {
    Free();
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &color_);
    glGenRenderbuffers(1, &depth_);
    // An unsized format with BGRA data lets the driver store it as the window stores pixels.
    glBindTexture(GL_TEXTURE_2D, color_);
    if (gles_) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, depthFormat_, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, depthAttachment_, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      Free();
      available_ = false;
      Log::Warning("the still scenery cannot be kept: its framebuffer is incomplete");
      return false;
    }
    width_ = width;
    height_ = height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width, height);
  key_ = key;
  // Set before the caller has drawn anything, so Holds answers true from here on; the caller must
  // complete the picture it began.
  valid_ = true;
  return true;
}

bool GlSceneryCache::ReadDepth(std::vector<float>& depth) const {
  if (gles_ || !valid_) return false;
  const size_t row = static_cast<size_t>(width_);
  depth.resize(row * height_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width_, height_, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // On false, depth has already been resized and its contents mean nothing.
  if (glGetError() != GL_NO_ERROR) return false;
  // Kept upside down; the window has its bottom row first.
  for (int y = 0; y < height_ / 2; ++y) {
    // With 5 rows, 0 swaps with 4 and 1 with 3, and the middle row stays.
    std::swap_ranges(depth.begin() + y * row, depth.begin() + (y + 1) * row,
                     depth.begin() + (height_ - 1 - y) * row);
  }
  return true;
}

bool GlSceneryCache::Restore(const ScreenRect& depthArea) {
  if (!available_ || !valid_) return false;
  // Bounded, since a lost context can report errors without end.
  for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
  }  // what went wrong before is not the copy's fault
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Kept rows count from the top, as depthArea does; the window's from the bottom.
  const int x0 = std::clamp(static_cast<int>(std::floor(depthArea.x0)), 0, width_);
  // Edges round outwards so partly covered pixels get their depth: 100.2 becomes 101.
  const int x1 = std::clamp(static_cast<int>(std::ceil(depthArea.x1)), 0, width_);
  const int y0 = std::clamp(static_cast<int>(std::floor(depthArea.y0)), 0, height_);
  const int y1 = std::clamp(static_cast<int>(std::ceil(depthArea.y1)), 0, height_);
  if (x0 == 0 && y0 == 0 && x1 == width_ && y1 == height_) {
    glBlitFramebuffer(0, height_, width_, 0, 0, 0, width_, height_,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  } else {
    // Colour is copied whole, but window depth outside depthArea keeps whatever it held.
    glBlitFramebuffer(0, height_, width_, 0, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    if (x1 > x0 && y1 > y0) {
      // In a window 100 high, kept rows 10 to 21 land on window rows 79 to 90; the swapped source
      // edges turn them over.
      glBlitFramebuffer(x0, y1, x1, y0, x0, height_ - y1, x1, height_ - y0, GL_DEPTH_BUFFER_BIT,
                        GL_NEAREST);
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const GLenum error = glGetError();
  if (error == GL_NO_ERROR) return true;
  Log::Warning("the still scenery cannot be kept: copying it failed with OpenGL error " +
               std::to_string(error));
  Free();
  available_ = false;
  return false;
}

}  // namespace plat
