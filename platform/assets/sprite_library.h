#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_list.h"

namespace plat {

class Renderer;

// One picture of an atlas page.
struct Sprite {
  std::string path;        // resource path, such as "Sprites/Perfume/Rose"
  int page = 0;            // atlas page index
  Vec2 uvMin{0.0f};        // top-left in page texture coordinates (0..1)
  Vec2 uvMax{1.0f};        // bottom-right
  Vec2 size{0.0f};         // natural size in pixels (= canvas units at reference resolution)
  Vec4 border{0.0f};       // nine-slice insets in pixels: left, bottom, right, top
  Vec2 pivot{0.5f, 0.5f};  // normalised
};

// The game's pictures by resource path, packed into texture pages. Pages are laid out at the
// reference scale (1080x1920) and uploaded at the window's scale: a half-size window gets
// pages of a quarter of the pixels, and a page is made again, finer, if the window grows.
class SpriteLibrary {
 public:
  // Pictures are read from <assetsDir>/sprites. A raster shipped beside its SVG (as an installed
  // game has them) is used as it is; other rasters and the built pages are kept in the build's
  // sprite folder for the source assets, else in a folder of the user's cache.
  explicit SpriteLibrary(std::filesystem::path assetsDir);
  // The same with the rasters and built pages kept in cacheDir.
  SpriteLibrary(std::filesystem::path assetsDir, std::filesystem::path cacheDir);
  ~SpriteLibrary();

  // Null for an unknown path (the caller logs what it was looking for).
  const Sprite* Find(std::string_view path);
  // The texture of a page on this renderer, uploaded on first use at the scale the current
  // engine's screen needs (the reference scale when there is no engine).
  TextureId PageTexture(Renderer& renderer, int page);
  // The texture of a page with its pixels shrunk by `divisor` (1, 2 or 4), as PageTexture
  // uploads for a screen of that fraction of the reference size or less.
  TextureId PageTexture(Renderer& renderer, int page, int divisor);
  // The divisor whose pages stay sharp on a screen of that size.
  static int DivisorFor(Vec2 screen);
  // The pixels of one picture at its own size (straight alpha, top row first), read without
  // building the atlas; false when there is no such picture or it cannot be rasterised.
  static bool ReadPixels(const std::filesystem::path& assetsDir, std::string_view path,
                         std::vector<uint8_t>& rgba, int& w, int& h);
  std::vector<std::string> Paths() const;
  int PageCount();
  // The pixels of a page as uploaded with that divisor (straight alpha, top row first), for
  // tools and tests.
  bool PagePixels(int page, std::vector<uint8_t>& rgba, int& w, int& h, int divisor = 1);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
