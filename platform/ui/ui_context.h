#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace plat {

class Canvas;
class Engine;
class GameObject;
class Graphic;
class LayoutGroup;
class UiResources;

// One graphic under a screen point.
struct UiHit {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  const std::string& tag() const;
};

// The UI of one engine: its canvases, the layout groups that watch their children, and the
// sprites and fonts. Reached as engine.Service<UiContext>() (or UiContextOf(engine)).
class UiContext {
 public:
  void SetResources(UiResources* resources);
  UiResources* resources() const { return resources_; }
  // Changes whenever the resources do, so graphics rebuild what they took from them.
  uint32_t resourcesVersion() const { return resourcesVersion_; }

  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  void CanvasOrderChanged() { orderDirty_ = true; }
  // Active root canvases, lowest sort order first (the draw order; equal orders keep the order
  // they were enabled in).
  const std::vector<Canvas*>& canvases();

  void AddLayoutGroup(LayoutGroup* group);
  void RemoveLayoutGroup(LayoutGroup* group);

  // Brings every canvas's layout up to date; cheap when nothing changed.
  void UpdateLayout();
  // The same, at most once for a given frame number.
  void UpdateLayoutOncePerFrame(int frame);

  // The graphics under a screen point (pixels, origin bottom-left), topmost first: canvases by
  // sort order, then reverse draw order. Inactive objects, graphics that are not ray cast
  // targets, groups that do not block ray casts and points clipped by a mask are left out.
  void RaycastAll(Vec2 screenPoint, std::vector<UiHit>& out);
  bool IsPointOverUI(Vec2 screenPoint);

  // Screen pixels a held pointer must travel before it drags instead of pressing.
  float dragThreshold = 10.0f;

 private:
  struct CanvasEntry {
    Canvas* canvas;
    uint64_t seq;
  };
  std::vector<CanvasEntry> entries_;
  std::vector<Canvas*> sorted_;
  std::vector<LayoutGroup*> groups_;
  std::vector<UiHit> scratch_;
  UiResources* resources_ = nullptr;
  uint32_t resourcesVersion_ = 1;
  uint64_t nextSeq_ = 0;
  bool orderDirty_ = true;
  int lastLayoutFrame_ = -1;
};

UiContext& UiContextOf(Engine& engine);

}  // namespace plat
