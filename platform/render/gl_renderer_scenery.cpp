// How a frame uses the scenery cache: which still items and UI go into it, and whether it is
// drawn anew or reused.
#include "platform/render/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/fingerprint.h"

namespace plat {

GlRenderer::SceneryUse GlRenderer::PlanScenery(const DrawList& list, const Mat4& viewProj,
                                               const Vec3& forward, bool shadowsOn) {
  for (Queued& q : opaqueQueue_) q.kept = false;
  for (Queued& q : transparentQueue_) q.kept = false;
  uiRuns_.clear();
  liveRects_.clear();
  liveArea_ = {};
  // Moving casters would change the shadows on the still items.
  if (!sceneryOn_ || !scenery_.Available() || shadowsOn) {
    lastSceneryKey_ = 0;
    return SceneryUse::None;
  }
  // See-through scenery is kept only when everything that moves lies in front of it, since
  // it blends over what is behind. Depths along the view come from the items' boxes.
  const Vec3& eye = list.camera.position;
  auto span = [&](const Queued& q) {
    Vec2 range(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
    for (int i = 0; i < 8; ++i) {
      const Vec3& lo = q.mesh->lo;
      const Vec3& hi = q.mesh->hi;
      const Vec3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
      const float d = glm::dot(Vec3(q.item->model * Vec4(corner, 1.0f)) - eye, forward);
      range = Vec2(std::min(range.x, d), std::max(range.y, d));
    }
    return range;
  };
  float liveFar = -std::numeric_limits<float>::infinity();
  for (const Queued& q : opaqueQueue_) {
    if (q.visible && !q.item->still) liveFar = std::max(liveFar, span(q).y);
  }
  for (const Queued& q : transparentQueue_) {
    if (!q.item->still) liveFar = std::max(liveFar, span(q).y);
  }
  for (const ShadowBlob& b : list.blobs) {
    liveFar = std::max(liveFar, glm::dot(b.center - eye, forward) + b.radius);
  }
  for (const ParticleBatch& batch : list.particles) {
    for (const Particle& p : batch.particles) {
      liveFar = std::max(liveFar, glm::dot(p.position - eye, forward) + p.size);
    }
  }

  Fingerprint f;
  const CameraView& cam = list.camera;
  f.Add(cam.position);
  f.Add(cam.rotation);
  f.Add(cam.fovY);
  f.Add(cam.nearPlane);
  f.Add(cam.farPlane);
  f.Add(cam.viewportWidth);
  f.Add(cam.viewportHeight);
  f.Add(list.clearColor);
  f.Add(list.ambient);
  f.Add(list.rimLight);
  f.Add(list.light.direction);
  f.Add(list.light.color);
  f.Add(list.light.intensity);
  int kept = 0;
  auto print = [](const Queued& q) {
    Fingerprint item;
    item.Add(q.item->mesh);
    item.Add(q.item->model);
    item.Add(q.item->material);
    return item.value();
  };
  // Opaque items may come in any order (moving items reshuffle the sort), which does not
  // change the picture; see-through ones blend in the order drawn.
  uint64_t opaqueSum = 0;
  for (Queued& q : opaqueQueue_) {
    if (!q.visible || !q.item->still) continue;
    q.kept = true;
    ++kept;
    opaqueSum += print(q);
  }
  f.Add(opaqueSum);
  for (Queued& q : transparentQueue_) {
    if (!q.item->still || !(span(q).x > liveFar)) continue;
    q.kept = true;
    ++kept;
    f.Add(print(q));
  }
  CollectLiveRects(list, viewProj);
  kept += PlanUi(list, f);
  stats_.keptItems = kept;
  const uint64_t key = kept > 0 ? f.value() : 0;
  if (key == 0) {
    lastSceneryKey_ = 0;
    return SceneryUse::None;
  }
  if (scenery_.Holds(key, cam.viewportWidth, cam.viewportHeight)) return SceneryUse::Reuse;
  // A picture is kept once it has been the same two frames running, so a moving camera does
  // not pay for keeping pictures it never reuses.
  const bool settled = key == lastSceneryKey_;
  lastSceneryKey_ = key;
  return settled ? SceneryUse::Keep : SceneryUse::None;
}

void GlRenderer::CollectLiveRects(const DrawList& list, const Mat4& viewProj) {
  const int w = list.camera.viewportWidth, h = list.camera.viewportHeight;
  // Everything that moves may show anywhere in its box, and UI over it is drawn every frame.
  liveRects_.clear();
  for (const Queued& q : opaqueQueue_) {
    if (q.visible && !q.kept) {
      liveRects_.push_back(ProjectBox(viewProj, q.item->model, q.mesh->lo, q.mesh->hi, w, h));
    }
  }
  for (const Queued& q : transparentQueue_) {
    if (!q.kept) {
      liveRects_.push_back(ProjectBox(viewProj, q.item->model, q.mesh->lo, q.mesh->hi, w, h));
    }
  }
  const Mat4 identity(1.0f);
  for (const ShadowBlob& b : list.blobs) {
    const Vec3 r(b.radius * 1.5f);
    liveRects_.push_back(ProjectBox(viewProj, identity, b.center - r, b.center + r, w, h));
  }
  for (const ParticleBatch& batch : list.particles) {
    if (batch.particles.empty()) continue;
    Vec3 lo(batch.particles[0].position), hi(lo);
    for (const Particle& p : batch.particles) {
      lo = glm::min(lo, p.position - Vec3(p.size));
      hi = glm::max(hi, p.position + Vec3(p.size));
    }
    liveRects_.push_back(ProjectBox(viewProj, identity, lo, hi, w, h));
  }
  liveArea_ = {};
  for (const ScreenRect& r : liveRects_) liveArea_.Add(r);
}

namespace {

// The pixels a run of UI triangles can touch, inside the batch's scissor: those whose centres
// lie in its bounds, so quads that only share an edge do not overlap.
ScreenRect UiBounds(const UiBatch& b, const UiVertex* v, uint32_t count) {
  ScreenRect r{1e30f, 1e30f, -1e30f, -1e30f};
  for (uint32_t k = 0; k < count; ++k) {
    const Vec2& p = v[k].position;
    r.x0 = std::min(r.x0, p.x);
    r.y0 = std::min(r.y0, p.y);
    r.x1 = std::max(r.x1, p.x);
    r.y1 = std::max(r.y1, p.y);
  }
  r.x0 = std::ceil(r.x0 - 0.5f);
  r.y0 = std::ceil(r.y0 - 0.5f);
  r.x1 = std::floor(r.x1 - 0.5f) + 1.0f;
  r.y1 = std::floor(r.y1 - 0.5f) + 1.0f;
  if (b.clip) {
    r.x0 = std::max(r.x0, static_cast<float>(b.scissor.x));
    r.y0 = std::max(r.y0, static_cast<float>(b.scissor.y));
    r.x1 = std::min(r.x1, static_cast<float>(b.scissor.x + b.scissor.width));
    r.y1 = std::min(r.y1, static_cast<float>(b.scissor.y + b.scissor.height));
  }
  return r;
}

bool OverlapsAny(const ScreenRect& r, const std::vector<ScreenRect>& rects) {
  for (const ScreenRect& o : rects) {
    if (o.Overlaps(r)) return true;
  }
  return false;
}

}  // namespace

int GlRenderer::PlanUi(const DrawList& list, Fingerprint& f) {
  const UiList& ui = list.ui;
  uiRuns_.clear();
  uiLater_.clear();
  const auto vertexCount = static_cast<uint32_t>(ui.vertices.size());
  // Kept UI is drawn before all that is drawn every frame, so nothing of that may cover it.
  auto keepable = [&](const ScreenRect& r) {
    return !OverlapsAny(r, liveRects_) && !OverlapsAny(r, uiLater_);
  };
  // Consecutive triangles of one batch with the same fate make one run; a run drawn every
  // frame marks its box as covered for all UI after it.
  auto add = [&](uint32_t batch, uint32_t first, uint32_t count, bool kept, const ScreenRect& r) {
    UiRun* last = uiRuns_.empty() ? nullptr : &uiRuns_.back();
    if (last && last->batch == batch && last->kept == kept && last->first + last->count == first) {
      last->count += count;
      if (!kept) uiLater_.back().Add(r);
      return;
    }
    uiRuns_.push_back({batch, first, count, kept});
    if (!kept) uiLater_.push_back(r);
  };
  for (uint32_t i = 0; i < ui.batches.size(); ++i) {
    const UiBatch& b = ui.batches[i];
    if (b.vertexCount == 0 || b.firstVertex >= vertexCount) continue;
    const uint32_t count = std::min(b.vertexCount, vertexCount - b.firstVertex);
    const ScreenRect whole = UiBounds(b, ui.vertices.data() + b.firstVertex, count);
    if (keepable(whole) || count < 6) {
      add(i, b.firstVertex, count, keepable(whole), whole);
      continue;
    }
    // Part of the batch is covered: a speech bubble over a head keeps all but its lower edge.
    for (uint32_t v = b.firstVertex; v < b.firstVertex + count; v += 3) {
      const uint32_t n = std::min(3u, b.firstVertex + count - v);
      const ScreenRect r = UiBounds(b, ui.vertices.data() + v, n);
      add(i, v, n, keepable(r), r);
    }
  }
  int kept = 0;
  for (const UiRun& run : uiRuns_) {
    if (!run.kept) continue;
    ++kept;
    const UiBatch& b = ui.batches[run.batch];
    const Texture* t = textures_.Get(b.texture);
    f.Add(run.batch);
    f.Add(run.first);
    f.Add(b.texture);
    f.Add(t ? t->version : 0u);
    f.Add(b.clip);
    f.Add(b.scissor);
    f.Add(ui.vertices.data() + run.first, run.count * sizeof(UiVertex));
  }
  return kept;
}

}  // namespace plat
