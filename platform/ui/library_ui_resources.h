#pragma once

#include "platform/ui/ui_resources.h"

namespace plat {

// UiResources over the game's SpriteLibrary and TextLayout; either may be null (no sprites:
// images draw as plain colour; no fonts: texts draw nothing).
class LibraryUiResources final : public UiResources {
 public:
  LibraryUiResources(SpriteLibrary* sprites, TextLayout* text) : sprites_(sprites), text_(text) {}

  const Sprite* FindSprite(std::string_view path) override;
  TextureId SpriteTexture(Renderer& renderer, int page) override;
  void LayoutText(std::string_view utf8, const TextStyle& style, Vec2 box, float pixelScale,
                  TextLayoutResult& out) override;
  Vec2 MeasureText(std::string_view utf8, const TextStyle& style) override;
  TextureId GlyphTexture(Renderer& renderer, int page) override;

 private:
  SpriteLibrary* sprites_;
  TextLayout* text_;
};

}  // namespace plat
