/*
 * Shows the owned and locked skins of one tool kind in pages, and turns a tap on an owned one into
 * a saved choice and a changed model. Opening the screen or changing tab goes through LoadContent,
 * which empties the strip and schedules BuildPages; that reads the kind from GameControl's skin
 * state, so the state must be set before the build runs. Arrows and drags both lead to
 * LoadOnePage, which sets a target that Update then scrolls to. Page numbers count from 1, while
 * the lists of pages and dots are indexed from 0.
 */
#include "ui/skin_ui.h"

#include <algorithm>
#include <cmath>

#include "core/constant.h"
#include "core/game_control.h"
#include "data/game_data.h"
#include "frame/content_adapt.h"
#include "frame/game_system.h"
#include "frame/message_center.h"
#include "frame/task.h"
#include "platform/anim/animator.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "ui/ui_manager.h"
#include "ui/ui_text.h"

namespace {

bool Owns(int skinId) {
  const std::vector<int>& skins = GameData::Instance().jsonData.PlayerData.skins;
  return std::find(skins.begin(), skins.end(), skinId) != skins.end();
}

void SetActive(plat::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

// The dot's highlight is its first child.
void Highlight(plat::GameObject* dot, bool on) {
  if (dot && dot->transform()->childCount() > 0) {
    dot->transform()->GetChild(0)->gameObject()->SetActive(on);
  }
}

}  // namespace

// ---------------------------------------------------------------- SkinItem

void SkinItem::Deserialize(plat::FieldReader& fields) {
  fields.GetRef("button", button);
  fields.GetRef("itemImg", itemImg);
  fields.GetRef("lockImg", lockImg);
}

void SkinItem::Start() {
  if (!button) button = gameObject()->GetComponent<plat::Button>();
  if (plat::Button* b = button.Get()) b->onClick.AddListener([this] { OnClickItem(); });
}

// Keeps a copy of the skin, because a later tap reads Id and Type from this cell. The sprite is
// looked up only for an owned skin; otherwise the picture is hidden and the lock shown in its
// place.
void SkinItem::Init(const Skin& _skin) {
  skin = _skin;
  const bool owned = Owns(skin.Id);
  if (plat::Image* img = itemImg.Get()) {
    if (owned) {
      GameControl* gc = GameControl::Instance();
      img->SetSprite(gc ? gc->GetSprite(skin.Sprite, 0) : std::string());
    }
    img->gameObject()->SetActive(owned);
  }
  if (plat::Image* lock = lockImg.Get()) lock->gameObject()->SetActive(!owned);
}

void SkinItem::OnClickItem() {
  // The cell does not know the screen: it posts its transform on the bus, and the screen finds the
  // SkinItem again from that.
  auto msg = std::make_shared<Frame::s_message>();
  msg->m_type = Constant::Message_ChooseSkinItem;
  msg->trans = transform();
  if (Frame::MessageCenter* bus = Frame::MessageCenter::Instance()) bus->add_message(msg);
}

// ---------------------------------------------------------------- SkinUI

void SkinUI::Deserialize(plat::FieldReader& fields) {
  UIBase::Deserialize(fields);
  fields.GetRef("backBtn", backBtn);
  fields.GetRef("leftBtn", leftBtn);
  fields.GetRef("rightBtn", rightBtn);
  fields.GetRef("PlateToggle", PlateToggle);
  fields.GetRef("HammerToggle", HammerToggle);
  fields.GetRef("RodToggle", RodToggle);
  fields.GetRef("Title", Title);
  fields.GetRef("content", content);
  fields.GetRef("scrollRect", scrollRect);
  fields.GetRef("pageParent", pageParent);
  fields.GetRef("fistChoose", fistChoose);
  fields.GetRef("contentAdapt", contentAdapt);
}

void SkinUI::Start() {
  Frame::MessageCenter::Instance()->add_handle(this);
  registered_ = true;
  // The end of a drag on the page strip snaps to a page.
  if (plat::ScrollRect* scroll = scrollRect.Get()) {
    scroll->onEndDrag.AddListener([this] { StopDragContent(); });
  }
}

void SkinUI::OnDestroy() {
  UIBase::OnDestroy();
  Init = false;
  // Set only in Start, so a screen destroyed before its Start has no handler to take off the bus.
  if (!registered_) return;
  if (Frame::MessageCenter* bus = Frame::MessageCenter::instance()) bus->remove_handle(this);
}

plat::Button* SkinUI::BackButton() const { return backBtn.Get(); }

void SkinUI::OnEnable() {
  // Set without notifying, and before the listeners are added, so resetting the tabs to the plate
  // does not run SwitchKind.
  if (plat::Toggle* t = PlateToggle.Get()) t->SetIsOnWithoutNotify(true);
  if (plat::Toggle* t = HammerToggle.Get()) t->SetIsOnWithoutNotify(false);
  if (plat::Toggle* t = RodToggle.Get()) t->SetIsOnWithoutNotify(false);
  AddListeners();
  GameControl* gc = GameControl::Instance();
  if (gc) gc->SetSkinState(SkinState::Plat);
  // The screen can be enabled many times, but the config is sorted by type once; a second pass
  // would append each skin again and show it twice.
  if (!Init) {
    for (const Skin& s : GameData::Instance().skins.array) SkinTypes[s.Type].push_back(s);
    Init = true;
  }
  for (int type = 0; type < 3; ++type) {
    if (const Skin* worn = GameControl::WornSkin(type)) RefrshModel(type, worn->Id);
  }
  if (plat::Text* t = Title.Get()) t->SetText(Frame::TranslateText(kTitles[0]));
  LoadContent(true);
}

void SkinUI::OnDisable() {
  RemoveListeners();
  // Each slide has this object as its target, so one call ends them all, although tween holds only
  // the last one started.
  plat::Tweens::Kill(gameObject());
  tween = {};
  Frame::Task::Cancel(buildTask_);
  pageMoving_ = false;
}

void SkinUI::AddListeners() {
  if (plat::Button* b = backBtn.Get()) b->onClick.AddListener([this] { BackMain(); });
  if (plat::Toggle* t = PlateToggle.Get())
    t->onValueChanged.AddListener([this](bool on) { OnClickPlate(on); });
  if (plat::Toggle* t = HammerToggle.Get()) {
    t->onValueChanged.AddListener([this](bool on) { OnClickHammer(on); });
  }
  if (plat::Toggle* t = RodToggle.Get())
    t->onValueChanged.AddListener([this](bool on) { OnClickRod(on); });
  if (plat::Button* b = leftBtn.Get()) b->onClick.AddListener([this] { LeftPage(); });
  if (plat::Button* b = rightBtn.Get()) b->onClick.AddListener([this] { RightPage(); });
}

// Undoes AddListeners on each disable; without it the listeners would pile up with each enable,
// and one tap could turn two pages. Listeners that other code put on these controls go too.
void SkinUI::RemoveListeners() {
  for (plat::Button* b : {backBtn.Get(), leftBtn.Get(), rightBtn.Get()}) {
    if (b) b->onClick.RemoveAllListeners();
  }
  for (plat::Toggle* t : {PlateToggle.Get(), HammerToggle.Get(), RodToggle.Get()}) {
    if (t) t->onValueChanged.RemoveAllListeners();
  }
}

void SkinUI::message(const Frame::s_message& msg) {
  if (msg.m_type == Constant::Message_ChooseSkinItem) RefreshChooseIcon(msg.trans.Get());
}

void SkinUI::OnClickPlate(bool) { SwitchKind(0); }
void SkinUI::OnClickHammer(bool) { SwitchKind(1); }
void SkinUI::OnClickRod(bool) { SwitchKind(2); }

void SkinUI::SwitchKind(int kind) {
  GameControl* gc = GameControl::Instance();
  // A call for the kind already shown, or without a GameControl, ends here: no rebuild and no
  // click sound.
  if (!gc || static_cast<int>(gc->SkinState()) == kind) return;
  if (plat::Text* t = Title.Get()) t->SetText(Frame::TranslateText(kTitles[kind]));
  gc->SetSkinState(static_cast<SkinState>(kind));
  LoadContent(false);
  PlayClick();
}

void SkinUI::LoadContent(bool flag) {
  // The mark may sit inside a cell that is about to be destroyed, so it first moves up to the
  // content's parent, and stays hidden until an owned skin is tapped.
  if (plat::Image* mark = fistChoose.Get()) {
    plat::Transform* strip = content ? content->parent() : nullptr;
    if (strip) mark->transform()->SetParent(strip, false);
    mark->gameObject()->SetActive(false);
  }
  pages.clear();
  pagesNumber.clear();
  pageMoving_ = false;
  if (plat::ScrollRect* scroll = scrollRect.Get()) scroll->SetHorizontalNormalizedPosition(0.0f);
  Frame::GameSystem::DestoryChildren(content.Get());
  Frame::GameSystem::DestoryChildren(pageParent ? pageParent->transform() : nullptr);
  // A build still waiting is replaced by this one: two quick taps build the pages once.
  Frame::Task::Cancel(buildTask_);
  // The task holds a reference that it checks on waking, not a bare this, so a screen destroyed in
  // the meantime builds nothing.
  plat::Ref<SkinUI> self(this);
  buildTask_ = Frame::Task::After(kBuildDelay, [self, flag] {
    if (SkinUI* ui = self.Get()) ui->BuildPages(flag);
  });
}

void SkinUI::BuildPages(bool slide) {
  GameControl* gc = GameControl::Instance();
  const int kind = gc ? static_cast<int>(gc->SkinState()) : 0;
  const std::vector<Skin>& skins = SkinTypes[kind];
  // Rounds up: 13 skins give (13 + 5) / 6 = 3 pages, 12 give 2, and none gives 0.
  allPages = (static_cast<int>(skins.size()) + kPerPage - 1) / kPerPage;
  plat::Resources& resources = engine().resources();
  for (int i = 0; i < allPages; ++i) {
    if (plat::GameObject* parent = pageParent.Get()) {
      plat::GameObject* dot = resources.Instantiate(Constant::PAGRE_PATH, parent->transform());
      Highlight(dot, i == 0);
      pagesNumber.emplace_back(dot);
    }
    plat::GameObject* grid = resources.Instantiate(Constant::SKIN_ITEMS_PATH, content.Get());
    // Stored even when null, so that an index into pages stays the page number less one.
    pages.emplace_back(grid);
    if (slide && grid) Slide(grid);
  }
  for (size_t n = 0; n < skins.size(); ++n) {
    // Integer division fills the pages in order: skins 0 to 5 go to pages[0], and skin 6 starts
    // pages[1].
    plat::GameObject* grid = pages[n / kPerPage].Get();
    plat::GameObject* cell =
        resources.Instantiate(Constant::SKIN_ITEM_PATH, grid ? grid->transform() : nullptr);
    if (auto* item = cell ? cell->GetComponent<SkinItem>() : nullptr) item->Init(skins[n]);
  }
  currentPage = 1;
  LRState();
  preValue = 0.0f;
  if (Frame::ContentAdapt* adapt = contentAdapt.Get()) adapt->StartToAdapt();
}

void SkinUI::Slide(plat::GameObject* grid) {
  auto* layout = grid->GetComponent<plat::GridLayoutGroup>();
  if (!layout) return;
  const float own = layout->padding().top;
  const plat::Vec2 screen = engine().screenSize();
  // At 1080 x 1920 the aspect is 0.5625 and the slide ends at the grid's own margin; at 1080 x
  // 2160 it is 0.5, which adds (1.125 - 1) * 10 / 0.06, about 20.8. Without a screen height 9:16
  // is assumed.
  const float aspect = screen.y > 0.0f ? screen.x / screen.y : 0.5625f;
  // A taller screen than 9:16 ends the slide lower.
  const float to = (0.5625f / aspect - 1.0f) * 10.0f / 0.06f + own;
  // The slide lasts 0.9 seconds less than the enter animation. A shorter animation would make this
  // negative, so it is clamped to 0 where the tween is made.
  const float seconds =
      Frame::GameSystem::GetAnimatorLength(animator.Get(), Constant::animator.Animator_UIEnter) -
      0.9f;
  plat::LayoutPadding start = layout->padding();
  start.top = kSlideFrom;
  layout->SetPadding(start);
  // A tab change can destroy the grid while its slide still runs, so each step looks the grid up
  // again and does nothing once it is gone.
  plat::Ref<plat::GameObject> target(grid);
  tween = plat::Tweens::Value(kSlideFrom, to, std::max(0.0f, seconds),
                              [target](float top) {
                                plat::GameObject* g = target.Get();
                                auto* l = g ? g->GetComponent<plat::GridLayoutGroup>() : nullptr;
                                if (!l) return;
                                plat::LayoutPadding p = l->padding();
                                p.top = top;
                                // Off and on again, so the grid lays its cells out afresh.
                                g->SetActive(false);
                                l->SetPadding(p);
                                g->SetActive(true);
                              })
              .SetEase(plat::Ease::Linear)
              .SetTarget(gameObject());
}

void SkinUI::LRState() {
  plat::GameObject* left = leftBtn ? leftBtn->gameObject() : nullptr;
  plat::GameObject* right = rightBtn ? rightBtn->gameObject() : nullptr;
  if (allPages <= 1) {
    SetActive(left, false);
    SetActive(right, false);
  } else if (currentPage >= allPages) {
    SetActive(left, true);
    SetActive(right, false);
  } else {
    SetActive(left, false);
    SetActive(right, true);
  }
}

void SkinUI::LeftPage() {
  if (currentPage > 1) {
    const int old = currentPage--;
    LoadOnePage(old, currentPage);
    LRState();
  }
  PlayClick();
}

void SkinUI::RightPage() {
  if (currentPage < allPages) {
    const int old = currentPage++;
    LoadOnePage(old, currentPage);
    LRState();
  }
  PlayClick();
}

// Moves the highlight and starts the scroll. currentPage must already be the new page, because
// LRState reads it; a number outside 1 to allPages is logged and starts no move.
void SkinUI::LoadOnePage(int _prePage, int _nextPage) {
  if (_prePage < 1 || _prePage > allPages || _nextPage < 1 || _nextPage > allPages) {
    plat::Log::Error("页码错误");
    return;
  }
  LRState();
  // There can be fewer dots than pages, as dots are made only when pageParent exists.
  if (_prePage - 1 < static_cast<int>(pagesNumber.size()))
    Highlight(pagesNumber[_prePage - 1].Get(), false);
  if (_nextPage - 1 < static_cast<int>(pagesNumber.size()))
    Highlight(pagesNumber[_nextPage - 1].Get(), true);
  // With one page only, the one page is at 0.
  const float target =
      allPages > 1 ? static_cast<float>(_nextPage - 1) / static_cast<float>(allPages - 1) : 0.0f;
  // The target spreads the pages evenly over 0 to 1: with 4 pages, page 3 lies at 2 / 3, about
  // 0.667. The move starts from where the strip is now, so a turn made during another goes on
  // without a jump.
  plat::ScrollRect* scroll = scrollRect.Get();
  pageFrom_ = scroll ? scroll->horizontalNormalizedPosition() : target;
  pageClock_ = 0.0f;
  pageMoving_ = true;
  preValue = target;
}

void SkinUI::Update() {
  if (!pageMoving_) return;
  pageClock_ += engine().time().deltaTime;
  const float t = std::min(1.0f, pageClock_ / kPageSeconds);
  if (plat::ScrollRect* scroll = scrollRect.Get()) {
    // The last step writes the target itself rather than the interpolated value, so no rounding
    // error remains.
    scroll->SetHorizontalNormalizedPosition(t >= 1.0f ? preValue
                                                      : pageFrom_ + (preValue - pageFrom_) * t);
  }
  if (t >= 1.0f) pageMoving_ = false;
}

// Only the direction of the drag counts, not its length. With 3 pages, page 2 rests at 0.5: a drag
// that ends at 0.52 goes on to page 3 at 1.0, and one that ends at 0.48 goes back to page 1 at 0.
void SkinUI::StopDragContent() {
  plat::ScrollRect* scroll = scrollRect.Get();
  if (!scroll) return;
  const float value = scroll->horizontalNormalizedPosition();
  int step = 0;
  int limit = 0;
  if (value > preValue) {
    step = 1;
    limit = allPages;
  } else if (value < preValue) {
    step = -1;
    limit = 1;
  } else {
    plat::Log::Info("未改变");
    return;
  }
  // On the end page in that direction no page is turned and no move starts.
  if (currentPage != limit) {
    const int old = currentPage;
    currentPage += step;
    LoadOnePage(old, currentPage);
  }
}

void SkinUI::RefreshChooseIcon(plat::Transform* _parent) {
  auto* item = _parent ? _parent->gameObject()->GetComponent<SkinItem>() : nullptr;
  currentItem = item;
  if (!item || !Owns(item->skin.Id)) return;
  if (plat::Image* mark = fistChoose.Get()) {
    mark->transform()->SetParent(_parent, false);
    mark->transform()->SetSiblingIndex(1);
    if (auto* rect = dynamic_cast<plat::RectTransform*>(mark->transform())) {
      rect->SetAnchoredPosition(plat::Vec2(0.0f));
    }
    mark->gameObject()->SetActive(true);
  }
  Player& p = GameData::Instance().jsonData.PlayerData;
  const Skin& s = item->skin;
  if (s.Type == 0) p.skinPlate = s.Id;
  if (s.Type == 1) p.skinHammer = s.Id;
  if (s.Type == 2) p.skinGrind = s.Id;
  GameData::Instance().SaveJson();
  RefrshModel(s.Type, s.Id);
  // The working tool wears it at once too, not only from the next level's set-up.
  if (GameControl* gc = GameControl::Instance()) gc->DressWorkingTools();
}

// The id serves as the index into the config array, so a skin's Id must equal its position there.
// An id outside the array leaves the model as it is.
void SkinUI::RefrshModel(int skinType, int skinId) {
  const auto& skins = GameData::Instance().skins.array;
  GameControl* gc = GameControl::Instance();
  if (!gc || skinId < 0 || skinId >= static_cast<int>(skins.size())) return;
  gc->ChangeSkin(skinType, skins[skinId].MeshName, skins[skinId].MaterialName);
}

void SkinUI::BackMain() {
  // The camera and the main screen wait for the end of the exit animation, while the click below
  // is played at once.
  UIManager::Instance()->CloseUIThen([] {
    if (GameControl* gc = GameControl::Instance()) gc->ShowSkinCamera(false);
    UIManager::Instance()->OpenUI(Constant::MainUI);
  });
  PlayClick();
}
