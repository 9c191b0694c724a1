#pragma once

// Template fields, besides Graphic's: "sprite" (resource path such as "Sprites/Perfume/Rose";
// empty draws plain colour), "imageType" ("Simple" (default), "Sliced", "Filled"; not "type",
// which names the component),
// "preserveAspect" (bool), "fillCenter" (bool, default true; Sliced),
// "fillMethod" ("Horizontal" (default), "Vertical", "Radial360"),
// "fillOrigin" (int, default 0; see FillMethod), "fillAmount" (0..1, default 1),
// "fillClockwise" (bool, default true; Radial360).

#include <string>
#include <string_view>

#include "platform/ui/graphic.h"
#include "platform/ui/image_mesh.h"

namespace plat {

struct Sprite;

// A sprite (or plain colour) drawn over the rectangle: stretched, nine-sliced, or filled
// partway for progress bars and countdown rings.
class Image : public Graphic {
 public:
  OLF_COMPONENT(Image)

  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string_view path);
  ImageType type() const { return type_; }
  void SetType(ImageType t);
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m);
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0..1
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on);
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool on);

  // The sprite behind the path, or null (plain colour, no sprite library, unknown path).
  const Sprite* FindSprite() const;
  // Sizes the rectangle to the sprite's own size.
  void SetNativeSize();
  bool GetPreferredSize(Vec2& out) override;

  void Deserialize(FieldReader& fields) override;

 protected:
  void PopulateMesh(UiMesh& mesh, const UiMeshContext& context) override;

 private:
  void Changed() { SetMeshDirty(); }

  std::string sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
  mutable bool warned_ = false;
};

}  // namespace plat
