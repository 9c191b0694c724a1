#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat {

// One font file; index picks a face inside a collection (.ttc).
struct FontFile {
  std::string path;
  int index = 0;
  bool Empty() const { return path.empty(); }
};

// The three faces the game writes with.
struct FontFiles {
  FontFile regular;  // Latin
  FontFile bold;     // Latin, bold
  FontFile cjk;      // Chinese

  // DejaVu Sans (regular and bold) and WenQuanYi Micro Hei: found through fontconfig on the
  // desktop, preloaded with the page in the browser; a face that is not there stays empty.
  static FontFiles FindSystem();
};

// A glyph's coverage, 8 bits per pixel, with its offset from the pen on the baseline.
struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0, top = 0;  // pixels right of the pen, above the baseline
  std::vector<uint8_t> coverage;
};

// The loaded faces (FreeType) and the per-character choice between them.
class FontSet {
 public:
  enum Face : int { kRegular = 0, kBold = 1, kCjk = 2, kFaceCount = 3 };

  struct Glyph {
    int face = -1;  // -1: no font at all
    uint32_t index = 0;
    bool synthBold = false;
    float advance = 0.0f;  // in ems
  };

  explicit FontSet(const FontFiles& files);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  bool HasFonts() const;
  bool HasCjk() const;

  // The face that draws this character: the Latin face first, the Chinese one for what it
  // lacks, the Latin face's missing-glyph box for what neither has.
  Glyph Resolve(char32_t c, bool bold);
  // Extra advance between two glyphs of one face, in ems.
  float Kerning(const Glyph& left, const Glyph& right);
  bool Render(const Glyph& glyph, int pixelSize, GlyphBitmap& out);

  // Shared line metrics over all faces, in ems, so mixed Latin and Chinese lines line up.
  float Ascender() const { return ascender_; }
  float Descender() const { return descender_; }  // positive, below the baseline
  float LineHeight() const { return lineHeight_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  float ascender_ = 0.8f;
  float descender_ = 0.2f;
  float lineHeight_ = 1.2f;
};

}  // namespace plat
