/*
 * Caches a graphic's triangles and ties it to its RectTransform while enabled. Attaching and
 * detaching also mark the layout input dirty, as a graphic can supply a preferred size.
 */
#include "platform/ui/graphic.h"

#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/ui/rect_transform.h"

namespace plat {

RectTransform* Graphic::rectTransform() const {
  return gameObject() ? dynamic_cast<RectTransform*>(gameObject()->transform()) : nullptr;
}

const UiMesh& Graphic::GetMesh(const UiMeshContext& context) {
  // A new resources version forces a rebuild, since the old mesh may refer to outdated resources.
  // The pixel scale matters only to graphics that depend on it, so others survive a scale change.
  if (meshDirty_ || builtVersion_ != context.resourcesVersion ||
      (DependsOnPixelScale() && builtPixelScale_ != context.pixelScale)) {
    mesh_.Clear();
    PopulateMesh(mesh_, context);
    meshDirty_ = false;
    builtVersion_ = context.resourcesVersion;
    builtPixelScale_ = context.pixelScale;
  }
  return mesh_;
}

void Graphic::Deserialize(FieldReader& fields) {
  fields.Get("color", color_);
  fields.Get("raycastTarget", raycastTarget);
}

void Graphic::OnEnable() {
  if (RectTransform* rt = rectTransform()) {
    rt->AttachGraphic(this);
    rt->MarkLayoutInputDirty();
  } else {
    Log::Warning(std::string(TypeName()) + " on \"" + gameObject()->Path() +
                 "\" needs a RectTransform and is not drawn");
  }
  meshDirty_ = true;
}

void Graphic::OnDisable() {
  // A graphic that has since taken the slot is left attached.
  if (RectTransform* rt = rectTransform(); rt && rt->graphic() == this) {
    rt->AttachGraphic(nullptr);
    rt->MarkLayoutInputDirty();
  }
}

}  // namespace plat
