/*
 * Forwards sprite and text requests to the two libraries, answering with an empty result when one
 * is null: no sprite, texture 0, zero size.
 */
#include "platform/ui/library_ui_resources.h"

namespace plat {

const Sprite* LibraryUiResources::FindSprite(std::string_view path) {
  return sprites_ ? sprites_->Find(path) : nullptr;
}

TextureId LibraryUiResources::SpriteTexture(Renderer& renderer, int page) {
  return sprites_ ? sprites_->PageTexture(renderer, page) : 0;
}

void LibraryUiResources::LayoutText(std::string_view utf8, const TextStyle& style, Vec2 box,
                                    float pixelScale, TextLayoutResult& out) {
  if (!text_) {
    // The caller's result is cleared so that text from an earlier layout does not linger in it.
    out = {};
    return;
  }
  out = text_->Layout(utf8, style, box, pixelScale);
}

Vec2 LibraryUiResources::MeasureText(std::string_view utf8, const TextStyle& style) {
  return text_ ? text_->Measure(utf8, style) : Vec2(0.0f);
}

TextureId LibraryUiResources::GlyphTexture(Renderer& renderer, int page) {
  return text_ ? text_->PageTexture(renderer, page) : 0;
}

}  // namespace plat
