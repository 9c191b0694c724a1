/*
 * Shows a short message as a pooled toast. ShowPromptDialogBox takes an object from the pool and
 * hands the text to DoAnim, which starts two tweens of equal length, one for the rise and one for
 * the fade. The end of the fade returns the object to the pool and undoes what both tweens
 * changed.
 */
#include "ui/prompt.h"

#include "core/constant.h"
#include "core/game_manager.h"
#include "frame/object_pool.h"
#include "platform/anim/tweens.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {
constexpr const char* kBrokenToast = "解析错误！请重试......";
}

void Prompt::Deserialize(plat::FieldReader& fields) {
  fields.GetRef("prompt", prompt);
  fields.GetRef("canvasGroup", canvasGroup);
  fields.GetRef("bg", bg);
  fields.GetRef("content", content);
  fields.Get("distance", distance);
  fields.Get("durtion", durtion);
}

// A missing bg is reported by OnEnable but does not stop DoAnim, which has its own test of the
// parts it uses.
bool Prompt::Broken() const { return !bg || !content || durtion <= 0.0f; }

void Prompt::OnEnable() {
  if (Broken()) plat::Log::Info(kBrokenToast);
}

// With a duration of 1.5 the hold is 1.0 s; at 1.25 s the result is 0.25 / 0.75, about 0.33, so an
// alpha that began at 1 is near 0.67. The duration must be above zero, which DoAnim checks first.
float Prompt::MyEaseFun(float time, float duration, float, float) {
  const float hold = duration / 1.5f;
  if (time < hold) return 0.0f;
  return (time - hold) / (duration * 0.5f);
}

void Prompt::DoAnim(const std::string& _content) {
  plat::RectTransform* panel = prompt.Get();
  plat::CanvasGroup* group = canvasGroup.Get();
  plat::Text* text = content.Get();
  if (!panel || !group || !text || durtion <= 0.0f) {
    // Nothing to write into or to animate: the toast goes back instead of lingering.
    plat::Log::Info(kBrokenToast);
    Frame::ObjectPool::Instance()->Recycle(gameObject());
    return;
  }
  pos = panel->anchoredPosition();
  text->SetText(_content);
  plat::Tweens::MoveY(panel, transform()->position().y + distance, durtion)
      .SetEase(plat::Ease::Linear);
  plat::Ref<Prompt> self(this);
  plat::Ref<plat::CanvasGroup> fading(group);
  plat::Tweens::Value(group->alpha, 0.0f, durtion,
                      [fading](float a) {
                        if (plat::CanvasGroup* g = fading.Get()) g->alpha = a;
                      })
      .SetEase([](float t, float d) { return MyEaseFun(t, d, 0.0f, 0.0f); })
      .SetTarget(gameObject())
      .OnComplete([self] {
        Prompt* p = self.Get();
        if (!p) return;
        Frame::ObjectPool::Instance()->Recycle(p->gameObject());
        // The same object will be used again, and DoAnim takes its starting alpha and position
        // from what it finds, so both are put back here.
        if (plat::CanvasGroup* g = p->canvasGroup.Get()) g->alpha = 1.0f;
        if (plat::RectTransform* r = p->prompt.Get()) {
          // The rise is stopped before the position is restored, or a last step of it could move
          // the panel again.
          plat::Tweens::Kill(r);
          r->SetAnchoredPosition(p->pos);
        }
      });
}

void ShowPromptDialogBox(const std::string& content) {
  GameManager* gm = GameManager::Instance();
  plat::GameObject* obj = Frame::ObjectPool::Instance()->Create(
      Constant::Prefab_Prompt, gm ? gm->promptParent.Get() : nullptr);
  if (!obj) return;
  if (Prompt* toast = obj->GetComponent<Prompt>()) {
    toast->DoAnim(content);
  } else {
    plat::Log::Info(kBrokenToast);
    Frame::ObjectPool::Instance()->Recycle(obj);
  }
}
