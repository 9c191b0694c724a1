/*
 * Packs glyph coverage into square pages in memory and keeps a texture of each page for each
 * renderer that asks. Add places a glyph and widens the changed box of the textures concerned,
 * without sending anything. Texture does the sending: the whole page the first time, later only
 * the changed rows. Call it after the Adds whose glyphs are to be drawn.
 */
#include "platform/assets/glyph_atlas.h"

#include <algorithm>
#include <cstring>

#include "platform/render/renderer.h"

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

namespace plat {

namespace {

// Empty pixels around a glyph, so filtering never reaches the next.
constexpr int kGlyphPadding = 1;

// White everywhere with the coverage in alpha, so edges never darken when filtered.
std::vector<uint8_t> WhiteWithAlpha(const uint8_t* coverage, size_t pixels) {
  std::vector<uint8_t> rgba(pixels * 4, 255);
  // Four bytes a pixel with alpha last, so pixel 2 has its coverage in byte 11.
  for (size_t i = 0; i < pixels; ++i) rgba[i * 4 + 3] = coverage[i];
  return rgba;
}

}  // namespace

// Must stay at one address after NewPage sets it up, because the packer's context holds pointers
// into nodes and into itself. The pages are therefore held by pointer, and pages_ can grow freely.
struct GlyphAtlas::Page {
  std::vector<uint8_t> coverage;  // one byte a pixel; widened to white RGBA only to upload
  std::vector<stbrp_node> nodes;
  stbrp_context context;
};

GlyphAtlas::GlyphAtlas(int pageSize) : pageSize_(std::max(64, pageSize)) {}

GlyphAtlas::~GlyphAtlas() = default;

GlyphAtlas::Page& GlyphAtlas::NewPage() {
  auto page = std::make_unique<Page>();
  page->coverage.assign(static_cast<size_t>(pageSize_) * pageSize_, 0);
  // One node per pixel of width lets the packer place rectangles at full precision without running
  // out of nodes.
  page->nodes.resize(static_cast<size_t>(pageSize_));
  stbrp_init_target(&page->context, pageSize_, pageSize_, page->nodes.data(),
                    static_cast<int>(page->nodes.size()));
  pages_.push_back(std::move(page));
  return *pages_.back();
}

GlyphAtlas::Slot GlyphAtlas::Add(int w, int h, const uint8_t* coverage) {
  // Limited so that the glyph with its padding fits an empty page, which the second attempt below
  // counts on.
  w = std::clamp(w, 0, pageSize_ - 2 * kGlyphPadding);
  h = std::clamp(h, 0, pageSize_ - 2 * kGlyphPadding);
  stbrp_rect rect{};
  rect.w = w + 2 * kGlyphPadding;
  rect.h = h + 2 * kGlyphPadding;
  if (pages_.empty()) NewPage();
  // Only the newest page is tried; gaps left in earlier ones are not filled later.
  stbrp_pack_rects(&pages_.back()->context, &rect, 1);
  if (!rect.was_packed) {
    NewPage();
    stbrp_pack_rects(&pages_.back()->context, &rect, 1);
  }
  Slot slot;
  slot.page = static_cast<int>(pages_.size()) - 1;
  // The slot leaves out the padding: a 10 by 12 glyph reserves 12 by 14, and if that lands at (0,
  // 0) the slot starts at (1, 1).
  slot.x = rect.x + kGlyphPadding;
  slot.y = rect.y + kGlyphPadding;
  slot.w = w;
  slot.h = h;
  Page& page = *pages_.back();
  for (int y = 0; y < h; ++y) {
    std::memcpy(page.coverage.data() + static_cast<size_t>(slot.y + y) * pageSize_ + slot.x,
                coverage + static_cast<size_t>(y) * w, static_cast<size_t>(w));
  }
  for (auto& [renderer, uploads] : uploads_) {
    // This renderer has no entry for the page yet, and its first Texture call will send everything
    // anyway.
    if (slot.page >= static_cast<int>(uploads.size())) continue;
    Upload& u = uploads[static_cast<size_t>(slot.page)];
    // An empty box means nothing is waiting, so the glyph's own bounds start a new one. Otherwise
    // the box grows to cover both: 1 to 11 joined with 20 to 28 gives 1 to 28.
    if (u.x0 >= u.x1) {
      u.x0 = slot.x;
      u.y0 = slot.y;
      u.x1 = slot.x + w;
      u.y1 = slot.y + h;
    } else {
      u.x0 = std::min(u.x0, slot.x);
      u.y0 = std::min(u.y0, slot.y);
      u.x1 = std::max(u.x1, slot.x + w);
      u.y1 = std::max(u.y1, slot.y + h);
    }
  }
  return slot;
}

const std::vector<uint8_t>& GlyphAtlas::PageCoverage(int page) const {
  // The page number must be an existing one, as it is used unchecked.
  return pages_[static_cast<size_t>(page)]->coverage;
}

TextureId GlyphAtlas::Texture(Renderer& renderer, int page) {
  if (page < 0 || page >= PageCount()) return 0;
  std::vector<Upload>& uploads = uploads_[&renderer];
  // Pages may have been added since the last call. New entries start without a texture and take
  // the creation path below.
  if (uploads.size() < pages_.size()) uploads.resize(pages_.size());
  Upload& u = uploads[static_cast<size_t>(page)];
  const std::vector<uint8_t>& coverage = pages_[static_cast<size_t>(page)]->coverage;
  if (u.id == 0) {
    const std::vector<uint8_t> rgba = WhiteWithAlpha(coverage.data(), coverage.size());
    u.id = renderer.CreateTexture(pageSize_, pageSize_, rgba.data(), true);
    // The full page has just been sent, so changes noted before this no longer count.
    u.x0 = u.x1 = 0;
  } else if (u.x0 < u.x1 && u.y0 < u.y1) {
    // Whole rows of the changed band: one contiguous copy, and rows are cheap to send.
    const int y0 = u.y0, h = u.y1 - u.y0;
    const size_t row = static_cast<size_t>(pageSize_);
    // On a page 512 wide, a box from row 10 to 30 starts at pixel 5120 and sends 20 rows, 10240
    // pixels.
    const std::vector<uint8_t> rgba = WhiteWithAlpha(coverage.data() + y0 * row, h * row);
    renderer.UpdateTexture(u.id, 0, y0, pageSize_, h, rgba.data());
    u.x0 = u.x1 = 0;
  }
  return u.id;
}

}  // namespace plat
