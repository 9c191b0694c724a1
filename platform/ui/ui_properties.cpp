/*
 * Reads and writes UI values by property name, with the overload chosen by value type: Vec4 for a
 * graphic's colour, Vec2 for a RectTransform, float for a single number. The float overloads try
 * "fillAmount" and "alpha" first, then split names such as "sizeDelta.y" and pass through the
 * wider overloads. A name or component type that does not fit returns false and leaves the
 * component unchanged.
 */
#include "platform/ui/ui_properties.h"

#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace plat {
namespace {

bool GetVec2(const RectTransform& rt, std::string_view name, Vec2& out) {
  if (name == "anchoredPosition") {
    out = rt.anchoredPosition();
  } else if (name == "sizeDelta") {
    out = rt.sizeDelta();
  } else if (name == "anchorMin") {
    out = rt.anchorMin();
  } else if (name == "anchorMax") {
    out = rt.anchorMax();
  } else if (name == "pivot") {
    out = rt.pivot();
  } else {
    return false;
  }
  return true;
}

// Keep these names in step with GetVec2: writing one component reads the whole vector first, so a
// name known only here could not be set by component.
bool SetVec2(RectTransform& rt, std::string_view name, Vec2 v) {
  if (name == "anchoredPosition") {
    rt.SetAnchoredPosition(v);
  } else if (name == "sizeDelta") {
    rt.SetSizeDelta(v);
  } else if (name == "anchorMin") {
    rt.SetAnchorMin(v);
  } else if (name == "anchorMax") {
    rt.SetAnchorMax(v);
  } else if (name == "pivot") {
    rt.SetPivot(v);
  } else {
    return false;
  }
  return true;
}

// Splits "color.a" into "color" and the component index 3.
bool SplitComponent(std::string_view property, std::string_view& base, int& index) {
  const size_t dot = property.rfind('.');
  // Exactly one character must follow the last dot. "color.a" has its dot at 5 and size 7, so it
  // passes; "pivot", "pivot." and "pivot.xy" do not.
  if (dot == std::string_view::npos || dot + 2 != property.size()) return false;
  base = property.substr(0, dot);
  switch (property[dot + 1]) {
    // Both letter sets work on either kind of value, so "pivot.r" means the same as "pivot.x".
    case 'x':
    case 'r':
      index = 0;
      return true;
    case 'y':
    case 'g':
      index = 1;
      return true;
    case 'b':
      index = 2;
      return true;
    case 'a':
      index = 3;
      return true;
    default:
      return false;
  }
}

}  // namespace

bool GetUiProperty(const Component& c, std::string_view property, Vec4& out) {
  if (property != "color") return false;
  // The cast accepts classes derived from Graphic too, so a Text's colour is reached here as well.
  auto* g = dynamic_cast<const Graphic*>(&c);
  if (!g) return false;
  out = g->color();
  return true;
}

bool SetUiProperty(Component& c, std::string_view property, Vec4 value) {
  if (property != "color") return false;
  auto* g = dynamic_cast<Graphic*>(&c);
  if (!g) return false;
  g->SetColor(value);
  return true;
}

bool GetUiProperty(const Component& c, std::string_view property, Vec2& out) {
  auto* rt = dynamic_cast<const RectTransform*>(&c);
  return rt && GetVec2(*rt, property, out);
}

bool SetUiProperty(Component& c, std::string_view property, Vec2 value) {
  auto* rt = dynamic_cast<RectTransform*>(&c);
  return rt && SetVec2(*rt, property, value);
}

bool GetUiProperty(const Component& c, std::string_view property, float& out) {
  // An Image asked for another name falls through, which is how its "color.r" is still found
  // below.
  if (auto* img = dynamic_cast<const Image*>(&c); img && property == "fillAmount") {
    out = img->fillAmount();
    return true;
  }
  if (auto* group = dynamic_cast<const CanvasGroup*>(&c); group && property == "alpha") {
    out = group->alpha;
    return true;
  }
  std::string_view base;
  int i = 0;
  if (!SplitComponent(property, base, i)) return false;
  if (base == "color") {
    Vec4 v;
    if (!GetUiProperty(c, base, v)) return false;
    out = v[i];
    return true;
  }
  Vec2 v;
  // A Vec2 has indices 0 and 1 only, so "pivot.b", index 2, is turned away before v[i] could read
  // past the end.
  if (i > 1 || !GetUiProperty(c, base, v)) return false;
  out = v[i];
  return true;
}

bool SetUiProperty(Component& c, std::string_view property, float value) {
  if (auto* img = dynamic_cast<Image*>(&c); img && property == "fillAmount") {
    img->SetFillAmount(value);
    return true;
  }
  if (auto* group = dynamic_cast<CanvasGroup*>(&c); group && property == "alpha") {
    group->alpha = value;
    return true;
  }
  std::string_view base;
  int i = 0;
  if (!SplitComponent(property, base, i)) return false;
  if (base == "color") {
    Vec4 v;
    // The current colour is read first so the other three components survive: setting "color.a" to
    // 0.5 on (1, 1, 1, 1) writes (1, 1, 1, 0.5).
    if (!GetUiProperty(c, base, v)) return false;
    v[i] = value;
    return SetUiProperty(c, base, v);
  }
  Vec2 v;
  if (i > 1 || !GetUiProperty(c, base, v)) return false;
  v[i] = value;
  // Writing the whole vector back goes through the RectTransform's own setter, just as a direct
  // Vec2 write does.
  return SetUiProperty(c, base, v);
}

}  // namespace plat
