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

// The game's pictures by resource path, packed into texture pages.
class SpriteLibrary {
 public:
  // Pictures are read from <assetsDir>/sprites; their rasters and built pages are kept in the
  // build's sprite folder for the source assets, else in a folder under the temporary directory.
  explicit SpriteLibrary(std::filesystem::path assetsDir);
  // The same with the rasters and built pages kept in cacheDir.
  SpriteLibrary(std::filesystem::path assetsDir, std::filesystem::path cacheDir);
  ~SpriteLibrary();

  // Null for an unknown path (the caller logs what it was looking for).
  const Sprite* Find(std::string_view path);
  // The texture of a page on this renderer, uploaded on first use.
  TextureId PageTexture(Renderer& renderer, int page);
  std::vector<std::string> Paths() const;
  int PageCount();
  // The pixels of a page as uploaded (straight alpha, top row first), for tools and tests.
  bool PagePixels(int page, std::vector<uint8_t>& rgba, int& w, int& h);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
