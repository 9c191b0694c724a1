/*
 * Loads up to three faces through FreeType and answers text layout in fractions of an em, so
 * measurements don't depend on pixel size. Resolve picks a face and glyph index for a character
 * and caches it; Kerning and Render then take that Glyph instead of the character. Only Render
 * sets a pixel size, remembered per face.
 */
#include "platform/assets/font_set.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cstring>

#include "platform/core/log.h"

namespace plat {

namespace {

// Synthetic bold widens a glyph by this fraction of an em, as FreeType's emboldening does.
constexpr float kSynthBoldAdvance = 1.0f / 24.0f;

// Only decides which face is tried first; the ranges also take in kana, CJK punctuation and
// full-width forms.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FA1F);
}

}  // namespace

struct FontSet::Impl {
  FT_Library library = nullptr;
  FT_Face faces[kFaceCount] = {nullptr, nullptr, nullptr};
  // Pixel size last set on each face; 0 means none yet.
  int sizes[kFaceCount] = {0, 0, 0};
  std::unordered_map<uint64_t, Glyph> resolved;

  FT_Face Load(const FontFile& file) {
    if (file.Empty() || !library) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.path.c_str(), file.index, &face) != 0) return nullptr;
    // Metrics are divided by units_per_EM, which is meaningful only for scalable faces, so
    // bitmap-only fonts are dropped.
    if (!FT_IS_SCALABLE(face)) {
      FT_Done_Face(face);
      return nullptr;
    }
    return face;
  }

  float Advance(int face, uint32_t index) {
    FT_Fixed advance = 0;
    // FT_LOAD_NO_SCALE yields font units whatever size Render last set: 1024 units in a 2048-unit
    // em give 0.5.
    if (FT_Get_Advance(faces[face], index, FT_LOAD_NO_SCALE, &advance) != 0) return 0.0f;
    return static_cast<float>(advance) / static_cast<float>(faces[face]->units_per_EM);
  }
};

FontSet::FontSet(const FontFiles& files) : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->library) != 0) {
    impl_->library = nullptr;
    return;
  }
  impl_->faces[kRegular] = impl_->Load(files.regular);
  impl_->faces[kBold] = impl_->Load(files.bold);
  impl_->faces[kCjk] = impl_->Load(files.cjk);
  float ascender = 0.0f, descender = 0.0f, gap = 0.0f;
  bool any = false;
  for (FT_Face face : impl_->faces) {
    if (!face) continue;
    const float em = static_cast<float>(face->units_per_EM);
    const float a = face->ascender / em;
    // FreeType's descender is negative below the baseline. With an em of 1000, ascender 800,
    // descender -200 and height 1100, a is 0.8, d is 0.2 and the gap 0.1. Taking the largest of
    // each over all faces lets a line mix them without clipping.
    const float d = -face->descender / em;
    ascender = std::max(ascender, a);
    descender = std::max(descender, d);
    gap = std::max(gap, face->height / em - a - d);
    any = true;
  }
  if (any) {
    ascender_ = ascender;
    descender_ = descender;
    lineHeight_ = ascender + descender + gap;
  }
}

FontSet::~FontSet() {
  // Faces go before the library, since FT_Done_FreeType also destroys any still open and would
  // leave these pointers dangling.
  for (FT_Face face : impl_->faces) {
    if (face) FT_Done_Face(face);
  }
  if (impl_->library) FT_Done_FreeType(impl_->library);
}

bool FontSet::HasFonts() const {
  return impl_->faces[kRegular] || impl_->faces[kBold] || impl_->faces[kCjk];
}

bool FontSet::HasCjk() const { return impl_->faces[kCjk] != nullptr; }

FontSet::Glyph FontSet::Resolve(char32_t c, bool bold) {
  // The low bit holds the bold flag, so 'A' (0x41) is cached under 0x82 for regular and 0x83 for
  // bold.
  const uint64_t key = (static_cast<uint64_t>(c) << 1) | (bold ? 1u : 0u);
  auto found = impl_->resolved.find(key);
  if (found != impl_->resolved.end()) return found->second;

  Glyph g;
  FT_Face* faces = impl_->faces;
  int latin = bold && faces[kBold] ? kBold : (faces[kRegular] ? kRegular : -1);
  if (latin < 0 && faces[kBold]) latin = kBold;
  // Chinese punctuation and ideographs come from the Chinese face so a line has one style.
  int order[3] = {latin, kCjk, -1};
  if (IsCjk(c)) std::swap(order[0], order[1]);
  for (int face : order) {
    if (face < 0 || !faces[face]) continue;
    FT_UInt index = FT_Get_Char_Index(faces[face], c);
    // Index 0 is FreeType's answer for a character the face lacks, so the next face gets its turn.
    if (index == 0) continue;
    g.face = face;
    g.index = index;
    break;
  }
  if (g.face < 0) {
    // The missing-glyph box of the first face there is.
    for (int face : {latin, static_cast<int>(kCjk)}) {
      if (face >= 0 && faces[face]) {
        g.face = face;
        g.index = 0;
        break;
      }
    }
  }
  if (g.face >= 0) {
    // Covers bold text drawn from the regular or Chinese face; the advance grows with it so that
    // layout matches the wider bitmap.
    g.synthBold = bold && g.face != kBold;
    g.advance = impl_->Advance(g.face, g.index) + (g.synthBold ? kSynthBoldAdvance : 0.0f);
  }
  // Failed lookups are cached too, with face still negative, which Kerning and Render check for.
  impl_->resolved.emplace(key, g);
  return g;
}

float FontSet::Kerning(const Glyph& left, const Glyph& right) {
  // Kerning pairs exist only within one face, as glyph indices mean nothing in another.
  if (left.face < 0 || left.face != right.face) return 0.0f;
  FT_Face face = impl_->faces[left.face];
  if (!FT_HAS_KERNING(face)) return 0.0f;
  FT_Vector delta{0, 0};
  if (FT_Get_Kerning(face, left.index, right.index, FT_KERNING_UNSCALED, &delta) != 0) {
    return 0.0f;
  }
  return static_cast<float>(delta.x) / static_cast<float>(face->units_per_EM);
}

bool FontSet::Render(const Glyph& glyph, int pixelSize, GlyphBitmap& out) {
  if (glyph.face < 0) return false;
  FT_Face face = impl_->faces[glyph.face];
  if (impl_->sizes[glyph.face] != pixelSize) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    impl_->sizes[glyph.face] = pixelSize;
  }
  // Skipping embedded bitmaps guarantees an outline for the emboldening below. Each load
  // overwrites the face's glyph slot, so emboldening never builds up between calls.
  if (FT_Load_Glyph(face, glyph.index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) {
    return false;
  }
  if (glyph.synthBold) FT_GlyphSlot_Embolden(face->glyph);
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.left = face->glyph->bitmap_left;
  out.top = face->glyph->bitmap_top;
  out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
  for (int y = 0; y < out.height; ++y) {
    const unsigned char* row =
        bitmap.pitch >= 0
            ? bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch
            : bitmap.buffer + static_cast<ptrdiff_t>(out.height - 1 - y) * (-bitmap.pitch);
    // Rows are copied singly because FreeType's pitch may exceed the width and, when negative,
    // stores the bottom row first; coverage ends up tightly packed, top row first, one byte per
    // pixel.
    std::memcpy(out.coverage.data() + static_cast<size_t>(y) * out.width, row,
                static_cast<size_t>(out.width));
  }
  return true;
}

}  // namespace plat
