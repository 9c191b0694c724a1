#pragma once

// Template fields: "preferredWidth", "preferredHeight" (canvas units; -1, the default, leaves
// the content's own size), "ignoreLayout" (default false: the parent's group skips this object).

#include "platform/scene/component.h"

namespace plat {

// Overrides the size an object asks for in its parent's layout group, or takes it out of the
// group altogether.
class LayoutElement : public Component {
 public:
  OLF_COMPONENT(LayoutElement)

  float preferredWidth() const { return preferred_[0]; }
  float preferredHeight() const { return preferred_[1]; }
  void SetPreferredSize(float width, float height);
  bool ignoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool ignore);
  float preferred(int axis) const { return preferred_[axis]; }

  void Deserialize(FieldReader& fields) override;
  void OnEnable() override { Changed(); }
  void OnDisable() override { Changed(); }

 private:
  void Changed();
  float preferred_[2] = {-1.0f, -1.0f};
  bool ignoreLayout_ = false;
};

}  // namespace plat
