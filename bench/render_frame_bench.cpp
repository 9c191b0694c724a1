// Frame cost of the OpenGL renderer on a small shop scene at the default 540x960 portrait
// size, offscreen.
// OLFACTRA_RENDER_PNG=path writes the last frame, to look at the scene.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl_renderer.h"
#include "platform/sdl/sdl_window.h"

namespace plat {
namespace {

Color Hex(const char* text) {
  Color c(1.0f);
  ParseHexColor(text, c);
  return c;
}

Mat4 At(const Vec3& p, const Vec3& scale = Vec3(1.0f), float yawDegrees = 0.0f) {
  return glm::translate(Mat4(1.0f), p) *
         glm::rotate(Mat4(1.0f), glm::radians(yawDegrees), Vec3(0, 1, 0)) *
         glm::scale(Mat4(1.0f), scale);
}

Material Matte(const char* hex) {
  Material m;
  m.baseColor = Hex(hex);
  m.specular = 0.0f;
  return m;
}

Material Shiny(const char* hex, float shininess, float specular) {
  Material m;
  m.baseColor = Hex(hex);
  m.shininess = shininess;
  m.specular = specular;
  return m;
}

void AddQuad(UiList& ui, float x, float y, float w, float h, const Color& c) {
  const auto first = static_cast<uint32_t>(ui.vertices.size());
  const UiVertex a{{x, y}, {0, 0}, c}, b{{x + w, y}, {1, 0}, c};
  const UiVertex d{{x + w, y + h}, {1, 1}, c}, e{{x, y + h}, {0, 1}, c};
  ui.vertices.insert(ui.vertices.end(), {a, b, d, a, d, e});
  ui.batches.push_back({0, first, 6, false, {}});
}

// A counter with a perfume bottle and a round head, and a button; the full shop adds shelves
// of bottles, a mortar with its rod, a ring and sparkles. Shadows come from the key light's
// shadow map, or from soft blobs under the things on the counter.
void BuildShop(Renderer& r, DrawList& list, int w, int h, bool full, bool shadowMap) {
  using namespace mesh_gen;
  list.Clear();
  list.clearColor = Hex("#F6E3D8");
  list.camera.position = {0.0f, 1.9f, 2.1f};
  list.camera.rotation = glm::angleAxis(glm::radians(-24.0f), Vec3(1, 0, 0));
  list.camera.fovY = 40.0f;
  // The counter top is what this view frames; shadows there get every texel.
  list.light.shadowCenter = {0.0f, 1.2f, 0.0f};
  list.light.shadowRadius = 0.8f;
  list.light.shadows = shadowMap;
  auto blob = [&](const Vec3& at, float radius) {
    if (!shadowMap)
      list.blobs.push_back({at + Vec3(0.03f, 0, -0.02f), Vec3(0, 1, 0), radius, 0.3f});
  };
  list.camera.viewportWidth = w;
  list.camera.viewportHeight = h;

  // A top bar and a primary button with its darker bottom edge.
  const float s = static_cast<float>(w) / 1080.0f;
  AddQuad(list.ui, 48 * s, 48 * s, 300 * s, 96 * s, Color(1, 1, 1, 0.85f));
  AddQuad(list.ui, 280 * s, 1660 * s, 520 * s, 150 * s, Hex("#B84E72"));
  AddQuad(list.ui, 280 * s, 1652 * s, 520 * s, 140 * s, Hex("#E86A92"));

  Material floor = Matte("#FFF6EE"), wall = Matte("#F6E3D8");
  floor.flags = wall.flags = kMaterialNoShadowCast;
  list.opaque.push_back({r.UploadMesh(Box({8, 0.2f, 8})), At({0, -0.1f, 0}), floor});
  list.opaque.push_back({r.UploadMesh(Box({8, 6, 0.2f})), At({0, 3, -2.2f}), wall});

  const MeshId shelf = full ? r.UploadMesh(RoundedBox({2.4f, 0.06f, 0.3f}, 0.02f, 1)) : 0;
  const MeshId small = r.UploadMesh(Lathe({{0, 0},
                                           {0.07f, 0},
                                           {0.08f, 0.02f},
                                           {0.08f, 0.16f},
                                           {0.04f, 0.21f},
                                           {0.03f, 0.25f},
                                           {0, 0.25f}},
                                          12));
  const char* colours[] = {"#E86A92", "#B79CE0", "#7FD1B9", "#FFB38A", "#F2C14E"};
  for (int row = 0; row < (full ? 2 : 0); ++row) {
    const float y = 1.85f + 0.55f * row;
    list.opaque.push_back({shelf, At({0, y, -1.95f}), Matte("#8C5A3C")});
    for (int k = 0; k < 6; ++k) {
      Material m = Shiny(colours[(k + 2 * row) % 5], 40, 0.35f);
      m.emission = m.baseColor * 0.2f;
      list.opaque.push_back({small, At({-0.62f + 0.25f * k, y + 0.03f, -1.95f}), m});
    }
  }

  list.opaque.push_back(
      {r.UploadMesh(RoundedBox({2.2f, 1.0f, 0.9f}, 0.05f, 2)), At({0, 0.5f, 0}), Matte("#C8956A")});
  list.opaque.push_back({r.UploadMesh(RoundedBox({2.35f, 0.08f, 1.0f}, 0.03f, 2)),
                         At({0, 1.04f, 0}), Shiny("#F4F1EC", 40, 0.3f)});
  const float top = 1.08f;

  // The perfume bottle: glass around a glowing liquid, a gold cap.
  const std::vector<Vec2> glass = {{0, 0},         {0.15f, 0},      {0.17f, 0.015f}, {0.18f, 0.05f},
                                   {0.18f, 0.27f}, {0.165f, 0.32f}, {0.07f, 0.36f},  {0.05f, 0.38f},
                                   {0.05f, 0.43f}, {0, 0.43f}};
  const std::vector<Vec2> liquid = {{0, 0.02f},      {0.15f, 0.02f}, {0.16f, 0.05f}, {0.16f, 0.27f},
                                    {0.145f, 0.31f}, {0.06f, 0.35f}, {0, 0.35f}};
  const Vec3 bottleAt(0.05f, top, 0.05f);
  blob(bottleAt, 0.24f);
  Material juice = Shiny("#B79CE0", 40, 0.4f);
  juice.emission = Hex("#2A1640");
  juice.flags = kMaterialLiquid | kMaterialDoubleSided;
  juice.liquid = {top, top + 0.22f, Hex("#E86A92"), Hex("#FFE3EE"), 0.012f};
  list.opaque.push_back({r.UploadMesh(Lathe(liquid, 20)), At(bottleAt), juice});
  Material glassLook = Shiny("#FFFFFF", 80, 0.9f);
  glassLook.opacity = 0.22f;
  glassLook.flags = kMaterialGlassHighlight | kMaterialDoubleSided;
  list.transparent.push_back({r.UploadMesh(Lathe(glass, 20)), At(bottleAt), glassLook});
  list.opaque.push_back({r.UploadMesh(Cylinder(0.065f, 0.08f, 16)),
                         At(bottleAt + Vec3(0, 0.47f, 0)), Shiny("#F2C14E", 60, 0.6f)});

  list.opaque.push_back({r.UploadMesh(Sphere(0.11f, 10, 16)), At({0.34f, top + 0.11f, 0.0f}),
                         Shiny("#7FD1B9", 30, 0.3f)});
  blob({0.34f, top, 0.0f}, 0.15f);
  if (!full) return;

  // The mortar with its rod, a ring, sparkles.
  const std::vector<Vec2> mortar = {{0, 0},          {0.13f, 0},     {0.16f, 0.04f}, {0.17f, 0.14f},
                                    {0.15f, 0.155f}, {0.13f, 0.08f}, {0.08f, 0.04f}, {0, 0.04f}};
  list.opaque.push_back(
      {r.UploadMesh(Lathe(mortar, 20)), At({-0.33f, top, -0.05f}), Shiny("#B79CE0", 20, 0.2f)});
  blob({-0.33f, top, -0.05f}, 0.22f);
  list.opaque.push_back({r.UploadMesh(Capsule(0.025f, 0.3f, 12)),
                         At({-0.37f, top + 0.17f, -0.05f}) *
                             glm::rotate(Mat4(1.0f), glm::radians(25.0f), Vec3(0, 0, 1)),
                         Matte("#8C5A3C")});
  list.opaque.push_back({r.UploadMesh(Torus(0.06f, 0.02f, 20, 10)), At({0.2f, top + 0.02f, 0.3f}),
                         Shiny("#F2C14E", 50, 0.5f)});

  ParticleBatch sparkles;
  sparkles.additive = true;
  for (int i = 0; i < 10; ++i) {
    Particle p;
    const float a = 0.63f * static_cast<float>(i);
    p.position =
        bottleAt + Vec3(0.2f * std::cos(a), 0.45f + 0.05f * std::sin(3.0f * a), 0.2f * std::sin(a));
    p.size = 0.035f;
    p.color = Hex("#F2C14E");
    sparkles.particles.push_back(p);
  }
  list.particles.push_back(sparkles);
}

// An offscreen window and a renderer on it; when either cannot be made the benchmark is
// skipped with the reason. The renderer goes before the window's context.
struct OffscreenGl {
  OffscreenGl(benchmark::State& state, const WindowOptions& options,
              const GlRendererOptions& rendererOptions = {}) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    window = SdlWindow::Create(options, error);
    if (!window) {
      state.SkipWithError(("no OpenGL context: " + error).c_str());
      return;
    }
    renderer = GlRenderer::Create(error, rendererOptions);
    if (!renderer) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  // The last frame, where OLFACTRA_RENDER_PNG names a file for it.
  void WriteLastFrame() const {
    const char* png = std::getenv("OLFACTRA_RENDER_PNG");
    if (!png) return;
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (renderer->ReadPixels(pixels, w, h)) WritePng(png, w, h, pixels);
  }
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<GlRenderer> renderer;
};

// The full shop with everything but the round head marked still, as the view layer marks
// scenery: a software rasteriser copies the kept picture in and draws only the head and the UI.
void BM_RenderFrameKeptScenery(benchmark::State& state) {
  WindowOptions options;
  options.multisample = false;
  GlRendererOptions rendererOptions;
  rendererOptions.keepScenery = state.range(0) != 0;
  OffscreenGl gl(state, options, rendererOptions);
  if (!gl.renderer) return;
  GlRenderer* renderer = gl.renderer.get();
  const glm::ivec2 size = gl.window->DrawableSize();
  DrawList list;
  BuildShop(*renderer, list, size.x, size.y, true, false);
  const Vec3 head(0.34f, 1.19f, 0.0f);
  for (MeshItem& item : list.opaque) item.still = glm::length(Vec3(item.model[3]) - head) > 0.01f;
  for (MeshItem& item : list.transparent) item.still = true;
  for (int i = 0; i < 3; ++i) {  // the first frames keep the picture
    renderer->Render(list);
    glFinish();
  }
  for (auto _ : state) {
    renderer->Render(list);
    glFinish();
  }
  state.counters["kept"] = renderer->Stats().keptItems;
  state.counters["draws"] = renderer->Stats().drawCalls;
  if (renderer->IsSoftware() && rendererOptions.keepScenery && renderer->Stats().keptItems == 0) {
    state.SkipWithError("the scenery was not kept");
  }
}
BENCHMARK(BM_RenderFrameKeptScenery)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("keep")
    ->Unit(benchmark::kMillisecond);

// Three swaying figures of rounded parts in front of the kept shop, as the customers at the
// counter are: everything but the figures comes from the kept picture, and the figures are
// lit per vertex on a software rasteriser.
void BM_RenderFrameFigures(benchmark::State& state) {
  WindowOptions options;
  options.multisample = false;
  OffscreenGl gl(state, options);
  if (!gl.renderer) return;
  GlRenderer* renderer = gl.renderer.get();
  const glm::ivec2 size = gl.window->DrawableSize();
  DrawList list;
  BuildShop(*renderer, list, size.x, size.y, true, false);
  for (MeshItem& item : list.opaque) item.still = true;
  for (MeshItem& item : list.transparent) item.still = true;
  using namespace mesh_gen;
  const MeshId head = renderer->UploadMesh(Sphere(0.14f, 16, 22));
  const MeshId body = renderer->UploadMesh(Capsule(0.09f, 0.3f, 16));
  const MeshId limb = renderer->UploadMesh(Capsule(0.03f, 0.2f, 8));
  const char* skins[] = {"#FFDCC4", "#8D5A3B", "#E8B48C"};
  const char* clothes[] = {"#3E6FB0", "#FFB38A", "#B79CE0"};
  const size_t firstFigure = list.opaque.size();
  for (int f = 0; f < 3; ++f) {
    Material skin = Shiny(skins[f], 24, 0.25f), cloth = Shiny(clothes[f], 24, 0.25f);
    list.opaque.push_back({head, Mat4(1.0f), skin});
    list.opaque.push_back({body, Mat4(1.0f), cloth});
    list.opaque.push_back({limb, Mat4(1.0f), skin});
    list.opaque.push_back({limb, Mat4(1.0f), skin});
  }
  float t = 0.0f;
  auto sway = [&] {
    t += 1.0f / 60.0f;
    for (int f = 0; f < 3; ++f) {
      const Mat4 base = At({-0.45f + 0.45f * f, 1.1f, -0.6f}) *
                        glm::rotate(Mat4(1.0f), 0.03f * std::sin(2.6f * t + f), Vec3(0, 0, 1));
      MeshItem* parts = &list.opaque[firstFigure + 4 * f];
      parts[0].model = base * At({0, 0.42f, 0});
      parts[1].model = base * At({0, 0.14f, 0});
      parts[2].model = base * At({-0.11f, 0.14f, 0}) *
                       glm::rotate(Mat4(1.0f), 0.1f + 0.1f * std::sin(3.0f * t), Vec3(0, 0, 1));
      parts[3].model = base * At({0.11f, 0.14f, 0}) * glm::rotate(Mat4(1.0f), -0.1f, Vec3(0, 0, 1));
    }
  };
  for (int i = 0; i < 3; ++i) {  // the first frames keep the picture
    sway();
    renderer->Render(list);
    glFinish();
  }
  for (auto _ : state) {
    sway();
    renderer->Render(list);
    glFinish();
  }
  state.counters["kept"] = renderer->Stats().keptItems;
  state.counters["draws"] = renderer->Stats().drawCalls;
  state.counters["triangles"] = renderer->Stats().triangles;
  gl.WriteLastFrame();
}
BENCHMARK(BM_RenderFrameFigures)->Unit(benchmark::kMillisecond);

void BM_RenderFrame(benchmark::State& state) {
  WindowOptions options;
  options.multisample = options.multisampleOnSoftware = state.range(1) != 0;
  OffscreenGl gl(state, options);
  if (!gl.renderer) return;
  GlRenderer* renderer = gl.renderer.get();
  const glm::ivec2 size = gl.window->DrawableSize();
  DrawList list;
  BuildShop(*renderer, list, size.x, size.y, state.range(0) != 0, state.range(2) != 0);
  renderer->Render(list);  // the first frame builds shader variants
  glFinish();
  for (auto _ : state) {
    renderer->Render(list);
    glFinish();  // count the rasteriser's work, not just the submission
  }
  state.counters["samples"] = gl.window->Samples();
  state.counters["draws"] = renderer->Stats().drawCalls;
  state.counters["triangles"] = renderer->Stats().triangles;
  gl.WriteLastFrame();
}
BENCHMARK(BM_RenderFrame)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->ArgNames({"shop", "msaa", "shadowmap"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plat
