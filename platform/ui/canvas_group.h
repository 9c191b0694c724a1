#pragma once

// Template fields: "alpha" (0..1, default 1), "interactable" (default true),
// "blocksRaycasts" (default true), "ignoreParentGroups" (default false).

#include "platform/scene/component.h"

namespace plat {

// Fades and gates a whole branch of the UI: its alpha multiplies into every graphic below,
// interactable false disables every Selectable below, and blocksRaycasts false lets taps pass
// through the branch to whatever lies underneath.
class CanvasGroup : public Component {
 public:
  OLF_COMPONENT(CanvasGroup)

  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Stops the walk up the tree: groups above this one no longer apply to its branch.
  bool ignoreParentGroups = false;

  void Deserialize(FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace plat
