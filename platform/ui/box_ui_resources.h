#pragma once

#include <map>
#include <string>

#include "platform/ui/ui_resources.h"

namespace plat {

// UiResources without picture or font files: sprites are registered by hand and draw as plain
// white pages, and text is laid out as boxes of fixed size (each character `advance` times the
// font size wide, lines of font size times line spacing, wrapped by character). For headless
// runs, tests and benchmarks, where only sizes and placement matter.
class BoxUiResources final : public UiResources {
 public:
  void AddSprite(const Sprite& sprite);
  float advance = 0.5f;

  const Sprite* FindSprite(std::string_view path) override;
  TextureId SpriteTexture(Renderer& renderer, int page) override;
  void LayoutText(std::string_view utf8, const TextStyle& style, Vec2 box, float pixelScale,
                  TextLayoutResult& out) override;
  Vec2 MeasureText(std::string_view utf8, const TextStyle& style) override;
  TextureId GlyphTexture(Renderer& renderer, int page) override;

  int layoutCalls() const { return layoutCalls_; }

 private:
  TextureId PageTexture(Renderer& renderer, int key);

  std::map<std::string, Sprite, std::less<>> sprites_;
  std::map<int, TextureId> textures_;
  const Renderer* renderer_ = nullptr;
  int layoutCalls_ = 0;
};

}  // namespace plat
