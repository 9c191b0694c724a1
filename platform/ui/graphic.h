#pragma once

// Template fields of every graphic: "color" ([r, g, b, a] or "#RRGGBB[AA]", default white),
// "raycastTarget" (bool, default true).

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_mesh.h"

namespace plat {

class RectTransform;

// Something the UI draws inside its RectTransform: an image or a text. The triangles are kept
// between frames and rebuilt only when the look or the rectangle changes.
class Graphic : public Component {
 public:
  OLF_COMPONENT(Graphic)

  Color color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  // Whether pointer ray casts can hit this graphic.
  bool raycastTarget = true;

  // A colour multiplier owned by a Selectable (press and disabled tints) and an alpha owned by a
  // Toggle (its check mark), so they never overwrite the colour the game sets.
  void SetTint(const Color& c) { tint_ = c; }
  Color tint() const { return tint_; }
  void SetCrossFadeAlpha(float a) { crossFadeAlpha_ = a; }
  float crossFadeAlpha() const { return crossFadeAlpha_; }
  Color DrawColor() const {
    Color c = color_ * tint_;
    c.a *= crossFadeAlpha_;
    return c;
  }

  RectTransform* rectTransform() const;

  // The mesh for drawing, rebuilt when something changed.
  const UiMesh& GetMesh(const UiMeshContext& context);
  void SetMeshDirty() { meshDirty_ = true; }
  virtual void OnRectChanged() { meshDirty_ = true; }
  // The size this graphic would like for layouts that fit their content; false for none.
  virtual bool GetPreferredSize(Vec2& out) { return false; }

  void Deserialize(FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual void PopulateMesh(UiMesh& mesh, const UiMeshContext& context) {}
  // Text depends on the pixel scale; images do not.
  virtual bool DependsOnPixelScale() const { return false; }
  bool meshDirty_ = true;

 private:
  Color color_{1.0f};
  Color tint_{1.0f};
  float crossFadeAlpha_ = 1.0f;
  UiMesh mesh_;
  uint32_t builtVersion_ = ~0u;
  float builtPixelScale_ = 0.0f;
};

}  // namespace plat
