/*
 * Checks the bookkeeping of NullRenderer and the files produced by WritePng. The renderer tests
 * each start with a fresh NullRenderer and judge it by returned ids, counts and booleans, with id
 * 0 meaning that nothing was created. The PNG tests write into the temporary directory and decode
 * the result with stb_image, so the writer is checked against an independent reader.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/render/renderer.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC  // private to this file, whatever else links stb_image
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace plat {
namespace {

TEST(NullRendererTest, IdsAreDistinctAndFreedOnesStayDead) {
  NullRenderer r;
  const MeshData box = mesh_gen::Box({1, 1, 1});
  const MeshId a = r.UploadMesh(box);
  const MeshId b = r.UploadMesh(box);
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  EXPECT_EQ(r.MeshCount(), 2u);
  r.FreeMesh(a);
  r.FreeMesh(a);  // a second free of the same id changes nothing
  EXPECT_EQ(r.MeshCount(), 1u);
  // The freed slot is reused under a new id, so the old one cannot reach it.
  const MeshId c = r.UploadMesh(box);
  EXPECT_NE(c, a);
  // The slot now belongs to c, so freeing the stale id again must leave both live meshes counted.
  r.FreeMesh(a);
  EXPECT_EQ(r.MeshCount(), 2u);
  // A mesh without vertices or indices takes no slot and yields the id that real uploads never
  // get.
  EXPECT_EQ(r.UploadMesh(MeshData{}), 0u);
}

TEST(NullRendererTest, TextureUpdatesAreBoundsChecked) {
  NullRenderer r;
  const std::vector<uint8_t> px(4 * 4 * 4, 255);
  const TextureId t = r.CreateTexture(4, 4, px.data(), true);
  ASSERT_NE(t, 0u);
  // Columns 2 to 3 and rows 2 to 3 end exactly on the edge of the 4x4 texture, which still counts
  // as inside.
  EXPECT_TRUE(r.UpdateTexture(t, 2, 2, 2, 2, px.data()));
  EXPECT_FALSE(r.UpdateTexture(t, 3, 0, 2, 1, px.data()));  // runs off the right edge
  EXPECT_FALSE(r.UpdateTexture(t, 0, -1, 1, 1, px.data()));
  EXPECT_EQ(r.CreateTexture(0, 4, nullptr, false), 0u);
  r.FreeTexture(t);
  EXPECT_FALSE(r.UpdateTexture(t, 0, 0, 1, 1, px.data()));
  EXPECT_EQ(r.TextureCount(), 0u);
}

TEST(NullRendererTest, CountsFramesAndHasNoPixels) {
  NullRenderer r;
  r.Render(DrawList{});
  r.Render(DrawList{});
  EXPECT_EQ(r.Stats().frames, 2u);
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  EXPECT_FALSE(r.ReadPixels(px, w, h));
}

TEST(WritePngTest, RoundTripsPixelsTopRowFirst) {
  const auto path = std::filesystem::temp_directory_path() / "olfactra_render_write_png.png";
  // 2x2: red, green on top; blue, half-transparent white below.
  const std::vector<uint8_t> px = {255, 0, 0,   255, 0,   255, 0,   255,
                                   0,   0, 255, 255, 255, 255, 255, 128};
  ASSERT_TRUE(WritePng(path, 2, 2, px));
  int w = 0, h = 0, n = 0;
  uint8_t* back = stbi_load(path.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  // Loading forces four channels, so 2 x 2 x 4 gives the 16 bytes compared. Equality covers the
  // row order and also the alpha of 128, whose white must come back unscaled.
  EXPECT_EQ(std::vector<uint8_t>(back, back + 16), px);
  stbi_image_free(back);
  std::filesystem::remove(path);
}

TEST(WritePngTest, RefusesShortImagesAndBadPaths) {
  const auto dir = std::filesystem::temp_directory_path();
  // A 4x4 image needs 64 bytes, so 10 are refused, and no partial file may remain.
  EXPECT_FALSE(WritePng(dir / "olfactra_short.png", 4, 4, std::vector<uint8_t>(10)));
  EXPECT_FALSE(std::filesystem::exists(dir / "olfactra_short.png"));
  EXPECT_FALSE(WritePng(dir / "no_such_dir" / "x.png", 1, 1, std::vector<uint8_t>(4, 0)));
}

}  // namespace
}  // namespace plat
