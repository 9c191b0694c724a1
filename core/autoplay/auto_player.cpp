// The built-in player's run: the watchdog, the finger's gestures and the screens between levels.
#include "core/autoplay/auto_player.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/autoplay/autoplay_support.h"
#include "core/game_control.h"
#include "core/score.h"
#include "data/game_data.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/view/camera.h"
#include "services/house_ad_card.h"
#include "ui/consent_ui.h"
#include "ui/end_ui.h"
#include "ui/main_ui.h"
#include "ui/ui_manager.h"

using autoplay::Now;
using autoplay::ObjectOf;

namespace {

// A finger crosses the screen's height in about half a second, and never moves instantly.
constexpr float kGlideMin = 0.08f;
constexpr float kGlidePerPixel = 1.0f / 1800.0f;
// The camera counts as at rest once it has not moved for this long.
constexpr double kCameraRest = 0.25;
constexpr float kCameraEpsilon = 1e-4f;
// A UI element counts as holding still after this many frames in the same place.
constexpr int kStillFrames = 3;
constexpr float kStillPixels = 1.5f;
// How long a tapped video button may take to bring its ad before the player takes the plain one.
constexpr double kAdPatience = 3.0;
// How long the main screen may take to show the next customer after one was sent away.
constexpr double kNextCustomer = 4.0;

}  // namespace

AutoPlayer::AutoPlayer(plat::Engine& engine, Options options, std::FILE* out)
    : engine_(engine),
      options_(options),
      out_(out),
      habits_(options.skill, options.seed),
      view_(engine),
      hand_(engine, options.drawHand),
      scheduler_(std::make_unique<plat::Scheduler>(engine.time())) {}

AutoPlayer::~AutoPlayer() { scheduler_->Clear(); }

bool AutoPlayer::Step() {
  if (finished_ || stuck_) return false;
  if (!run_) {
    phaseSince_ = Now(engine_);
    run_ = scheduler_->Start(Run());
  }
  Watch();
  if (stuck_) {
    scheduler_->Clear();
    if (hand_.down()) hand_.Release();
    engine_.RequestQuit();
    return false;
  }
  scheduler_->Tick();
  hand_.Draw();
  if (!scheduler_->IsRunning(run_)) {
    finished_ = true;
    engine_.RequestQuit();
    return false;
  }
  return true;
}

void AutoPlayer::Watch() {
  const double now = Now(engine_);
  view_.Refresh();
  if (const plat::Camera* cam = view_.camera()) {
    const plat::Vec3 p = cam->transform()->position();
    const plat::Vec3 a = cam->transform()->eulerAngles();
    if (glm::length(p - cameraPos_) > kCameraEpsilon || glm::length(a - cameraAngles_) > 0.01f) {
      cameraStillSince_ = now;
    }
    cameraPos_ = p;
    cameraAngles_ = a;
  }
  const std::string phase = Phase();
  if (phase != phase_) {
    phase_ = phase;
    phaseSince_ = now;
    return;
  }
  if (now - phaseSince_ < options_.stepLimitSeconds) return;
  stuck_ = true;
  const std::string top = TopScreen();
  const std::string step = top == "GameUI" ? std::string(ToString(LevelStep())) : top;
  const Player& p = GameData::Instance().jsonData.PlayerData;
  nlohmann::ordered_json j;
  j["level"] = report_.level != 0 ? report_.level : p.level;
  j["day"] = report_.day != 0 ? report_.day : p.day;
  j["stuck"] = step;
  j["afterSeconds"] = std::round((now - phaseSince_) * 10.0) / 10.0;
  Print(j.dump());
}

std::string AutoPlayer::Phase() const {
  const std::string top = TopScreen();
  if (top != "GameUI") return top + (AdOnScreen() ? "+ad" : "");
  return top + "/" + ToString(LevelStep());
}

void AutoPlayer::Print(const std::string& line) {
  if (!out_) return;
  std::fprintf(out_, "%s\n", line.c_str());
  std::fflush(out_);
}

void AutoPlayer::Shot() {
  if (options_.shots.empty() || !options_.screenshot) return;
  const std::string top = TopScreen();
  const std::string step = top == "GameUI" ? std::string(ToString(LevelStep())) : top;
  // Between customers the report is not begun yet: the level is the one the save points at.
  const int level =
      report_.level != 0 ? report_.level : GameData::Instance().jsonData.PlayerData.level;
  const std::string name =
      "level" + std::to_string(level) + "-" + std::to_string(played_ + 1) + "-" + step;
  if (std::find(shotsTaken_.begin(), shotsTaken_.end(), name) != shotsTaken_.end()) return;
  shotsTaken_.push_back(name);
  std::error_code ec;
  std::filesystem::create_directories(options_.shots, ec);
  Note("picture " + name + " finger " + std::to_string(hand_.position().x) + "," +
       std::to_string(hand_.position().y));
  options_.screenshot(options_.shots / (name + ".png"));
}

void AutoPlayer::Note(const std::string& what) const {
  if (!plat::Log::OutputEnabled()) return;
  char at[32];
  std::snprintf(at, sizeof at, "%.2f", Now(engine_));
  plat::Log::Info(std::string("autoplay ") + at + " " + phase_ + ": " + what);
}

// --- What the screen shows --------------------------------------------------------------------

std::string AutoPlayer::TopScreen() const {
  if (auto top = UIManager::Instance()->CurrentUI()) return top->Name;
  return {};
}

UIBase* AutoPlayer::Screen(const std::string& name) const {
  return UIManager::Instance()->Find(name);
}

bool AutoPlayer::ScreenOnTop(const std::string& name) const {
  if (TopScreen() != name) return false;
  UIBase* screen = Screen(name);
  return screen && !screen->exiting() && ScreenView::Shown(screen->gameObject());
}

GameState AutoPlayer::LevelStep() const {
  GameControl* gc = GameControl::instance();
  return gc ? gc->State() : GameState::None;
}

bool AutoPlayer::AdOnScreen() const {
  // The ad card is drawn over everything from the scene's root.
  for (const plat::GameObject* root : engine_.scene().roots()) {
    if (root->activeInHierarchy() && !root->destroyPending() && root->GetComponent<HouseAdCard>()) {
      return true;
    }
  }
  return false;
}

// --- Gestures ---------------------------------------------------------------------------------

plat::Routine AutoPlayer::Think() { co_await plat::WaitSeconds{habits_.Reaction()}; }

plat::Routine AutoPlayer::WaitCameraStill() {
  // Seen at rest for a moment from now on: a move that is about to start is not missed.
  const double from = Now(engine_);
  while (Now(engine_) - std::max(from, cameraStillSince_) < kCameraRest) co_await plat::NextFrame{};
}

plat::Routine AutoPlayer::Glide(plat::Vec2 to, float seconds) {
  const plat::Vec2 from = hand_.position();
  const double start = Now(engine_);
  while (true) {
    const float t = static_cast<float>((Now(engine_) - start) / std::max(seconds, 1e-3f));
    if (t >= 1.0f) break;
    const float eased = t * t * (3.0f - 2.0f * t);
    hand_.MoveTo(glm::mix(from, to, eased));
    co_await plat::NextFrame{};
  }
  hand_.MoveTo(to);
  co_await plat::NextFrame{};
}

plat::Routine AutoPlayer::Tap(plat::Vec2 at) {
  if (hand_.down()) {
    hand_.Release();
    co_await plat::NextFrame{};
  }
  const float distance = glm::length(at - hand_.position());
  co_await Glide(at, kGlideMin + distance * kGlidePerPixel);
  Note("tap " + std::to_string(static_cast<int>(at.x)) + "," +
       std::to_string(static_cast<int>(at.y)));
  hand_.Press(at);
  co_await plat::NextFrame{};
  Shot();
  co_await plat::WaitSeconds{habits_.TapHold()};
  hand_.Release();
  co_await plat::NextFrame{};
}

plat::Routine AutoPlayer::TapUi(plat::Ref<plat::GameObject> target, bool* done, double patience) {
  if (done) *done = false;
  // A tap meant for one screen or step is given up once another shows.
  const std::string phase = Phase();
  std::optional<plat::Vec2> last;
  int still = 0;
  double goneSince = Now(engine_);
  while (target && Phase() == phase) {
    const std::optional<plat::Vec2> p = view_.UiTapPoint(target.Get());
    if (!p) {
      last.reset();
      still = 0;
      if (Now(engine_) - goneSince > patience) co_return;
      co_await plat::NextFrame{};
      continue;
    }
    goneSince = Now(engine_);
    still = last && glm::length(*p - *last) < kStillPixels ? still + 1 : 0;
    last = p;
    if (still < kStillFrames) {
      co_await plat::NextFrame{};
      continue;
    }
    co_await Think();
    // Looked again after thinking: it may have gone or moved meanwhile.
    const std::optional<plat::Vec2> now = view_.UiTapPoint(target.Get());
    if (!now || glm::length(*now - *last) >= kStillPixels) {
      last.reset();
      still = 0;
      continue;
    }
    Note("tap on " + target->Path());
    co_await Tap(*now);
    if (done) *done = true;
    co_return;
  }
}

plat::Routine AutoPlayer::TapScene(plat::Ref<plat::GameObject> target, bool* done) {
  if (done) *done = false;
  const std::string phase = Phase();
  co_await WaitCameraStill();
  co_await Think();
  bool told = false;
  while (target && Phase() == phase) {
    if (auto p = view_.SceneTapPoint(target.Get())) {
      Note("tap on " + target->Path());
      co_await Tap(*p);
      if (done) *done = true;
      co_return;
    }
    if (!told) Note("cannot reach " + target->Path());
    told = true;
    co_await plat::NextFrame{};
  }
}

// --- The run and the screens between levels ---------------------------------------------------

plat::Routine AutoPlayer::Run() {
  while (played_ < options_.levels) {
    co_await PlayMainScreen();
    if (report_.sentAway) {
      FinishReport();
      continue;
    }
    co_await PlayLevelScreen();
    co_await PlayEndScreen();
    if (ScreenOnTop("BoxUI")) co_await PlayChestScreen();
    FinishReport();
  }
}

void AutoPlayer::BeginReport() {
  const Player& p = GameData::Instance().jsonData.PlayerData;
  report_ = LevelReport{};
  report_.level = p.level;
  report_.day = p.day;
  report_.coins = p.gold;
  levelStart_ = Now(engine_);
  chosenPerfume_.clear();
}

void AutoPlayer::FinishReport() {
  const Player& p = GameData::Instance().jsonData.PlayerData;
  report_.earned = p.gold - report_.coins;
  report_.coins = p.gold;
  report_.keys = p.key;
  Print(report_.ToJsonLine());
  report_ = LevelReport{};
  ++played_;
}

plat::Routine AutoPlayer::PlayMainScreen() {
  while (!ScreenOnTop("MainUI")) co_await plat::NextFrame{};
  auto* main = dynamic_cast<MainUI*>(Screen("MainUI"));
  // The privacy card of a first start is answered first: yes, so the run leaves its record.
  co_await WaitCameraStill();
  for (ConsentUI* card : engine_.scene().FindObjectsOfType<ConsentUI>()) {
    if (view_.UiTapPoint(card->yesBtn.Get())) co_await TapUi(ObjectOf(card->yesBtn.Get()));
  }
  // Before the next customer: the store for what the coins afford, the skins for one won.
  const int coinsBefore = GameData::Instance().jsonData.PlayerData.gold;
  co_await VisitStore();
  co_await VisitSkins();
  BeginReport();
  report_.spent = coinsBefore - report_.coins;
  const bool vip = main && ScreenView::Shown(main->vipPanel.Get());
  if (!vip) {
    bool tapped = false;
    while (!tapped) {
      co_await TapUi(ObjectOf(main ? main->startBtn.Get() : nullptr), &tapped);
      if (!tapped) co_await plat::NextFrame{};
    }
    levelStart_ = Now(engine_);
    while (!ScreenOnTop("GameUI")) co_await plat::NextFrame{};
    co_return;
  }
  // A VIP customer: the video serves them, "No thanks" sends them away.
  const int level = report_.level;
  bool sendAway = habits_.SendsVipAway();
  if (!sendAway) {
    bool tapped = false;
    co_await TapUi(ObjectOf(main->videoBtn.Get()), &tapped);
    levelStart_ = Now(engine_);
    const double asked = Now(engine_);
    while (!AdOnScreen() && !ScreenOnTop("GameUI") && Now(engine_) - asked < kAdPatience) {
      co_await plat::NextFrame{};
    }
    if (AdOnScreen()) co_await WatchAd();
    const double after = Now(engine_);
    while (!ScreenOnTop("GameUI") && Now(engine_) - after < kAdPatience) {
      co_await plat::NextFrame{};
    }
    // No video to be had: the only way on is to send the customer away.
    sendAway = !ScreenOnTop("GameUI") && TopScreen() != "GameUI";
    if (!sendAway) {
      while (!ScreenOnTop("GameUI")) co_await plat::NextFrame{};
      co_return;
    }
  }
  co_await TapUi(ObjectOf(main->noThanksBtn.Get()));
  while (GameData::Instance().jsonData.PlayerData.level == level) co_await plat::NextFrame{};
  report_.sentAway = true;
  // The customer leaves and the screen turns to the next one before anything else is tapped.
  const double left = Now(engine_);
  while (ScreenView::Shown(main->vipPanel.Get()) && Now(engine_) - left < kNextCustomer) {
    co_await plat::NextFrame{};
  }
}

plat::Routine AutoPlayer::WatchAd() {
  // Watched to the end: the card goes by itself when its countdown runs out.
  while (AdOnScreen()) co_await plat::NextFrame{};
  co_await Think();
}

plat::Routine AutoPlayer::PlayEndScreen() {
  while (!ScreenOnTop("EndUI")) co_await plat::NextFrame{};
  report_.gameSeconds = Now(engine_) - levelStart_;
  report_.stars = Score::starNum();
  report_.total = Score::allScore();
  for (const auto& [type, value] : Score::scores())
    report_.scores.emplace_back(ToString(type), value);

  auto* end = dynamic_cast<EndUI*>(Screen("EndUI"));
  std::vector<plat::Ref<plat::GameObject>> triedVideos;
  while (TopScreen() == "EndUI" && end) {
    if (AdOnScreen()) {
      co_await WatchAd();
      continue;
    }
    // Whatever the end screen offers now, the video first for a player who takes it.
    struct Choice {
      plat::Button* video;
      plat::Button* plain;
    };
    const Choice panels[] = {{end->levelVideoBtn.Get(), end->levelGetBtn.Get()},
                             {nullptr, end->nextBtn.Get()},
                             {nullptr, end->openBtn.Get()},
                             {nullptr, end->stepNextBtn.Get()},
                             {nullptr, end->perfumeOkBtn.Get()},
                             {end->dayVideoBtn.Get(), end->dayGetBtn.Get()}};
    plat::Ref<plat::GameObject> pick;
    bool video = false;
    for (const Choice& c : panels) {
      plat::Ref<plat::GameObject> v = ObjectOf(c.video);
      const bool tried = std::find(triedVideos.begin(), triedVideos.end(), v) != triedVideos.end();
      if (habits_.perfect() && c.video && !tried && view_.UiTapPoint(c.video)) {
        pick = v;
        video = true;
        break;
      }
      if (c.plain && view_.UiTapPoint(c.plain)) {
        pick = ObjectOf(c.plain);
        break;
      }
    }
    if (!pick) {
      co_await plat::NextFrame{};
      continue;
    }
    bool tapped = false;
    co_await TapUi(pick, &tapped);
    if (!tapped || !video) continue;
    triedVideos.push_back(pick);
    const double asked = Now(engine_);
    while (!AdOnScreen() && Now(engine_) - asked < kAdPatience) co_await plat::NextFrame{};
  }
  while (!ScreenOnTop("MainUI") && !ScreenOnTop("BoxUI")) co_await plat::NextFrame{};
}
