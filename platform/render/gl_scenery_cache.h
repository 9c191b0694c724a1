#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/screen_rect.h"

namespace plat {

// The picture and depth of the still part of the scene, kept in a framebuffer of its own so a
// frame can start from a copy of it instead of drawing walls, shelves and counters again.
// It is drawn upside down, in the window's pixel layout and depth format: the driver then
// copies it into the window as plain memory, which on a software rasteriser costs less than
// clearing the window would.
class GlSceneryCache {
 public:
  GlSceneryCache() = default;
  GlSceneryCache(const GlSceneryCache&) = delete;
  GlSceneryCache& operator=(const GlSceneryCache&) = delete;
  ~GlSceneryCache();

  // Reads the window's depth format, which the kept depth must share to be copied; false (and
  // the cache stays off) when the window has none the cache can match.
  bool Init(bool gles);
  bool Available() const { return available_; }

  // Binds the scenery framebuffer at this size, made or remade as needed, and forgets what it
  // held; the caller clears it and draws the still items upside down. False if the driver
  // refuses it; the cache then stays off.
  bool BeginKeep(int width, int height, uint64_t key);
  // Whether the cache holds the picture described by key at this size.
  bool Holds(uint64_t key, int width, int height) const {
    return available_ && valid_ && key == key_ && width == width_ && height == height_;
  }
  // The kept depth as width*height window depths, bottom row first as the window has them;
  // false where depth cannot be read back (OpenGL ES).
  bool ReadDepth(std::vector<float>& depth) const;
  // Copies the kept picture into the window's framebuffer, the right way up, and the kept
  // depth where depthArea says (window pixels from the top left; nothing drawn elsewhere
  // tests depth), and leaves it bound. On an error the cache turns itself off for good and
  // returns false.
  bool Restore(const ScreenRect& depthArea);

 private:
  void Free();

  bool gles_ = false, available_ = false, valid_ = false;
  unsigned int depthFormat_ = 0, depthAttachment_ = 0;
  unsigned int fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  uint64_t key_ = 0;
};

}  // namespace plat
