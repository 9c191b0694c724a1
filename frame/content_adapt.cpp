/*
 * Resizes a scroll content rectangle from its child count, one child's size and the layout group's
 * spacing and padding. Deserialize picks the axis and StartToAdapt sends the call to AdaptVer or
 * AdaptHor. The rectangle and the child size are kept between calls, while the layout group is
 * looked up each time.
 */
#include "frame/content_adapt.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/ui/horizontal_or_vertical_layout_group.h"
#include "platform/ui/rect_transform.h"

namespace Frame {
namespace {

plat::RectTransform* ChildRect(plat::RectTransform& parent, int index) {
  return dynamic_cast<plat::RectTransform*>(parent.GetChild(index));
}

}  // namespace

void ContentAdapt::Awake() { TakeRect(); }

bool ContentAdapt::TakeRect() {
  // Both adapt methods come through here too, so they also work before Awake has run.
  if (!rect) rect = dynamic_cast<plat::RectTransform*>(transform());
  if (rect) return true;
  plat::Log::Error("ContentAdapt on \"" + name() + "\" needs a RectTransform");
  return false;
}

void ContentAdapt::StartToAdapt(bool _reset) {
  if (type == LayoutType::Horizontal) {
    AdaptHor(_reset);
  } else {
    AdaptVer(_reset);
  }
}

void ContentAdapt::AdaptVer(bool _reset) {
  if (!TakeRect() || rect->childCount() == 0) return;
  vlg = gameObject()->GetComponent<plat::VerticalLayoutGroup>();
  if (!vlg) {
    plat::Log::Error("ContentAdapt on \"" + name() + "\" has no VerticalLayoutGroup");
    return;
  }
  // -1 marks a size not yet measured. Without _reset a later change of the child's size goes
  // unnoticed, and a first child without a RectTransform gives 0.
  if (height == -1.0f || _reset) {
    plat::RectTransform* first = ChildRect(*rect, 0);
    height = first ? first->rect().height : 0.0f;
  }
  const float n = static_cast<float>(rect->childCount());
  const plat::LayoutPadding& pad = vlg->padding();
  // Five children of height 100 with spacing 10 and padding 20 + 20 give 40 + 40 + 500 = 580.
  rect->SetSizeDelta({0.0f, vlg->spacing() * (n - 1) + pad.top + pad.bottom + height * n});
}

void ContentAdapt::AdaptHor(bool _reset) {
  if (!TakeRect() || rect->childCount() == 0) return;
  hlg = gameObject()->GetComponent<plat::HorizontalLayoutGroup>();
  if (!hlg) {
    plat::Log::Error("ContentAdapt on \"" + name() + "\" has no HorizontalLayoutGroup");
    return;
  }
  if (width == -1.0f || _reset) {
    plat::RectTransform* first = ChildRect(*rect, 0);
    width = first ? first->rect().width : 0.0f;
  }
  const float n = static_cast<float>(rect->childCount());
  const plat::LayoutPadding& pad = hlg->padding();
  // With the same numbers as widths this gives 40 + 40 + 500 - 100 = 480.
  rect->SetSizeDelta(
      {hlg->spacing() * (n - 1) + pad.left + pad.right + width * n - width, rect->sizeDelta().y});
  const plat::Vec2 offsetMax = rect->offsetMax();
  const plat::Vec2 offsetMin = rect->offsetMin();
  rect->SetOffsetMax({std::abs(offsetMax.x + offsetMin.x), offsetMax.y});
  rect->SetOffsetMin({0.0f, rect->offsetMin().y});
}

void ContentAdapt::Deserialize(plat::FieldReader& fields) {
  std::string t;
  // An absent field leaves the default layout in place.
  if (!fields.Get("layoutType", t)) return;
  if (t == "Vertical") {
    type = LayoutType::Vertical;
  } else if (t == "Horizontal") {
    type = LayoutType::Horizontal;
  } else {
    fields.Fail("field \"layoutType\": expected \"Vertical\" or \"Horizontal\", not \"" + t + "\"");
  }
}

}  // namespace Frame
