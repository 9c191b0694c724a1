#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace plat {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace plat

// The toast: one line of text that rises and fades above everything, then goes back to the
// object pool. Template fields: "prompt", "canvasGroup", "bg", "content" (paths), "distance",
// "durtion".
class Prompt : public plat::Component {
 public:
  OLF_COMPONENT(Prompt)

  plat::Ref<plat::RectTransform> prompt;
  plat::Ref<plat::CanvasGroup> canvasGroup;
  plat::Ref<plat::Image> bg;
  plat::Ref<plat::Text> content;
  float distance = 6.0f;
  float durtion = 1.5f;
  plat::Vec2 pos{0.0f};

  // Shows _content and runs the toast once; a toast without its parts goes straight back.
  void DoAnim(const std::string& _content);
  // The fade's ease: nothing for the first two thirds of the duration, then linear.
  static float MyEaseFun(float time, float duration, float overshootOrAmplitude, float period);

  void Deserialize(plat::FieldReader& fields) override;
  void OnEnable() override;

 private:
  bool Broken() const;
};

// Takes a toast from the pool under the prompt parent and shows content on it.
void ShowPromptDialogBox(const std::string& content);
