#pragma once

#include <string_view>

#include "platform/assets/sprite_library.h"
#include "platform/assets/text_layout.h"
#include "platform/render/draw_list.h"

namespace plat {

class Renderer;

// The sprites and fonts the UI draws with. The game plugs in the real libraries
// (LibraryUiResources); tests give small fakes.
class UiResources {
 public:
  virtual ~UiResources() = default;
  // Null for an unknown path.
  virtual const Sprite* FindSprite(std::string_view path) = 0;
  virtual TextureId SpriteTexture(Renderer& renderer, int page) = 0;
  virtual void LayoutText(std::string_view utf8, const TextStyle& style, Vec2 box, float pixelScale,
                          TextLayoutResult& out) = 0;
  // The unwrapped size of the text, for layouts that fit their content.
  virtual Vec2 MeasureText(std::string_view utf8, const TextStyle& style) = 0;
  // Called each frame after layouts, since glyph pages grow.
  virtual TextureId GlyphTexture(Renderer& renderer, int page) = 0;
};

}  // namespace plat
