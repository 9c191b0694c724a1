/*
 * Lets animation code read and write component values by property name, without knowing the
 * component's class. A lookup tries the bindings first and turns to the fallbacks only when no
 * binding matches both the component and the name. Values travel as a variant of one to four
 * floats and are converted to the type a typed setter wants. The constructor registers the
 * built-in set, so those bindings come before any added from outside.
 */
#include "platform/anim/property_registry.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/ui_properties.h"
#include "platform/view/camera.h"
#include "platform/view/mesh_renderer.h"

namespace plat {

// The variant lists float, Vec2, Vec3 and Vec4 in that order, so index plus one is the channel
// count: a Vec3 has index 2 and size 3. Reordering the alternatives would break this.
int PropertySize(const PropertyValue& v) { return static_cast<int>(v.index()) + 1; }

float PropertyChannel(const PropertyValue& v, int channel) {
  return std::visit(
      [channel](const auto& x) -> float {
        using T = std::decay_t<decltype(x)>;
        // A float has no length() or subscript, so it needs its own branch, chosen at compile
        // time.
        if constexpr (std::is_same_v<T, float>) {
          return channel == 0 ? x : 0.0f;
        } else {
          return channel < T::length() ? x[channel] : 0.0f;
        }
      },
      v);
}

PropertyValue MakePropertyValue(const float* d, int size) {
  switch (size) {
    case 1:
      return d[0];
    case 2:
      return Vec2(d[0], d[1]);
    case 3:
      return Vec3(d[0], d[1], d[2]);
    // Any size other than 1, 2 or 3 lands here and reads four floats, so the array must hold that
    // many.
    default:
      return Vec4(d[0], d[1], d[2], d[3]);
  }
}

// Converts channel by channel when the held type differs: Vec4(1, 2, 3, 4) read as Vec2 gives (1,
// 2), and the float 0.5 read as Vec3 gives (0.5, 0, 0).
template <class V>
V PropertyAs(const PropertyValue& v) {
  if (const V* exact = std::get_if<V>(&v)) return *exact;
  if constexpr (std::is_same_v<V, float>) {
    return PropertyChannel(v, 0);
  } else {
    V out(0.0f);
    for (int i = 0; i < V::length(); ++i) out[i] = PropertyChannel(v, i);
    return out;
  }
}
// The template's body is in this source file, so a type used through the header must be
// instantiated here or the program will not link.
template float PropertyAs<float>(const PropertyValue&);
template Vec2 PropertyAs<Vec2>(const PropertyValue&);
template Vec3 PropertyAs<Vec3>(const PropertyValue&);
template Vec4 PropertyAs<Vec4>(const PropertyValue&);

PropertyRegistry& PropertyRegistry::Global() {
  static PropertyRegistry registry;
  return registry;
}

PropertyRegistry::PropertyRegistry() { RegisterBuiltins(); }

void PropertyRegistry::Add(Binding binding) {
  for (Binding& b : bindings_) {
    if (b.typeName == binding.typeName && b.property == binding.property) {
      // Overwriting in place keeps the binding's address and its rank in the search, so a pointer
      // obtained earlier from Find now reaches the new functions.
      b = std::move(binding);
      return;
    }
  }
  bindings_.push_back(std::move(binding));
}

void PropertyRegistry::Register(std::string_view typeName, std::string_view property, Setter set,
                                Getter get) {
  // The lambda below keeps its own string, since the view's characters may be gone by the time it
  // runs. It compares names exactly, so unlike the typed Register it misses a subclass that
  // reports another name.
  std::string type(typeName);
  Add(Binding{type, std::string(property),
              [type](const Component& c) { return type == c.TypeName(); }, std::move(set),
              std::move(get)});
}

void PropertyRegistry::AddFallback(Fallback fallback) { fallbacks_.push_back(std::move(fallback)); }

const PropertyRegistry::Binding* PropertyRegistry::Find(const Component& c,
                                                        std::string_view property) const {
  for (const Binding& b : bindings_) {
    // The first match in registration order wins. A subclass's own binding for a name is therefore
    // hidden if its base class registered that name earlier.
    if (b.property == property && b.matches(c)) return &b;
  }
  return nullptr;
}

bool PropertyRegistry::Has(const Component& c, std::string_view property) const {
  if (Find(c, property)) return true;
  PropertyValue probe;
  for (const Fallback& f : fallbacks_) {
    // Fallbacks have no separate existence test, so a successful read serves as one and the value
    // is thrown away. A fallback with only a setter is not seen here.
    if (f.get && f.get(c, property, probe)) return true;
  }
  return false;
}

bool PropertyRegistry::Set(Component& c, std::string_view property, const PropertyValue& v) const {
  if (const Binding* b = Find(c, property)) {
    // Once a binding matches, the write counts as done and no fallback is asked. The setter is
    // called without a check, so a binding must have one.
    b->set(c, v);
    return true;
  }
  for (const Fallback& f : fallbacks_) {
    if (f.set && f.set(c, property, v)) return true;
  }
  return false;
}

bool PropertyRegistry::Get(const Component& c, std::string_view property,
                           PropertyValue& out) const {
  if (const Binding* b = Find(c, property)) {
    // A write-only binding ends the search: fallbacks are not tried and out keeps its old value,
    // although Has reports true for the same property.
    if (!b->get) return false;
    out = b->get(c);
    return true;
  }
  for (const Fallback& f : fallbacks_) {
    if (f.get && f.get(c, property, out)) return true;
  }
  return false;
}

Component* PropertyRegistry::FindComponent(const GameObject& o, std::string_view property,
                                           std::string_view typeName) const {
  for (const auto& c : o.components()) {
    if (!typeName.empty() && typeName != c->TypeName()) continue;
    if (Has(*c, property)) return c.get();
  }
  return nullptr;
}

void PropertyRegistry::RegisterBuiltins() {
  using T = Transform;
  Register<T, Vec3>(
      "Transform", "localPosition", [](const T& t) { return t.localPosition(); },
      [](T& t, const Vec3& v) { t.SetLocalPosition(v); });
  Register<T, Vec3>(
      "Transform", "localEulerAngles", [](const T& t) { return t.localEulerAngles(); },
      [](T& t, const Vec3& v) { t.SetLocalEulerAngles(v); });
  Register<T, Vec3>(
      "Transform", "localScale", [](const T& t) { return t.localScale(); },
      [](T& t, const Vec3& v) { t.SetLocalScale(v); });
  Register<T, Vec3>(
      "Transform", "position", [](const T& t) { return t.position(); },
      [](T& t, const Vec3& v) { t.SetPosition(v); });
  Register<T, Vec3>(
      "Transform", "eulerAngles", [](const T& t) { return t.eulerAngles(); },
      [](T& t, const Vec3& v) { t.SetEulerAngles(v); });

  Register<Camera, float>(
      "Camera", "fieldOfView", [](const Camera& c) { return c.fieldOfView; },
      [](Camera& c, const float& v) { c.fieldOfView = v; });

  // The renderer draws a material's alpha as its opacity.
  using M = MeshRenderer;
  auto getColor = [](const M& m) { return Vec4(Vec3(m.material.baseColor), m.material.opacity); };
  // The opacity carries the alpha in both directions, so the base colour's own alpha is kept as it
  // was.
  auto setColor = [](M& m, const Vec4& c) {
    m.material.baseColor = Vec4(Vec3(c), m.material.baseColor.a);
    m.material.opacity = c.a;
  };
  Register<M, Vec4>("MeshRenderer", "color", getColor, setColor);
  Register<M, Vec4>("MeshRenderer", "_Color", getColor, setColor);
  Register<M, float>(
      "MeshRenderer", "alpha", [](const M& m) { return m.material.opacity; },
      [](M& m, const float& a) { m.material.opacity = a; });
  Register<M, Vec3>(
      "MeshRenderer", "emission", [](const M& m) { return Vec3(m.material.emission); },
      [](M& m, const Vec3& e) { m.material.emission = Vec4(e, m.material.emission.a); });

  // The UI toolkit names its own values (alpha, fillAmount, color, anchoredPosition, …).
  AddFallback(Fallback{[](Component& c, std::string_view property, const PropertyValue& v) {
                         // A Vec3 is turned down before it reaches the toolkit, so Set reports
                         // false for it. The other types are passed on as they are, with no
                         // conversion to the property's type.
                         return std::visit(
                             [&](const auto& x) {
                               if constexpr (std::is_same_v<std::decay_t<decltype(x)>, Vec3>) {
                                 return false;
                               } else {
                                 return SetUiProperty(c, property, x);
                               }
                             },
                             v);
                       },
                       [](const Component& c, std::string_view property, PropertyValue& out) {
                         auto& ui = const_cast<Component&>(
                             c);  // the toolkit's getters take a plain reference
                         float f;
                         Vec2 v2;
                         Vec4 v4;
                         // The property's type is not known here, so each getter is tried in turn,
                         // and the one that succeeds decides which type the variant holds.
                         if (GetUiProperty(ui, property, f)) {
                           out = f;
                         } else if (GetUiProperty(ui, property, v2)) {
                           out = v2;
                         } else if (GetUiProperty(ui, property, v4)) {
                           out = v4;
                         } else {
                           return false;
                         }
                         return true;
                       }});
}

}  // namespace plat
