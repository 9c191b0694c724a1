#pragma once

// Template fields: "horizontalFit", "verticalFit" — "Unconstrained" (default), "MinSize",
// "PreferredSize" (MinSize is treated as PreferredSize: there are no minimum sizes here).

#include "platform/scene/component.h"

namespace plat {

class RectTransform;

// Sizes its own RectTransform to what its content asks for: the layout group's preferred size
// (padding, spacing and children), or else the text's or sprite's. A scroll view's content
// strip uses one to span exactly its items.
class ContentSizeFitter : public Component {
 public:
  OLF_COMPONENT(ContentSizeFitter)

  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode horizontalFit() const { return fit_[0]; }
  FitMode verticalFit() const { return fit_[1]; }
  void SetFit(FitMode horizontal, FitMode vertical);
  bool Fits(int axis) const { return fit_[axis] != FitMode::Unconstrained; }

  // Resizes now (the layout pass calls it).
  void ApplyLayout();

  void Deserialize(FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  RectTransform* rectTransform() const;
  FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace plat
