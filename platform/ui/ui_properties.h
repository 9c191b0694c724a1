#pragma once

#include <string_view>

#include "platform/core/math.h"

namespace plat {

class Component;

// UI values by name, so animation clips and tweens can drive them:
//   Graphic (Image, Text): "color" (Vec4); "color.r", "color.g", "color.b", "color.a" (float)
//   Image: "fillAmount" (float)
//   CanvasGroup: "alpha" (float)
//   RectTransform: "anchoredPosition", "sizeDelta", "anchorMin", "anchorMax", "pivot" (Vec2),
//                  and each one's ".x" / ".y" (float)
// Each returns false when the component has no such property of that kind.
bool SetUiProperty(Component& component, std::string_view property, float value);
bool SetUiProperty(Component& component, std::string_view property, Vec2 value);
bool SetUiProperty(Component& component, std::string_view property, Vec4 value);
bool GetUiProperty(const Component& component, std::string_view property, float& out);
bool GetUiProperty(const Component& component, std::string_view property, Vec2& out);
bool GetUiProperty(const Component& component, std::string_view property, Vec4& out);

}  // namespace plat
