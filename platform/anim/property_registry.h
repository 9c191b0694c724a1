#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/math.h"

namespace plat {

class Component;
class GameObject;

// A value that tweens and animation clips write into a named property. Colours are Vec4;
// flags are floats (0 or 1).
using PropertyValue = std::variant<float, Vec2, Vec3, Vec4>;

int PropertySize(const PropertyValue& v);  // 1..4
float PropertyChannel(const PropertyValue& v, int channel);
// A value of `size` floats taken from `data`.
PropertyValue MakePropertyValue(const float* data, int size);
template <class V>
V PropertyAs(const PropertyValue& v);  // float, Vec2, Vec3 or Vec4; missing channels are 0

// Named properties of component types, so tweens and clips can reach values of components
// this layer does not know (UI alpha, fillAmount, anchoredPosition, sizeDelta, colour …).
// Built in: Transform "localPosition", "localEulerAngles", "localScale", "position",
// "eulerAngles"; Camera "fieldOfView"; MeshRenderer "color" (alpha is its opacity), "_Color",
// "alpha", "emission"; and, through the UI toolkit's Get/SetUiProperty, CanvasGroup
// "alpha", Image "fillAmount", Graphic "color", RectTransform "anchoredPosition",
// "sizeDelta", "anchorMin", "anchorMax", "pivot".
// The registry is process-wide: it holds functions only, never run state.
class PropertyRegistry {
 public:
  using Setter = std::function<void(Component&, const PropertyValue&)>;
  using Getter = std::function<PropertyValue(const Component&)>;
  struct Binding {
    std::string typeName;
    std::string property;
    std::function<bool(const Component&)> matches;
    Setter set;
    Getter get;  // may be empty: the property can be written but not read
  };
  // Asked when no binding matches, such as a toolkit's SetUiProperty; return false when the
  // component has no such property.
  struct Fallback {
    std::function<bool(Component&, std::string_view, const PropertyValue&)> set;
    std::function<bool(const Component&, std::string_view, PropertyValue&)> get;
  };

  static PropertyRegistry& Global();

  // Registers a property for components of type T and its subclasses; a later registration
  // of the same type and property replaces the earlier one.
  template <class T, class V>
  void Register(std::string_view typeName, std::string_view property,
                std::function<V(const T&)> get, std::function<void(T&, const V&)> set) {
    Add(Binding{
        std::string(typeName), std::string(property),
        [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
        [set](Component& c, const PropertyValue& v) { set(static_cast<T&>(c), PropertyAs<V>(v)); },
        get ? Getter([get](const Component& c) {
          return PropertyValue(get(static_cast<const T&>(c)));
        })
            : Getter()});
  }
  // Registers by type name only (matched against Component::TypeName()).
  void Register(std::string_view typeName, std::string_view property, Setter set, Getter get = {});
  void AddFallback(Fallback fallback);

  // The binding for this component and property, or null (fallbacks are not bindings).
  const Binding* Find(const Component& c, std::string_view property) const;
  // True when the component has the property (as a binding or through a fallback).
  bool Has(const Component& c, std::string_view property) const;
  bool Set(Component& c, std::string_view property, const PropertyValue& v) const;
  bool Get(const Component& c, std::string_view property, PropertyValue& out) const;
  // The first component of the object that has the property; with a type name, only
  // components of that type are considered.
  Component* FindComponent(const GameObject& o, std::string_view property,
                           std::string_view typeName = {}) const;

 private:
  PropertyRegistry();
  void Add(Binding binding);
  void RegisterBuiltins();

  std::deque<Binding> bindings_;  // stable addresses: callers may keep Binding pointers
  std::vector<Fallback> fallbacks_;
};

inline PropertyRegistry& Properties() { return PropertyRegistry::Global(); }

}  // namespace plat
