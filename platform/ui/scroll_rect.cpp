/*
 * Scrolls by moving the content's anchoredPosition, with the view and content rectangles both
 * cached in viewport space. A drag records where pointer and content started and places the
 * content from those; once it is released, LateUpdate moves it on by spring or inertia.
 * UpdateBounds has to run before CalculateOffset, which reads only the cached rectangles.
 * LateUpdate also compares the result with the last reported state and raises onValueChanged on a
 * difference.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_context.h"

namespace plat {

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.Get()) return v;
  return dynamic_cast<RectTransform*>(transform());
}

float ScrollRect::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                             float deltaTime) {
  // Keeps the division below finite when elasticity is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // A cheap approximation of exp(-x). With smoothTime 0.1 and a step of 0.02, x is 0.4 and decay
  // about 0.67; starting at 100 with no velocity and target 0, the step ends near 93.8 with
  // velocity near -536.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  if ((target - current > 0.0f) == (output > target)) {  // never overshoot the target
    output = target;
    velocity = deltaTime > 0 ? (output - target) / deltaTime : 0.0f;
  }
  return output;
}

// The result grows ever more slowly and stays below viewSize: in a view of 100, a pull of 40 gives
// about 18 and a pull of 100 about 35.5. The sign follows `over`.
float ScrollRect::RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0.0f;
  const float k = 1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize + 1.0f);
  return k * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// True means the conversion worked, not that the point lies inside, so a drag can go on beyond the
// viewport's edge.
bool ScrollRect::PointerInViewport(Vec2 screen, Vec2& local) const {
  RectTransform* view = viewport();
  if (!view) return false;
  Canvas* canvas = nullptr;
  for (GameObject* o = gameObject(); o; o = o->parent()) {
    // No break here: the walk goes on to the top, so the outermost root canvas wins.
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->isRootCanvas()) canvas = c;
  }
  if (!canvas) return false;
  local = Vec2(view->InverseTransformPoint(canvas->ScreenToWorld(screen)));
  return true;
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = viewport();
  RectTransform* c = content_.Get();
  if (!view) return;
  viewBounds_ = view->rect();
  if (!c) {
    // With no content the bounds equal the view, leaving nothing to scroll.
    contentBounds_ = viewBounds_;
    return;
  }
  const Mat4 toView = view->worldToLocalMatrix() * c->localToWorldMatrix();
  const UiRect& r = c->rect();
  Vec2 lo(1e30f), hi(-1e30f);
  const Vec2 corners[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
  // All four corners are mapped because scale or rotation of the content can change which of them
  // is outermost.
  for (const Vec2& p : corners) {
    const Vec2 q(toView * Vec4(p, 0.0f, 1.0f));
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  Vec2 size = hi - lo;
  Vec2 center = (lo + hi) * 0.5f;
  // Content smaller than the view behaves as if it filled it, kept where its pivot says.
  const Vec2 pivot = c->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = viewBounds_.size()[axis] - size[axis];
    if (excess > 0) {
      // Pivot 0 keeps the lower edge and pivot 1 the upper one. For a view of 300, content of 100
      // and pivot 0, the center moves up by 100 and the size becomes 300, so the minimum stays
      // put.
      center[axis] -= excess * (pivot[axis] - 0.5f);
      size[axis] = viewBounds_.size()[axis];
    }
  }
  contentBounds_ = {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

// Returns the shift that closes the gap left after moving the content by delta. With the view at 0
// to 300 and content at 0 to 500, a delta of 40 opens a gap at the start and gives -40; a delta of
// -250 leaves the end at 250 and gives 50. Gaps within 0.001 count as rounding.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset(0.0f);
  if (movementType == MovementType::Unrestricted) return offset;
  const bool axes[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!axes[axis]) continue;
    const float lo = contentBounds_.min()[axis] + delta[axis];
    const float hi = contentBounds_.max()[axis] + delta[axis];
    const float minOffset = viewBounds_.min()[axis] - lo;
    const float maxOffset = viewBounds_.max()[axis] - hi;
    if (minOffset < -0.001f) {
      offset[axis] = minOffset;
    } else if (maxOffset > 0.001f) {
      offset[axis] = maxOffset;
    }
  }
  return offset;
}

// Holds the locked axes at their current value and refreshes the bounds after a move. The callers
// make sure that content exists.
void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  RectTransform* c = content_.Get();
  const Vec2 current = c->anchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position != current) {
    c->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

float ScrollRect::NormalizedPosition(int axis) {
  // Pending layout could still change the content's size, so it is run before measuring.
  UiContextOf(engine()).UpdateLayout();
  UpdateBounds();
  const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
  // With nothing hidden there is no fraction to compute, so the answer is just 0 or 1.
  if (hidden <= 0.001f) return viewBounds_.min()[axis] > contentBounds_.min()[axis] ? 1.0f : 0.0f;
  return (viewBounds_.min()[axis] - contentBounds_.min()[axis]) / hidden;
}

float ScrollRect::horizontalNormalizedPosition() { return NormalizedPosition(0); }
float ScrollRect::verticalNormalizedPosition() { return NormalizedPosition(1); }

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content_.Get();
  if (!c) return;
  UiContextOf(engine()).UpdateLayout();
  UpdateBounds();
  const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
  // Inverts NormalizedPosition: with 200 units hidden, a value of 0.25 puts the content's minimum
  // 50 below the view's. The value is not clamped.
  const float wantedMin = viewBounds_.min()[axis] - value * hidden;
  Vec2 pos = c->anchoredPosition();
  const float moved = pos[axis] + wantedMin - contentBounds_.min()[axis];
  if (std::abs(pos[axis] - moved) > 0.01f) {
    pos[axis] = moved;
    c->SetAnchoredPosition(pos);
    velocity_[axis] = 0.0f;
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) { velocity_ = Vec2(0.0f); }

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  if (!content_ || !isActiveAndEnabled()) return;
  Vec2 local;
  if (!PointerInViewport(e.position, local)) return;
  UpdateBounds();
  pointerStart_ = local;
  contentStart_ = content_->anchoredPosition();
  dragging_ = true;
  onBeginDrag.Invoke();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  if (!dragging_ || !content_ || !isActiveAndEnabled()) return;
  Vec2 local;
  if (!PointerInViewport(e.position, local)) return;
  UpdateBounds();
  // Measured from the start of the drag rather than the last event, so rubber resistance does not
  // build up from one event to the next.
  Vec2 position = contentStart_ + (local - pointerStart_);
  // The bounds describe the content where it is now, so the delta is taken from there.
  const Vec2 offset = CalculateOffset(position - content_->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    for (int axis = 0; axis < 2; ++axis) {
      if (offset[axis] != 0.0f) {
        // The line above put the content exactly at the edge; this lets it out again by the damped
        // part of the pull.
        position[axis] -= RubberDelta(offset[axis], viewBounds_.size()[axis]);
      }
    }
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
  if (!dragging_) return;
  dragging_ = false;
  onEndDrag.Invoke();
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vec2(0.0f);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content_.Get();
  if (!c) return;
  UpdateBounds();
  // Unscaled time keeps the view moving while game time is paused or slowed.
  const float dt = engine().time().unscaledDeltaTime;
  Vec2 offset = CalculateOffset(Vec2(0.0f));
  if (dt > 0.0f) {
    if (!dragging_ && (offset != Vec2(0.0f) || velocity_ != Vec2(0.0f))) {
      const Vec2 current = c->anchoredPosition();
      Vec2 position = current;
      for (int axis = 0; axis < 2; ++axis) {
        if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
          float speed = velocity_[axis];
          // The spring starts from the current velocity, so a fling past the end runs on into it
          // smoothly.
          position[axis] =
              SmoothDamp(current[axis], current[axis] + offset[axis], speed, elasticity, dt);
          if (std::abs(speed) < 1.0f) speed = 0.0f;
          velocity_[axis] = speed;
        } else if (inertia) {
          // The power makes the slowdown independent of frame rate: at 0.135, a speed of 1000
          // falls to about 367 after half a second, however many frames that takes.
          velocity_[axis] *= std::pow(decelerationRate, dt);
          if (std::abs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
          position[axis] += velocity_[axis] * dt;
        } else {
          velocity_[axis] = 0.0f;
        }
      }
      if (movementType == MovementType::Clamped) {
        position += CalculateOffset(position - current);
      }
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia) {
      // Needs last frame's position, so it must come before prevPosition_ is updated below. A
      // frame of 0.02 s blends in 20% of the new speed, which smooths out a jerky last move.
      const Vec2 moved = (c->anchoredPosition() - prevPosition_) / dt;
      velocity_ = glm::mix(velocity_, moved, std::min(1.0f, dt * 10.0f));
    }
  }
  const Vec2 now = c->anchoredPosition();
  if (!(viewBounds_ == prevView_) || !(contentBounds_ == prevContent_) || now != prevPosition_) {
    // Stored before the event is raised, so content moved by a handler counts as a new change next
    // frame.
    prevView_ = viewBounds_;
    prevContent_ = contentBounds_;
    prevPosition_ = now;
    onValueChanged.Invoke(Vec2(NormalizedPosition(0), NormalizedPosition(1)));
  }
}

void ScrollRect::Deserialize(FieldReader& f) {
  f.GetRef("content", content_);
  f.GetRef("viewport", viewport_);
  f.Get("horizontal", horizontal);
  f.Get("vertical", vertical);
  std::string s;
  // An absent value keeps the current type; an unknown word is reported through Fail and changes
  // nothing.
  if (f.Get("movementType", s)) {
    if (s == "Elastic") {
      movementType = MovementType::Elastic;
    } else if (s == "Clamped") {
      movementType = MovementType::Clamped;
    } else if (s == "Unrestricted") {
      movementType = MovementType::Unrestricted;
    } else {
      f.Fail("movementType must be Elastic, Clamped or Unrestricted, not \"" + s + "\"");
    }
  }
  f.Get("elasticity", elasticity);
  f.Get("inertia", inertia);
  f.Get("decelerationRate", decelerationRate);
}

}  // namespace plat
