// Per-frame cost of the UI on a main-screen-like layout of about 60 objects: a top bar, four
// buttons with labels, a row of customer markers and a scroll strip of 12 items. Measures the
// layout pass plus building the frame's UI draw list, on a still screen and after changes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/assets/text_layout.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/ui/box_ui_resources.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/horizontal_or_vertical_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/library_ui_resources.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_context.h"
#include "platform/ui/ui_renderer.h"

using namespace plat;

namespace {

struct MainScreen {
  // With fonts, texts are laid out by the system fonts (pictures stay plain boxes).
  explicit MainScreen(TextLayout* fonts = nullptr) : real(nullptr, fonts), drawer(engine) {
    Log::SetOutputEnabled(false);
    if (fonts) {
      UiContextOf(engine).SetResources(&real);
    } else {
      UiContextOf(engine).SetResources(&res);
    }
    for (const char* path : {"Sprites/UI/Panel", "Sprites/UI/Button", "Sprites/UI/Coin"}) {
      Sprite s;
      s.path = path;
      s.size = {120, 120};
      s.border = Vec4(30);
      res.AddSprite(s);
    }
    Scene& scene = engine.scene();
    RectTransform* root = CreateUiObject(scene, "Canvas", nullptr);
    root->gameObject()->AddComponent<Canvas>();

    // Top bar: panel, coin icon, coin counter, day.
    RectTransform* bar = Node("TopBar", root, {0, 1}, {1, 1}, {0, -48}, {-96, 160});
    Img(bar, "Sprites/UI/Panel", ImageType::Sliced);
    Img(Node("Coin", bar, {0, 0.5f}, {0, 0.5f}, {100, 0}, {96, 96}), "Sprites/UI/Coin");
    coins = Label(Node("Coins", bar, {0, 0.5f}, {0, 0.5f}, {260, 0}, {200, 64}), "1250");
    Label(Node("Day", bar, {1, 0.5f}, {1, 0.5f}, {-140, 0}, {240, 64}), "Day 3");

    // Customer markers, each with a VIP and a special badge.
    RectTransform* row = Node("Clients", root, {0.5f, 1}, {0.5f, 1}, {0, -300}, {700, 120});
    row->gameObject()->AddComponent<HorizontalLayoutGroup>()->SetSpacing(20);
    for (int i = 0; i < 5; ++i) {
      RectTransform* m = Node("Client", row, {0, 1}, {0, 1}, {0, 0}, {120, 120});
      Img(m, "Sprites/UI/Coin");
      Img(Node("Vip", m, {1, 1}, {1, 1}, {0, 0}, {40, 40}), "Sprites/UI/Coin");
      Img(Node("Special", m, {0, 1}, {0, 1}, {0, 0}, {40, 40}), "Sprites/UI/Coin");
    }

    // Speech bubble with the wanted perfume.
    RectTransform* talk = Node("Talk", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {700, 300});
    Img(talk, "Sprites/UI/Panel", ImageType::Sliced);
    Img(Node("TalkImg", talk, {0, 0.5f}, {0, 0.5f}, {120, 0}, {160, 160}), "Sprites/UI/Coin");
    Label(Node("TalkText", talk, {0, 0}, {1, 1}, {100, 0}, {-240, -40}),
          "A fresh rose scent for my sister's wedding, please!");

    // Four buttons with labels.
    const char* names[] = {"Start", "Shop", "Skin", "Set"};
    for (int i = 0; i < 4; ++i) {
      const Vec2 at = i == 0 ? Vec2(0, 260) : Vec2(-360 + 360 * (i - 1), 80);
      RectTransform* b =
          Node(names[i], root, {0.5f, 0}, {0.5f, 0}, at, i == 0 ? Vec2(520, 150) : Vec2(300, 120));
      Img(b, "Sprites/UI/Button", ImageType::Sliced);
      b->gameObject()->AddComponent<Button>();
      Label(Node("Label", b, {0, 0}, {1, 1}, {0, 0}, {0, 0}), names[i]);
      if (i == 0) start = b;
    }

    // A horizontal scroll strip of 12 items that sizes itself.
    RectTransform* view = Node("Strip", root, {0, 0.5f}, {1, 0.5f}, {0, -200}, {-96, 320});
    Img(view, "Sprites/UI/Panel", ImageType::Sliced);
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    content = Node("Content", view, {0, 0}, {0, 1}, {0, 0}, {0, 0});
    content->SetPivot({0, 0.5f});
    auto* h = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->SetPadding({24, 24, 20, 20});
    h->SetSpacing(24);
    content->gameObject()->AddComponent<ContentSizeFitter>()->SetFit(
        ContentSizeFitter::FitMode::PreferredSize, ContentSizeFitter::FitMode::Unconstrained);
    scroll->SetContent(content);
    for (int i = 0; i < 12; ++i) {
      RectTransform* item = Node("Item", content, {0, 1}, {0, 1}, {0, 0}, {240, 280});
      Img(item, "Sprites/UI/Button", ImageType::Sliced);
      Label(Node("Name", item, {0, 0}, {1, 0}, {0, 20}, {0, 60}), "Rose");
    }
    UiContextOf(engine).UpdateLayout();
    Frame();
  }
  ~MainScreen() { UiContextOf(engine).SetResources(nullptr); }

  RectTransform* Node(const char* name, Transform* parent, Vec2 aMin, Vec2 aMax, Vec2 pos,
                      Vec2 size) {
    RectTransform* rt = CreateUiObject(engine.scene(), name, parent);
    rt->SetAnchors(aMin, aMax);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    ++objects;
    return rt;
  }
  void Img(RectTransform* rt, const char* sprite, ImageType type = ImageType::Simple) {
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->SetSprite(sprite);
    img->SetType(type);
  }
  Text* Label(RectTransform* rt, const char* text) {
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(text);
    return t;
  }
  // One frame of UI work: the layout pass and the draw list.
  void Frame() {
    list.Clear();
    UiContextOf(engine).UpdateLayout();
    drawer.Append(list, gpu, {1080, 1920});
  }

  Engine engine;
  BoxUiResources res;
  LibraryUiResources real;
  NullRenderer gpu;
  UiRenderer drawer;
  UiList list;
  Text* coins = nullptr;
  RectTransform* start = nullptr;
  RectTransform* content = nullptr;
  int objects = 1;
};

void BM_UiStillScreen(benchmark::State& state) {
  MainScreen s;
  for (auto _ : state) {
    s.Frame();
    benchmark::DoNotOptimize(s.list.vertices.data());
  }
  state.counters["objects"] = s.objects;
  state.counters["vertices"] = static_cast<double>(s.list.vertices.size());
  state.counters["batches"] = static_cast<double>(s.list.batches.size());
}
BENCHMARK(BM_UiStillScreen);

// The layout pass alone on a still screen: nothing is dirty, so it only checks flags.
void BM_UiLayoutStillScreen(benchmark::State& state) {
  MainScreen s;
  for (auto _ : state) UiContextOf(s.engine).UpdateLayout();
}
BENCHMARK(BM_UiLayoutStillScreen);

// The coin counter ticks, the strip scrolls and the start button pulses: a busy frame.
void BM_UiAfterChanges(benchmark::State& state) {
  MainScreen s;
  int n = 0;
  for (auto _ : state) {
    ++n;
    s.coins->SetText(std::to_string(1000 + n % 500));
    s.content->SetAnchoredPosition({-static_cast<float>(n % 1600), 0});
    s.start->SetSizeDelta({520 + static_cast<float>(n % 20), 150});
    s.Frame();
    benchmark::DoNotOptimize(s.list.vertices.data());
  }
}
BENCHMARK(BM_UiAfterChanges);

// The same with the system fonts: the counter's text is laid out again each frame.
void BM_UiAfterChangesSystemFonts(benchmark::State& state) {
  TextLayout fonts;
  if (!fonts.HasFonts()) {
    state.SkipWithError("no system fonts");
    return;
  }
  MainScreen s(&fonts);
  int n = 0;
  for (auto _ : state) {
    ++n;
    s.coins->SetText(std::to_string(1000 + n % 500));
    s.content->SetAnchoredPosition({-static_cast<float>(n % 1600), 0});
    s.start->SetSizeDelta({520 + static_cast<float>(n % 20), 150});
    s.Frame();
    benchmark::DoNotOptimize(s.list.vertices.data());
  }
  state.counters["vertices"] = static_cast<double>(s.list.vertices.size());
}
BENCHMARK(BM_UiAfterChangesSystemFonts);

// The window changes size every frame: every rectangle and text is redone.
void BM_UiAfterResize(benchmark::State& state) {
  MainScreen s;
  int n = 0;
  for (auto _ : state) {
    s.engine.SetScreenSize(++n % 2 ? Vec2(540, 960) : Vec2(600, 1000));
    s.Frame();
    benchmark::DoNotOptimize(s.list.vertices.data());
  }
}
BENCHMARK(BM_UiAfterResize);

}  // namespace
