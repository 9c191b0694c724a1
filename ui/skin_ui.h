#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/config/config_records.h"
#include "frame/i_message.h"
#include "platform/anim/tween_handle.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "ui/ui_base.h"

namespace Frame {
class ContentAdapt;
class Task;
}  // namespace Frame
namespace plat {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class Toggle;
class Transform;
}  // namespace plat

// One cell of the skin grid: the skin's picture when the player owns it, a lock otherwise.
// A tap tells the skin screen ("ChooseSkinItem" with the cell's transform).
// Template fields: "button" (default its own), "itemImg", "lockImg" (paths).
class SkinItem : public plat::Component {
 public:
  OLF_COMPONENT(SkinItem)

  Skin skin;
  plat::Ref<plat::Button> button;
  plat::Ref<plat::Image> itemImg;
  plat::Ref<plat::Image> lockImg;

  void Init(const Skin& _skin);
  void OnClickItem();

  void Deserialize(plat::FieldReader& fields) override;
  void Start() override;
};

// The skin screen: three tabs choose the tool kind, a paged grid of six shows its skins, and a
// tap on an owned one wears it at once (saved; the display model and the working tool change).
// Template fields: those of UIBase; "backBtn", "leftBtn", "rightBtn", "PlateToggle",
// "HammerToggle", "RodToggle", "Title", "content", "scrollRect", "pageParent", "fistChoose",
// "contentAdapt" (paths).
class SkinUI : public UIBase, public Frame::IMessage {
 public:
  OLF_COMPONENT(SkinUI)

  plat::Ref<plat::Button> backBtn, leftBtn, rightBtn;
  plat::Ref<plat::Toggle> PlateToggle, HammerToggle, RodToggle;
  plat::Ref<plat::Text> Title;
  plat::Ref<plat::RectTransform> content;
  plat::Ref<plat::ScrollRect> scrollRect;
  plat::Ref<plat::GameObject> pageParent;
  std::vector<plat::Ref<plat::GameObject>> pages;
  std::vector<plat::Ref<plat::GameObject>> pagesNumber;
  int allPages = 0;
  int currentPage = 1;
  float preValue = 0.0f;
  plat::Ref<plat::Image> fistChoose;
  plat::Ref<SkinItem> currentItem;
  std::map<int, std::vector<Skin>> SkinTypes;
  bool Init = false;
  plat::TweenHandle tween;
  plat::Ref<Frame::ContentAdapt> contentAdapt;

  void OnClickPlate(bool _on);
  void OnClickHammer(bool _on);
  void OnClickRod(bool _on);
  void LeftPage();
  void RightPage();
  void StopDragContent();
  void RefreshChooseIcon(plat::Transform* _parent);
  void RefrshModel(int skinType, int skinId);
  void BackMain();
  void LoadContent(bool flag);
  void LRState();
  void LoadOnePage(int _prePage, int _nextPage);
  void message(const Frame::s_message& msg) override;
  plat::Button* BackButton() const override;

  static constexpr int kPerPage = 6;
  static constexpr float kBuildDelay = 0.01f;
  static constexpr float kPageSeconds = 0.2f;
  static constexpr float kSlideFrom = 736.0f;  // the grid's top margin as the slide starts
  static constexpr const char* kTitles[3] = {"CONTAINER", "HAMMER", "GRINDER"};

  void Deserialize(plat::FieldReader& fields) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 protected:
  void AddListeners() override;
  void RemoveListeners() override;

 private:
  void SwitchKind(int kind);
  void BuildPages(bool slide);
  void Slide(plat::GameObject* grid);
  std::shared_ptr<Frame::Task> buildTask_;
  bool registered_ = false;
  // The page move: the scroll value runs from pageFrom_ to preValue over kPageSeconds.
  bool pageMoving_ = false;
  float pageFrom_ = 0.0f;
  float pageClock_ = 0.0f;
};
