#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/config/config_records.h"
#include "frame/i_message.h"
#include "platform/scene/ref.h"
#include "tools/coin_boom_data.h"
#include "ui/ui_base.h"

namespace Frame {
class Task;
}
namespace plat {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace plat

// The chest screen: nine closed chests, the key slots and the best prize of the visit. A tap
// on a chest spends a key and, after its opening, shows its prize: coins fly to the counter, a
// skin is added to the player's and shown in the unlock panel. Without keys, a video gives two
// more, three times a visit at most; then the player leaves to the main screen.
// Template fields: those of UIBase; "boxBtns" (nine paths; each chest's children are 0 the
// chest, 1 the prize, 2 the opening effect, 3 the prize count), "bestImg", "bestCountText",
// "keyTrans", "watchPanel", "videoBtn", "noThanksBtn", "mask", "guide" (paths); "keySprites"
// (held, empty) and "coinSprite" (sprite paths); "data" (coin burst tuning, see BoomData).
class BoxUI : public UIBase, public Frame::IMessage {
 public:
  OLF_COMPONENT(BoxUI)

  std::vector<plat::Ref<plat::Button>> boxBtns;
  std::vector<Chest> allChests;
  std::vector<int> lastBtns;
  Chest best;
  plat::Ref<plat::Image> bestImg;
  plat::Ref<plat::Text> bestCountText;
  plat::Ref<plat::Transform> keyTrans;
  std::array<std::string, 2> keySprites;
  std::string coinSprite;
  plat::Ref<plat::GameObject> watchPanel;
  plat::Ref<plat::Button> videoBtn;
  plat::Ref<plat::Button> noThanksBtn;
  plat::Ref<plat::GameObject> mask;
  plat::Ref<plat::GameObject> guide;
  int videoCount = 0;
  int lv = 0;
  int day = 0;
  Level level;
  BoomData data;

  void RefreshKey();
  void InitChest();
  Chest RandomBest();
  Chest RandomChest();
  void CalBest();
  void ClickChest(int index);
  void PlayOpenEffect(int index);
  void ClickVideo();
  void VideoCallback();
  void ClickNoThanks();
  void CloseUI();
  void message(const Frame::s_message& msg) override;
  plat::Button* BackButton() const override;

  static constexpr int kChests = 9;
  static constexpr int kVideoPlacement = 4;
  static constexpr int kMaxVideos = 3;
  static constexpr int kVideoKeys = 2;
  static constexpr int kGuideLevel = 6;  // the first visit, right after level 5
  static constexpr int kCoinsFlown = 10;
  static constexpr float kEffectAfter = 0.8f;
  static constexpr float kEffectSeconds = 3.0f;
  static constexpr float kRevealAfter = 2.0f;
  static constexpr float kFadeProcess = 0.3f;

  void Deserialize(plat::FieldReader& fields) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  void AddListeners() override;
  void RemoveListeners() override;

 private:
  void Reveal(int index, const Chest& prize);
  void Later(float seconds, std::function<void()> action);
  static plat::Transform* Part(plat::Button* chest, int child);
  std::vector<std::shared_ptr<Frame::Task>> tasks_;
  bool registered_ = false;
};
