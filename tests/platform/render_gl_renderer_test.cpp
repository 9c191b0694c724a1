/*
 * Draws small scenes into an offscreen window and judges the renderer by the pixels read back and
 * by its draw statistics. The suite shares one window and one renderer; each test fills list_,
 * calls Draw and samples pixels_ with At, or copies pixels_ before drawing again to compare two
 * frames. Two tests run on a software rasteriser alone, since they compare its shortcuts for
 * moving figures and still scenery with the full drawing. The last test stands outside the fixture
 * because it needs a window with an OpenGL ES context.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/gl_renderer.h"
#include "platform/sdl/sdl_window.h"

namespace plat {
namespace {

using Rgb = std::array<int, 3>;

constexpr int kWidth = 120, kHeight = 200;
const Color kClear{0.965f, 0.890f, 0.847f, 1.0f};
// kClear in bytes, each channel times 255 and rounded: 0.965 * 255 = 246.
const Rgb kClearRgb{246, 227, 216};

// One offscreen window and renderer for the whole suite; every test skips without them.
class GlRendererTest : public testing::Test {
 protected:
  // Runs once before the first test. The window comes first because the renderer needs its OpenGL
  // context. Without a window the tests skip, but a renderer that fails although a context exists
  // makes them fail, so the two errors are kept apart.
  static void SetUpTestSuite() {
    // An unset variable and an empty one both leave oldDriver_ empty, and both end as unset in
    // TearDownTestSuite.
    if (const char* old = std::getenv("SDL_VIDEODRIVER")) oldDriver_ = old;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    std::string error;
    // release() passes ownership to the static pointers, which TearDownTestSuite deletes.
    window_ = SdlWindow::Create(options, error).release();
    if (!window_) {
      skipReason_ = "no OpenGL context: " + error;
      return;
    }
    renderer_ = GlRenderer::Create(error).release();
    if (!renderer_) rendererError_ = error;
  }
  static void TearDownTestSuite() {
    // The renderer goes before the window, while the context its OpenGL objects belong to still
    // exists.
    delete renderer_;
    delete window_;
    renderer_ = nullptr;
    window_ = nullptr;
    if (oldDriver_.empty()) {
      unsetenv("SDL_VIDEODRIVER");
    } else {
      setenv("SDL_VIDEODRIVER", oldDriver_.c_str(), 1);
    }
  }
  void SetUp() override {
    if (!window_) GTEST_SKIP() << skipReason_;
    ASSERT_NE(renderer_, nullptr) << "a context exists but the renderer failed: " << rendererError_;
    cube_ = renderer_->UploadMesh(mesh_gen::Box({1, 1, 1}));
    list_.Clear();
    list_.clearColor = kClear;
    // The camera looks down -Z from z = 3 with a 40 degree vertical view. The front face of a unit
    // cube at the origin is 2.5 away, where half the view is 2.5 * tan(20) = 0.91 units, so the
    // face covers about 0.5 / 0.91 of the height: 110 of 200 pixels, in a picture 120 wide.
    list_.camera.position = {0, 0, 3};
    list_.camera.fovY = 40;
    list_.camera.viewportWidth = kWidth;
    list_.camera.viewportHeight = kHeight;
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when there may be no renderer.
    if (renderer_) renderer_->FreeMesh(cube_);
  }

  // Renders list_ as it stands and overwrites pixels_. The list isn't cleared, so a second Draw
  // repeats the scene with whatever the test changed in between. The ASSERT macros require a
  // function that returns void.
  void Draw() {
    renderer_->Render(list_);
    int w = 0, h = 0;
    ASSERT_TRUE(renderer_->ReadPixels(pixels_, w, h));
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
  }
  // Pixels are four bytes each with the top row first, so (2, 1) starts at (1 * 120 + 2) * 4 =
  // 488. Alpha is left out. Call Draw first, or pixels_ is empty.
  Rgb At(int x, int y) const {
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * kWidth + x) * 4];
    return {p[0], p[1], p[2]};
  }
  static void ExpectNear(const Rgb& got, const Rgb& want, int tolerance, const char* what) {
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(got[k], want[k], tolerance)
          << what << ": got " << got[0] << "," << got[1] << "," << got[2];
    }
  }
  // Adds two triangles that share the diagonal a-d, in a batch of their own; x and y count pixels
  // from the top left. Later quads are drawn over earlier ones, and the default texture 0 gives
  // the plain colour.
  void AddUiQuad(float x, float y, float w, float h, const Color& c, TextureId texture = 0,
                 bool clip = false, PixelRect scissor = {}) {
    // The batch starts where the vertices end now, so this has to be read before the insert.
    const auto first = static_cast<uint32_t>(list_.ui.vertices.size());
    const UiVertex a{{x, y}, {0, 0}, c}, b{{x + w, y}, {1, 0}, c};
    const UiVertex d{{x + w, y + h}, {1, 1}, c}, e{{x, y + h}, {0, 1}, c};
    list_.ui.vertices.insert(list_.ui.vertices.end(), {a, b, d, a, d, e});
    list_.ui.batches.push_back({texture, first, 6, clip, scissor});
  }
  static int Sum(const Rgb& c) { return c[0] + c[1] + c[2]; }

  // Raw owning pointers that live as long as the suite. A null window_ means skip; a null
  // renderer_ beside a window means failure.
  static SdlWindow* window_;
  static GlRenderer* renderer_;
  static std::string skipReason_, rendererError_, oldDriver_;
  DrawList list_;
  MeshId cube_ = 0;
  // The picture of the latest Draw, as RGBA bytes.
  std::vector<uint8_t> pixels_;
};

SdlWindow* GlRendererTest::window_ = nullptr;
GlRenderer* GlRendererTest::renderer_ = nullptr;
std::string GlRendererTest::skipReason_;
std::string GlRendererTest::rendererError_;
std::string GlRendererTest::oldDriver_;

TEST_F(GlRendererTest, LitBoxUiQuadAndClearColourLandWhereDrawn) {
  Material rose;
  ASSERT_TRUE(ParseHexColor("#E86A92", rose.baseColor));
  list_.opaque.push_back({cube_, glm::rotate(Mat4(1.0f), 0.4f, Vec3(0, 1, 0)), rose});
  AddUiQuad(8, 8, 30, 20, Color(0.498f, 0.820f, 0.725f, 1.0f));  // mint
  Draw();

  const Rgb centre = At(kWidth / 2, kHeight / 2);
  // Lighting alters the rose tone, so the checks are on the order of its channels, red well above
  // green and above blue, and not on exact values.
  EXPECT_GT(centre[0], 150) << "the lit box is missing from the centre";
  EXPECT_GT(centre[0], centre[1] + 60);
  EXPECT_GT(centre[0], centre[2]);
  // The sample lies inside the quad, which spans x = 8 to 38 and y = 8 to 28. UI colours aren't
  // lit, so 0.498 * 255 must give 127.
  ExpectNear(At(20, 15), {127, 209, 185}, 1, "UI quad");
  ExpectNear(At(kWidth - 2, kHeight - 2), kClearRgb, 1, "corner");
  ExpectNear(At(kWidth - 2, 1), kClearRgb, 1, "top right corner");
}

TEST_F(GlRendererTest, UnlitColourComesOutExactly) {
  Material m;
  m.baseColor = {0.2f, 0.6f, 0.4f, 1.0f};
  m.flags = kMaterialUnlit;
  list_.opaque.push_back({cube_, Mat4(1.0f), m});
  Draw();
  // Unlit means that neither light nor a colour curve may touch the value: 0.2, 0.6 and 0.4 times
  // 255 are 51, 153 and 102.
  ExpectNear(At(kWidth / 2, kHeight / 2), {51, 153, 102}, 1, "unlit centre");
}

TEST_F(GlRendererTest, UiTexturesAreTopRowFirstAndScissorClips) {
  // Red, green on the top row; blue, white below.
  std::vector<uint8_t> texels = {255, 0, 0,   255, 0,   255, 0,   255,
                                 0,   0, 255, 255, 255, 255, 255, 255};
  const TextureId tex = renderer_->CreateTexture(2, 2, texels.data(), false);
  ASSERT_NE(tex, 0u);
  // Each texel covers 20 by 20 pixels. The samples at 5 and 35 stay away from the middle, where
  // neighbouring texels could blend.
  AddUiQuad(0, 0, 40, 40, Color(1.0f), tex);
  // The quad covers the whole view, but its scissor lets through x = 60 to 80 and y = 100 to 120
  // only; without it, yellow would also hide the textured quad.
  AddUiQuad(0, 0, kWidth, kHeight, Color(1.0f, 1.0f, 0.0f, 1.0f), 0, true, {60, 100, 20, 20});
  Draw();
  ExpectNear(At(5, 5), {255, 0, 0}, 1, "top left texel");
  ExpectNear(At(35, 5), {0, 255, 0}, 1, "top right texel");
  ExpectNear(At(5, 35), {0, 0, 255}, 1, "bottom left texel");
  ExpectNear(At(70, 110), {255, 255, 0}, 1, "inside the scissor");
  ExpectNear(At(70, 95), kClearRgb, 1, "above the scissor");
  ExpectNear(At(85, 110), kClearRgb, 1, "right of the scissor");

  const uint8_t black[4] = {0, 0, 0, 255};
  ASSERT_TRUE(renderer_->UpdateTexture(tex, 0, 0, 1, 1, black));
  // Starting at column 1 with a width of 2 would reach column 3 of a texture 2 wide, so the update
  // must be refused and change nothing.
  EXPECT_FALSE(renderer_->UpdateTexture(tex, 1, 1, 2, 1, black));
  Draw();
  ExpectNear(At(5, 5), {0, 0, 0}, 1, "updated texel");
  ExpectNear(At(35, 5), {0, 255, 0}, 1, "untouched texel");
  renderer_->FreeTexture(tex);
}

TEST_F(GlRendererTest, KeyLightCastsAShadowBesideTheBox) {
  Material floor;
  floor.baseColor = Color(0.9f, 0.9f, 0.9f, 1.0f);
  floor.specular = 0.0f;
  // The floor receives the shadow but casts none, so the darkening comes from the box.
  floor.flags = kMaterialNoShadowCast;
  list_.opaque.push_back(
      {cube_,
       glm::translate(Mat4(1.0f), Vec3(0, -1.0f, 0)) * glm::scale(Mat4(1.0f), Vec3(8, 0.1f, 8)),
       floor});
  Material grey;
  list_.opaque.push_back(
      {cube_,
       glm::translate(Mat4(1.0f), Vec3(-0.4f, -0.2f, 0)) * glm::scale(Mat4(1.0f), Vec3(0.4f)),
       grey});
  // Light from the upper left, so the shadow falls on the floor to the right of the box.
  list_.light.direction = {1.0f, -1.0f, 0.0f};
  // The light moves one unit right for each unit down. The box's centre is 0.75 above the floor's
  // top at y = -0.95, so its shadow is centred near x = -0.4 + 0.75 = 0.35, clear of the box
  // itself.
  list_.light.shadowStrength = 1.0f;
  list_.camera.position = {0, 1.5f, 3};
  list_.camera.rotation = glm::angleAxis(glm::radians(-30.0f), Vec3(1, 0, 0));

  // The same scene is drawn without and with shadows, and the first picture is copied because Draw
  // overwrites pixels_.
  list_.light.shadows = false;
  Draw();
  const std::vector<uint8_t> lit = pixels_;
  list_.light.shadows = true;
  Draw();

  // A shadow darkens a clear patch of the floor, and nothing gets brighter.
  int darkest = 0, brighter = 0;
  for (size_t i = 0; i < lit.size(); i += 4) {
    const int change =
        (lit[i] + lit[i + 1] + lit[i + 2]) - (pixels_[i] + pixels_[i + 1] + pixels_[i + 2]);
    // Positive means darker with shadows on, summed over three channels. An allowance of 3 covers
    // a rounding step in each channel.
    darkest = std::max(darkest, change);
    if (change < -3) ++brighter;
  }
  EXPECT_GT(darkest, 60) << "no shadow on the floor";
  EXPECT_EQ(brighter, 0);
  // The corner far from the box keeps its light.
  const size_t corner = (static_cast<size_t>(kHeight - 3) * kWidth + 2) * 4;
  EXPECT_NEAR(lit[corner] + lit[corner + 1] + lit[corner + 2],
              pixels_[corner] + pixels_[corner + 1] + pixels_[corner + 2], 3);
}

TEST_F(GlRendererTest, ShadowBlobDarkensOnlyTheSurfaceUnderIt) {
  Material floor;
  floor.flags = kMaterialUnlit;
  floor.baseColor = {0.9f, 0.9f, 0.9f, 1.0f};
  // The slab is 4 units wide and high, more than the camera sees at that distance, so both samples
  // fall on it. Being unlit it has one flat colour, and a change can come from the blob alone.
  list_.opaque.push_back({cube_, glm::scale(Mat4(1.0f), Vec3(4, 4, 0.1f)), floor});
  Draw();
  const Rgb before = At(kWidth / 2, kHeight / 2);
  // A disc on the front face of the slab, facing the camera.
  list_.blobs.push_back({Vec3(0, 0, 0.05f), Vec3(0, 0, 1), 0.3f, 0.5f});
  Draw();
  EXPECT_LT(Sum(At(kWidth / 2, kHeight / 2)), Sum(before) - 100) << "no blob at the centre";
  // Row 12 is 88 rows above the centre, still on the slab.
  ExpectNear(At(kWidth / 2, 12), before, 1, "well outside the blob");
}

TEST_F(GlRendererTest, TransparentItemsBlendBackToFrontWhateverTheOrder) {
  Material nearRed, farBlue;
  nearRed.baseColor = {1, 0, 0, 1};
  farBlue.baseColor = {0, 0, 1, 1};
  for (Material* m : {&nearRed, &farBlue}) {
    m->flags = kMaterialUnlit;
    m->opacity = 0.5f;
  }
  // Red stands at z = 1, nearer to the camera, and blue at z = -1, so red has to be blended last.
  const MeshItem nearItem{cube_, glm::translate(Mat4(1.0f), Vec3(0, 0, 1)), nearRed};
  const MeshItem farItem{cube_, glm::translate(Mat4(1.0f), Vec3(0, 0, -1)), farBlue};
  list_.transparent = {nearItem, farItem};
  Draw();
  const Rgb first = At(kWidth / 2, kHeight / 2);
  list_.transparent = {farItem, nearItem};
  Draw();
  const Rgb second = At(kWidth / 2, kHeight / 2);
  ExpectNear(second, first, 1, "submission order");
  // Half-and-half blending over the clear colour gives blue first, red channel 246 / 2 = 123 and
  // blue channel about 235; then red, about 189 and 118. In the wrong order blue would come out
  // stronger.
  EXPECT_GT(first[0], first[2] + 40) << "the near red layer should lie on top";
}

TEST_F(GlRendererTest, FreedOrUnknownMeshesDrawNothing) {
  const MeshId gone = renderer_->UploadMesh(mesh_gen::Box({1, 1, 1}));
  renderer_->FreeMesh(gone);
  Material m;
  m.flags = kMaterialUnlit;
  m.baseColor = {0, 0, 0, 1};
  list_.opaque.push_back({gone, Mat4(1.0f), m});
  // 0 is what a MeshId holds before an upload, so it must be passed over just like a freed one.
  list_.opaque.push_back({0, Mat4(1.0f), m});
  Draw();
  ExpectNear(At(kWidth / 2, kHeight / 2), kClearRgb, 1, "centre");
  // A missing mesh has to be dropped before it costs a draw call, not drawn as an empty one.
  EXPECT_EQ(renderer_->Stats().drawCalls, 0);
}

TEST_F(GlRendererTest, ParticlesAreRoundDotsFacingTheCamera) {
  ParticleBatch batch;
  Particle p;
  p.size = 1.0f;
  p.color = {1, 1, 1, 1};
  batch.particles.push_back(p);
  list_.particles.push_back(batch);
  // The camera looks at the dot from the side; it still faces the camera.
  list_.camera.position = {3, 0, 0};
  // A quarter turn about Y makes the camera look along -X, from x = 3 towards the dot at the
  // origin.
  list_.camera.rotation = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));
  Draw();
  const Rgb centre = At(kWidth / 2, kHeight / 2);
  EXPECT_GT(Sum(centre), Sum(kClearRgb) + 20) << "no dot at the centre";
  // The quad's corner lies outside the round dot.
  const int quadHalf =
      static_cast<int>(0.5f / (3.0f * std::tan(glm::radians(20.0f))) * kHeight / 2);
  // Half a unit seen from 3 units away is 0.5 / (3 * tan(20)) * 100, about 45 pixels. A sample 43
  // pixels along both axes is inside the square quad but about 61 from the centre, outside a
  // circle of radius 45.
  ExpectNear(At(kWidth / 2 + quadHalf - 2, kHeight / 2 - quadHalf + 2), kClearRgb, 2, "corner");
}

// A small moving figure on a software rasteriser is lit from cosines worked out per vertex;
// it must look like the same figure lit per pixel: the same colours, highlight and rim.
TEST_F(GlRendererTest, SmallMovingFiguresLookAsIfLitPerPixel) {
  if (!renderer_->IsSoftware()) GTEST_SKIP() << "figures are lit per vertex on software only";
  const MeshId head = renderer_->UploadMesh(mesh_gen::Sphere(0.5f, 16, 22));
  const MeshId arm = renderer_->UploadMesh(mesh_gen::Capsule(0.15f, 0.9f, 8));
  Material skin, sleeve;
  ASSERT_TRUE(ParseHexColor("#FFDCC4", skin.baseColor));
  ASSERT_TRUE(ParseHexColor("#7FD1B9", sleeve.baseColor));
  sleeve.emission = {0.1f, 0.05f, 0.0f, 1.0f};
  sleeve.shininess = 60.0f;
  sleeve.specular = 0.6f;
  list_.opaque = {{head, glm::translate(Mat4(1.0f), Vec3(0, 0.4f, 0)), skin},
                  {arm,
                   glm::translate(Mat4(1.0f), Vec3(0.2f, -0.6f, 0.2f)) *
                       glm::rotate(Mat4(1.0f), 0.5f, Vec3(0, 0, 1)),
                   sleeve}};
  // With shadows off, the two pictures differ in how the figure's light is worked out and in
  // nothing else.
  list_.light.shadows = false;
  for (MeshItem& item : list_.opaque) item.still = true;  // scenery is lit per pixel
  Draw();
  Draw();
  const std::vector<uint8_t> perPixel = pixels_;
  // Clearing the flag is what makes the figure count as moving; meshes, places and materials stay
  // the same.
  for (MeshItem& item : list_.opaque) item.still = false;
  Draw();

  int covered = 0, far = 0;
  long total = 0;
  int brightest[2] = {0, 0};
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    // The largest difference among the three channels of this pixel.
    int d = 0;
    for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(pixels_[i + k] - perPixel[i + k]));
    // Background is judged on the per-pixel picture and left out. Counting it would pull the mean
    // difference down, and its brightness would drown the highlight.
    const bool clear = std::abs(perPixel[i] - kClearRgb[0]) +
                           std::abs(perPixel[i + 1] - kClearRgb[1]) +
                           std::abs(perPixel[i + 2] - kClearRgb[2]) <=
                       3;
    if (clear) continue;
    ++covered;
    total += d;
    far += d > 24;
    brightest[0] = std::max(brightest[0], perPixel[i] + perPixel[i + 1] + perPixel[i + 2]);
    brightest[1] = std::max(brightest[1], pixels_[i] + pixels_[i + 1] + pixels_[i + 2]);
  }
  // At least a tenth of the 24000 pixels must show the figure, or the averages below would mean
  // little.
  ASSERT_GT(covered, kWidth * kHeight / 10) << "the figure is missing";
  EXPECT_LT(static_cast<double>(total) / covered, 3.0) << "the moving figure looks different";
  // One pixel in a hundred may be off by more than 24 in a channel, as can happen along an edge.
  EXPECT_LE(far, covered / 100) << "pixels far from their per-pixel colour";
  EXPECT_NEAR(brightest[1], brightest[0], 24) << "the highlight changed";
  renderer_->FreeMesh(head);
  renderer_->FreeMesh(arm);
}

// Still items drawn from the kept picture, with moving ones and UI over them, look as if all
// were drawn again; the picture follows a change, and what hides behind it is not drawn.
TEST_F(GlRendererTest, KeptSceneryLooksLikeDrawingItAllAgain) {
  if (!renderer_->IsSoftware()) GTEST_SKIP() << "still scenery is kept on software only";
  std::vector<uint8_t> texels = {255, 0, 0,   255, 0,   255, 0,   255,
                                 0,   0, 255, 255, 255, 255, 255, 255};
  const TextureId tex = renderer_->CreateTexture(2, 2, texels.data(), false);
  auto at = [](const Vec3& p, const Vec3& size) {
    return glm::translate(Mat4(1.0f), p) * glm::scale(Mat4(1.0f), size);
  };
  Material wall, lilac, glass, mint;
  wall.baseColor = {0.96f, 0.89f, 0.85f, 1};
  lilac.baseColor = {0.72f, 0.61f, 0.88f, 1};
  glass.baseColor = {1, 1, 1, 1};
  glass.opacity = 0.3f;
  glass.flags = kMaterialGlassHighlight | kMaterialDoubleSided;
  mint.baseColor = {0.5f, 0.82f, 0.73f, 1};
  // In order: back wall, lilac box, a mint box in front on the right, a tiny mint box wholly
  // behind the lilac one, and a larger one that shows in part. The checks below rely on these
  // indices and on what covers what.
  list_.opaque = {{cube_, at({0, 0, -2}, {6, 8, 0.1f}), wall},
                  {cube_, at({-0.3f, -0.3f, 0}, {0.5f, 0.8f, 0.5f}), lilac},
                  {cube_, at({0.35f, 0.4f, 0.3f}, {0.4f, 0.4f, 0.4f}), mint},
                  {cube_, at({-0.3f, -0.3f, -0.5f}, {0.1f, 0.1f, 0.1f}), mint},
                  // Moving, mostly behind the lilac box: the kept depth must hide that part.
                  {cube_, at({-0.3f, -0.6f, -0.5f}, {0.4f, 0.4f, 0.4f}), mint}};
  list_.transparent = {{cube_, at({0.3f, -0.6f, -1.5f}, {0.6f, 0.6f, 0.2f}), glass}};
  AddUiQuad(2, 2, 20, 20, Color(1.0f), tex);
  AddUiQuad(0, 0, kWidth, kHeight, Color(1, 1, 0, 1), 0, true, {90, 170, 20, 20});
  AddUiQuad(70, 60, 20, 20, Color(0.9f, 0.4f, 0.5f, 1));  // over the moving box
  // One batch of two quads, the first over the moving box: only the second can be kept.
  AddUiQuad(75, 45, 10, 10, Color(0.2f, 0.3f, 0.9f, 1));
  AddUiQuad(95, 120, 12, 12, Color(0.2f, 0.3f, 0.9f, 1));
  // Both quads' vertices lie next to each other, so dropping the last batch and doubling the count
  // of the one before it joins them into a single batch of 12.
  list_.ui.batches.pop_back();
  list_.ui.batches.back().vertexCount = 12;
  list_.light.shadows = false;  // moving casters would change the shadows on still items
  // The reference picture, taken while no item is marked still and everything is drawn afresh.
  Draw();
  const std::vector<uint8_t> drawnAgain = pixels_;

  // The wall, the lilac box and the glass keep still; the mint boxes move.
  for (size_t i : {0u, 1u}) list_.opaque[i].still = true;
  list_.transparent[0].still = true;
  for (int frame = 0; frame < 3; ++frame) Draw();
  // What the window's depth buffer held before a frame must not matter, only the kept depth.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // glClear leaves the depth buffer alone while depth writes are masked off, so the mask has to be
  // on first.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  Draw();
  const RenderStats& s = renderer_->Stats();
  // Three scene items and three quads. The two quads over the moving mint box have to be drawn
  // after it and can't be part of the kept picture.
  EXPECT_EQ(s.keptItems, 6) << "wall, box, glass, two corner quads and the far quad";
  EXPECT_EQ(s.occludedItems, 1) << "the small box behind the lilac one";
  int differing = 0;
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    // Counts channels, not pixels: at most 240 of the 72000 may be off by more than 8.
    for (int k = 0; k < 3; ++k) differing += std::abs(pixels_[i + k] - drawnAgain[i + k]) > 8;
  }
  // Triangle edges may land a pixel apart; anything more is a fault.
  EXPECT_LE(differing, kWidth * kHeight / 100);
  // This quad spans 2 to 22 on both axes, so a texel covers 10 pixels: row 5 is in the top row of
  // texels and row 18 in the bottom one.
  ExpectNear(At(5, 5), {255, 0, 0}, 1, "the kept textured quad, top left texel");
  ExpectNear(At(5, 18), {0, 0, 255}, 1, "the kept textured quad, bottom left texel");
  ExpectNear(At(100, 180), {255, 255, 0}, 1, "inside the kept quad's scissor");
  ExpectNear(At(80, 70), {230, 102, 128}, 2, "the quad over the moving box");
  ExpectNear(At(80, 50), {51, 77, 230}, 2, "the split batch's quad over the moving box");
  ExpectNear(At(101, 126), {51, 77, 230}, 2, "the split batch's kept quad");

  // A still item that changes shows at once.
  list_.opaque[1].material.baseColor = {0.9f, 0.1f, 0.1f, 1};
  Draw();
  // Column 42, row 114 lies on the front of the lilac box, which covers about columns 5 to 55 and
  // rows 90 to 170. The box is still marked as still, so the kept picture has to be renewed
  // because of its material.
  const Rgb changed = At(kWidth / 2 - 18, kHeight / 2 + 14);
  EXPECT_GT(changed[0], changed[2] + 80) << "the box turned red";
  renderer_->FreeTexture(tex);
}

// The same shaders must build as GLSL ES 3.00, for a GLES-only device.
TEST(GlRendererGlesTest, EveryShaderVariantBuildsOnOpenGlEs) {
  // This test makes its own window, so it saves the driver name itself and puts it back before it
  // may skip.
  const char* old = std::getenv("SDL_VIDEODRIVER");
  const std::string oldDriver = old ? old : "";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions options;
  options.width = 64;
  options.height = 64;
  options.glesOnly = true;
  std::string error;
  auto window = SdlWindow::Create(options, error);
  if (oldDriver.empty()) {
    unsetenv("SDL_VIDEODRIVER");
  } else {
    setenv("SDL_VIDEODRIVER", oldDriver.c_str(), 1);
  }
  if (!window) GTEST_SKIP() << "no OpenGL ES context: " << error;
  ASSERT_TRUE(window->IsGles());
  std::vector<std::string> errors;
  // Error lines logged from here on are collected, so a shader problem that is only logged still
  // fails the test.
  auto previous = Log::SetCapture([&](LogLevel level, const std::string& text) {
    if (level == LogLevel::Error) errors.push_back(text);
  });
  {
    // The inner scope destroys the renderer while the log is still captured and the window still
    // exists.
    auto renderer = GlRenderer::Create(error);
    ASSERT_NE(renderer, nullptr) << error;
    EXPECT_TRUE(renderer->IsGles());
    const MeshId cube = renderer->UploadMesh(mesh_gen::Box({1, 1, 1}));
    DrawList list;
    list.camera.position = {0, 0, 3};
    list.camera.viewportWidth = list.camera.viewportHeight = 64;
    // One item per shader variant: flags and specular pick them.
    const uint32_t flagSets[] = {0,
                                 kMaterialUnlit,
                                 kMaterialGlassHighlight,
                                 kMaterialLiquid,
                                 kMaterialLiquid | kMaterialGlassHighlight,
                                 kMaterialNoShadowReceive};
    for (uint32_t flags : flagSets) {
      // Six flag sets times two specular values, each once opaque and once transparent, make 24
      // items, which is why more than 20 draw calls are expected below.
      for (float specular : {0.0f, 0.3f}) {
        Material m;
        m.flags = flags;
        m.specular = specular;
        list.opaque.push_back({cube, glm::scale(Mat4(1.0f), Vec3(0.5f)), m});
        // The opaque item holds its own copy of the material by now, so this changes the
        // transparent one alone.
        m.opacity = 0.5f;
        list.transparent.push_back({cube, Mat4(1.0f), m});
      }
    }
    ParticleBatch batch;
    // One default particle and one UI triangle are enough to bring the shaders of those two passes
    // into use.
    batch.particles.push_back({});
    list.particles.push_back(batch);
    list.ui.vertices = {
        {{0, 0}, {0, 0}, Color(1)}, {{8, 0}, {1, 0}, Color(1)}, {{8, 8}, {1, 1}, Color(1)}};
    list.ui.batches.push_back({0, 0, 3, false, {}});
    renderer->Render(list);
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(pixels, w, h));
    EXPECT_GT(renderer->Stats().drawCalls, 20);
  }
  Log::SetCapture(previous);
  // GoogleTest evaluates the streamed message on failure only, so front() is not called on an
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace plat
