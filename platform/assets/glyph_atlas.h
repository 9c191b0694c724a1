#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_list.h"

namespace plat {

class Renderer;

// Pages of glyph coverage, filled as glyphs are first used; each renderer gets a page uploaded
// once as a texture (white, alpha = coverage) and only the changed rows afterwards.
class GlyphAtlas {
 public:
  struct Slot {
    int page = 0;
    int x = 0, y = 0, w = 0, h = 0;  // pixels
  };

  // Text fills a small page for a whole game, at 1080x1920 too; more pages come when needed.
  explicit GlyphAtlas(int pageSize = 512);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Places a w*h coverage bitmap, adding a page when the last one is full.
  Slot Add(int w, int h, const uint8_t* coverage);
  int PageSize() const { return pageSize_; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  // A page's coverage, one byte a pixel, top row first; renderers get it as white RGBA.
  const std::vector<uint8_t>& PageCoverage(int page) const;

  TextureId Texture(Renderer& renderer, int page);

 private:
  struct Page;
  struct Upload {
    TextureId id = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // changed since the last upload; empty when x0 >= x1
  };
  Page& NewPage();

  int pageSize_;
  std::vector<std::unique_ptr<Page>> pages_;
  std::unordered_map<const Renderer*, std::vector<Upload>> uploads_;
};

}  // namespace plat
