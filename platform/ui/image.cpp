/*
 * Draws a sprite or plain colour as a UI mesh and reports the sprite's size to layout. Setters
 * store a value and mark the mesh dirty when it differs; PopulateMesh later looks the sprite up by
 * path, picks the texture and hands the rectangle to one of the builders in image_mesh. The sprite
 * is found anew on each use instead of being cached, so drawing, preferred size and native size go
 * through the same lookup.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_context.h"
#include "platform/ui/ui_resources.h"

namespace plat {

void Image::SetSprite(std::string_view path) {
  if (path == sprite_) return;
  sprite_ = std::string(path);
  // A new path may be reported once more if it is not found.
  warned_ = false;
  Changed();
  // The preferred size comes from the sprite, so layout must be told as well as the mesh; the
  // other setters leave that size alone.
  if (RectTransform* rt = rectTransform()) rt->MarkLayoutInputDirty();
}

void Image::SetType(ImageType t) {
  if (t != type_) {
    type_ = t;
    Changed();
  }
}

void Image::SetFillMethod(FillMethod m) {
  if (m != fillMethod_) {
    fillMethod_ = m;
    Changed();
  }
}

void Image::SetFillOrigin(int origin) {
  if (origin != fillOrigin_) {
    fillOrigin_ = origin;
    Changed();
  }
}

void Image::SetFillAmount(float amount) {
  // Clamping before the comparison means that setting 1.5 on a full image counts as no change.
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount != fillAmount_) {
    fillAmount_ = amount;
    Changed();
  }
}

void Image::SetFillClockwise(bool clockwise) {
  if (clockwise != fillClockwise_) {
    fillClockwise_ = clockwise;
    Changed();
  }
}

void Image::SetPreserveAspect(bool on) {
  if (on != preserveAspect_) {
    preserveAspect_ = on;
    Changed();
  }
}

void Image::SetFillCenter(bool on) {
  if (on != fillCenter_) {
    fillCenter_ = on;
    Changed();
  }
}

const Sprite* Image::FindSprite() const {
  if (sprite_.empty() || !gameObject()) return nullptr;
  UiResources* res = UiContextOf(engine()).resources();
  if (!res) return nullptr;
  const Sprite* s = res->FindSprite(sprite_);
  if (!s && !warned_) {
    // The lookup repeats on each rebuild or measurement, so the flag limits a missing path to one
    // log line. It is mutable because this method is const.
    warned_ = true;
    Log::Warning("Image on \"" + gameObject()->Path() + "\": no sprite \"" + sprite_ + "\"");
  }
  return s;
}

bool Image::GetPreferredSize(Vec2& out) {
  const Sprite* s = FindSprite();
  // False means there is no size to offer, which LayoutGroup::PreferredSizeOf treats as zero.
  if (!s) return false;
  out = s->size;
  return true;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  const Sprite* s = FindSprite();
  if (!rt || !s) return;
  rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, s->size.x);
  rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, s->size.y);
}

void Image::PopulateMesh(UiMesh& mesh, const UiMeshContext& context) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  UiRect r = rt->rect();
  const Sprite* s = FindSprite();
  SpriteUv uv;
  if (s) {
    uv = {s->uvMin, s->uvMax};
    mesh.UseTexture(UiTextureSource::Sprite, s->page);
  } else {
    // Plain colour uses the white texture with the default 0..1 coordinates, and it can still be
    // drawn as Filled.
    mesh.UseTexture(UiTextureSource::White, 0);
  }
  // Slicing needs a sprite with a border; otherwise a Sliced image falls through to the simple
  // quad and may keep its aspect. A truly sliced one ignores preserveAspect, since its middle is
  // meant to stretch.
  const bool sliced = type_ == ImageType::Sliced && s && s->border != Vec4(0.0f);
  if (preserveAspect_ && s && !sliced) r = PreserveAspect(r, s->size, rt->pivot());
  if (sliced) {
    AppendSliced(mesh, r, uv, s->size, s->border, fillCenter_);
  } else if (type_ == ImageType::Filled) {
    AppendFilled(mesh, r, uv, fillMethod_, fillOrigin_, fillAmount_, fillClockwise_);
  } else {
    AppendSimpleQuad(mesh, r, uv);
  }
}

void Image::Deserialize(FieldReader& f) {
  Graphic::Deserialize(f);
  f.Get("sprite", sprite_);
  std::string s;
  if (f.Get("imageType", s)) {
    if (s == "Simple") {
      type_ = ImageType::Simple;
    } else if (s == "Sliced") {
      type_ = ImageType::Sliced;
    } else if (s == "Filled") {
      type_ = ImageType::Filled;
    } else {
      // An unknown word is reported and the current type stays in place.
      f.Fail("imageType must be Simple, Sliced or Filled, not \"" + s + "\"");
    }
  }
  if (f.Get("fillMethod", s)) {
    if (s == "Horizontal") {
      fillMethod_ = FillMethod::Horizontal;
    } else if (s == "Vertical") {
      fillMethod_ = FillMethod::Vertical;
    } else if (s == "Radial360") {
      fillMethod_ = FillMethod::Radial360;
    } else {
      f.Fail("fillMethod must be Horizontal, Vertical or Radial360, not \"" + s + "\"");
    }
  }
  f.Get("fillOrigin", fillOrigin_);
  if (f.Get("fillAmount", fillAmount_)) fillAmount_ = std::clamp(fillAmount_, 0.0f, 1.0f);
  f.Get("fillClockwise", fillClockwise_);
  f.Get("preserveAspect", preserveAspect_);
  f.Get("fillCenter", fillCenter_);
  SetMeshDirty();
}

}  // namespace plat
