#include "core/game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <span>
#include <thread>

#include "core/autoplay/auto_player.h"
#include "core/constant.h"
#include "core/customer_components.h"
#include "core/game_control.h"
#include "core/game_manager.h"
#include "core/script_runner.h"
#include "core/skin_library.h"
#include "data/config/config_loader.h"
#include "data/config/config_references.h"
#include "data/game_data.h"
#include "frame/frame_components.h"
#include "frame/game_system.h"
#include "frame/haptics.h"
#include "frame/sound_catalogue.h"
#include "frame/sound_manager.h"
#include "platform/assets/sprite_library.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio.h"
#include "platform/anim/anim_components.h"
#include "platform/anim/particle_world.h"
#include "platform/core/dir_lock.h"
#include "platform/core/engine.h"
#include "platform/core/host.h"
#include "platform/core/json_read.h"
#include "platform/core/log.h"
#include "platform/core/haptic_motor.h"
#include "platform/core/prefs_store.h"
#include "platform/core/system_memory.h"
#include "platform/core/window_placement.h"
#include "platform/fracture/fracture_components.h"
#include "platform/physics/physics_components.h"
#include "platform/render/renderer.h"
#include "platform/scene/content_check.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/ui/ui_components.h"
#include "platform/view/camera.h"
#include "platform/view/render_system.h"
#include "services/consent.h"
#include "services/install_services.h"
#include "tools/camera_components.h"
#include "tools/coin_components.h"
#include "tools/tool_registration.h"
#include "ui/prompt.h"
#include "ui/screen_components.h"

namespace fs = std::filesystem;

void RegisterGameComponents(plat::ComponentRegistry& registry) {
  // The game's own layers, numbered after the engine's.
  plat::LayerTable& layers = registry.layers();
  layers.Add(8, Constant::layer.Layer_Player);
  layers.Add(9, Constant::layer.Layer_Broken);
  layers.Add(10, Constant::layer.Layer_Fragrance);
  layers.Add(11, Constant::layer.Layer_Vessels);
  plat::RegisterUiComponents(registry);
  plat::RegisterAnimComponents(registry);
  plat::RegisterPhysicsComponents(registry);
  plat::RegisterFractureComponents(registry);
  Frame::RegisterFrameComponents(registry);
  plat::RegisterAudioComponents(registry);
  registry.Register<Frame::SoundManager>("SoundManager");
  registry.Register<plat::Camera>("Camera");
  registry.Register<plat::MeshRenderer>("MeshRenderer");
  registry.Register<plat::SceneLighting>("SceneLighting");
  registry.Register<GameManager>("GameManager");
  registry.Register<GameControl>("GameControl");
  registry.Register<SkinPart>("SkinPart");
  registry.Register<SkinDress>("SkinDress");
  RegisterScreenComponents(registry);
  RegisterCameraComponents(registry);
  RegisterCustomerComponents(registry);
  RegisterCoinComponents(registry);
  RegisterMaterialComponents(registry);
  RegisterToolMechanicsComponents(registry);
  RegisterBottleComponents(registry);
  RegisterPaletteComponents(registry);
  RegisterServiceComponents(registry);
}

Game::Game(GameOptions options) : options_(std::move(options)) {}

Game::~Game() {
  autoplay_.reset();
  if (engine_) engine_->NotifyQuit();
  engine_.reset();  // the renderer goes with the engine, before the window
  rumble_.reset();
  render_.reset();
  host_.reset();
}

void Game::Boot() {
  // The game's own log stays off the console (OLFACTRA_LOG=1 keeps it); what stops the start
  // is thrown as a StartError and printed by the caller.
  plat::Log::SetOutputEnabled(false);
  dataDir_ = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
  std::error_code ec;
  fs::create_directories(dataDir_, ec);
  if (ec || !fs::is_directory(dataDir_)) {
    throw StartError(3, "cannot create the data directory " + dataDir_.string() + ": " +
                            (ec ? ec.message() : "it is not a directory"));
  }
  // Two games writing one save would each overwrite what the other stored.
  dataLock_ = std::make_unique<plat::DirLock>();
  std::string lockWhy;
  switch (dataLock_->Acquire(dataDir_ / kLockFileName, &lockWhy)) {
    case plat::DirLock::Result::Locked:
      break;
    case plat::DirLock::Result::InUse:
      throw StartError(
          3, "the data directory " + dataDir_.string() + " is in use by another running game");
    case plat::DirLock::Result::Failed:
      throw StartError(3, "cannot lock the data directory " + dataDir_.string() + ": " + lockWhy);
  }

  if (options_.headless) {
    host_ = std::make_unique<plat::HeadlessHost>(options_.windowWidth, options_.windowHeight);
  } else {
    plat::WindowRequest request;
    request.width = options_.windowWidth;
    request.height = options_.windowHeight;
    if (auto kept = plat::ReadWindowPlacement(dataDir_ / kWindowFileName)) {
      request.position = glm::ivec2(kept->x, kept->y);
      if (!options_.windowSizeGiven) {
        request.width = kept->width;
        request.height = kept->height;
      }
    }
    std::string error;
    host_ = plat::CreateWindowHost(request, error);
    if (!host_) throw StartError(1, error);
  }

  plat::EngineOptions eo;
  eo.headless = options_.headless;
  eo.assetsDir = options_.assetsDir;
  eo.screenWidth = options_.windowWidth;
  eo.screenHeight = options_.windowHeight;
  if (host_->windowWidth() > 0 && host_->windowHeight() > 0) {
    // The window may have opened at the size the last run kept, or shrunk to fit the screen.
    eo.screenWidth = host_->windowWidth();
    eo.screenHeight = host_->windowHeight();
  }
  eo.seed = options_.seed.value_or(0);
  engine_ = std::make_unique<plat::Engine>(eo);
  if (options_.seed) {
    // A seeded run repeats exactly: the draws that would come from the system's random source
    // (the interstitial roll, the customer's remark) come from the seed too.
    auto draws = std::make_shared<std::mt19937_64>(*options_.seed);
    Frame::GameSystem::SetRandomSourceOverride([draws](std::span<uint8_t> out) {
      for (uint8_t& b : out) b = static_cast<uint8_t>((*draws)() >> 56);
    });
  }
  // The haptics play on a real motor where the machine has one; they are counted either way.
  if (!options_.headless) rumble_ = plat::OpenHapticMotor();
  if (plat::HapticMotor* motor = rumble_.get()) {
    Frame::Haptics::SetDevice({[motor](float s) { motor->Play(s); }, [motor] { motor->Stop(); }});
  }
  render_ = std::make_shared<plat::RenderSystem>(host_->TakeRenderer(), !host_->headless());
  render_->SetDrawableSize(host_->drawableWidth(), host_->drawableHeight());
  engine_->AddSystem(render_);
  plat::InstallAnimSystems(*engine_);
  plat::InstallPhysics(*engine_);
  std::unique_ptr<plat::AudioBackend> speaker;
  if (host_->headless()) {
    speaker = std::make_unique<plat::NullAudio>();
  } else {
    speaker = plat::OpenSoundDevice();
  }
  engine_->AddSystem(std::make_shared<plat::AudioSystem>(std::move(speaker),
                                                         Frame::SoundCatalogue::MakeLibrary()));
  render_->AddContributor([](plat::DrawList& list, plat::Renderer&) {
    plat::AppendParticles(plat::Engine::Current().scene(), list);
  });
  plat::InstallUi(*engine_);  // after the render system: the UI draws last
  const fs::path assets = engine_->resources().assetsDir();
  if (!fs::is_directory(assets / "configs")) {
    throw StartError(3, "no game content at " + assets.string() + " (configs/ is missing)");
  }
  if (!host_->headless()) {
    std::vector<uint8_t> icon;
    int w = 0, h = 0;
    if (plat::SpriteLibrary::ReadPixels(assets, "Sprites/App/Icon", icon, w, h)) {
      host_->SetIcon(icon, w, h);
    }
  }

  std::string why;
  auto& store = engine_->Service<plat::PrefsStore>();
  if (!store.Open(dataDir_ / kSaveFileName, &why) || !store.SetString("probe", "1") ||
      !store.DeleteKey("probe")) {
    if (why.empty()) why = store.lastError();
    throw StartError(3, "cannot write to the data directory " + dataDir_.string() + ": " + why);
  }

  if (!options_.script.empty()) {
    try {
      script_ =
          std::make_unique<ScriptRunner>(ScriptRunner::Load(options_.script, options_.headless));
    } catch (const ScriptError& e) {
      throw StartError(2, e.what());
    }
    scripted_ = true;
  }

  RegisterGameComponents(engine_->components());
  Frame::GameSystem::SetPlayerLanguageSource(
      [] { return static_cast<int>(GameData::Instance().jsonData.PlayerData.language); });
  Frame::GameSystem::SetPromptDialogHook([](const std::string& c) { ShowPromptDialogBox(c); });
  Frame::SoundManager::SetSoundSetting([] { return GameData::Instance().jsonData.PlayerData.sound; });
  Frame::SoundManager::SetMusicSetting([] { return GameData::Instance().jsonData.PlayerData.music; });
  try {
    engine_->resources().LoadScene(assets / "scene" / "shop.json");
    // Nothing is recorded, and no ad is picked for the player, before the player says so.
    Consent::Load(store);
    InstallServices(*engine_, dataDir_, options_.ads);
  } catch (const plat::AssetError& e) {
    throw StartError(3, e.what());
  }

  if (options_.autoplay > 0) {
    AutoPlayer::Options ao;
    ao.levels = options_.autoplay;
    ao.skill = options_.skill;
    ao.seed = options_.seed.value_or(1);
    ao.drawHand = !host_->headless();
    ao.shots = options_.shots;
    ao.screenshot = [this](const fs::path& file) { RequestScreenshot(file); };
    autoplay_ = std::make_unique<AutoPlayer>(*engine_, ao, stdout);
  }
}

int Game::exitStatus() const { return autoplay_ ? autoplay_->exitStatus() : 0; }

void Game::Frame(float dt) {
  try {
    engine_->RunFrame(dt);
    if (framesRun_ == 0) {
      // The first frame loaded the tables; every template and picture they name must be there.
      CheckConfigReferences(GameData::Instance(), engine_->resources().assetsDir());
      // Every other template is read from now on and checked over the next frames, so a
      // damaged one stops the game before the first level rather than in the middle of one;
      // started after the first frame, the reading never delays the start.
      engine_->Service<plat::ContentCheck>().Start(engine_->resources());
    }
    plat::ContentCheck& check = engine_->Service<plat::ContentCheck>();
    if (!check.done()) {
      // A slice of the check is a slice of wall-clock time, so how many templates each frame
      // builds, and what the scene holds when, depends on the machine: a seeded run, which
      // must repeat exactly, checks everything at once instead.
      if (options_.seed) {
        check.Finish();
      } else {
        check.Step(kContentCheckSlice);
      }
      if (check.done()) {
        plat::Log::Info("content: " + std::to_string(check.checked()) +
                        " templates checked by frame " + std::to_string(framesRun_ + 1));
      }
    }
  } catch (const ConfigError& e) {
    throw StartError(3, e.what());
  } catch (const plat::AssetError& e) {
    throw StartError(3, e.what());
  } catch (const nlohmann::json::exception& e) {
    // Every reader checks what it reads; this is the last net, so no text can abort the game.
    throw StartError(
        3, "a content file holds a value of an unexpected kind: " + plat::WithoutJsonTag(e.what()));
  }
  ++framesRun_;
  if (!languageApplied_) ApplyLanguageOption();
}

void Game::ApplyLanguageOption() {
  // Set before the early returns, so the option is considered once per run and a language the
  // player picks later is not overwritten.
  languageApplied_ = true;
  if (!options_.language) return;
  Player& p = GameData::Instance().jsonData.PlayerData;
  if (p.language == *options_.language) return;
  p.language = *options_.language;
  GameData::Instance().SaveJson();
  Frame::GameSystem::SendMessage("ChangeLanguage");
}

bool Game::Step() {
  using Clock = std::chrono::steady_clock;
  if (engine_->quitRequested() || (options_.frames >= 0 && framesRun_ >= options_.frames)) {
    return false;
  }
  const auto start = Clock::now();
  if (!host_->Pump(*engine_)) return false;
  if (host_->paused()) {
    // Nothing plays in the background; the window only shows its last frame again.
    if (host_->exposed()) {
      render_->DrawNow();
      host_->Present();
    }
    return true;
  }
  render_->SetDrawableSize(host_->drawableWidth(), host_->drawableHeight());
  const float dt = host_->NextDelta();
  if (scripted_) {
    try {
      scripted_ = script_->Step(*this, dt);
    } catch (const ScriptError& e) {
      throw StartError(2, e.what());
    }
    // A headless script ends the run; a window stays open to play on. A screenshot asked
    // for just before the end still gets its frame.
    if (!scripted_ && pendingShot_.empty() && (host_->headless() || engine_->quitRequested())) {
      return false;
    }
  }
  if (autoplay_ && !autoplay_->Step()) return false;
  Frame(dt);
  // The start-up work (tables, templates, sound synthesis) frees far more than it keeps;
  // give that back to the system once the first frames are up.
  if (framesRun_ == kTrimAfterFrames) plat::ReturnFreedMemory();
  if (!pendingShot_.empty()) {
    const std::filesystem::path shot = std::move(pendingShot_);
    pendingShot_.clear();
    try {
      WriteScreenshot(shot);
    } catch (const StartError& e) {
      if (pendingShotAsker_.empty()) throw;
      // A script's screenshot that cannot be written is a bad line of that script.
      throw StartError(2, pendingShotAsker_ + ": " + e.what());
    }
    if (!scripted_ && (host_->headless() || engine_->quitRequested())) return false;
  }
  if (framesRun_ == options_.frames && !options_.screenshot.empty()) {
    WriteScreenshot(options_.screenshot);
  }
  host_->Present();
  if (options_.stats) {
    frameMs_.push_back(std::chrono::duration<float, std::milli>(Clock::now() - start).count());
  }
  return true;
}

void Game::Run(const volatile std::sig_atomic_t* stop) {
  const auto framePeriod = std::chrono::microseconds(16667);
  while (!(stop && *stop)) {
    const auto start = std::chrono::steady_clock::now();
    if (!Step()) break;
    if (host_->paused()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } else if (!host_->headless()) {
      // A window needs no more than 60 frames a second; headless runs flat out.
      std::this_thread::sleep_until(start + framePeriod);
    }
  }
  Quit();
}

std::string Game::StatsLine() const {
  std::vector<float> t = frameMs_;
  std::sort(t.begin(), t.end());
  auto at = [&](double q) {
    if (t.empty()) return 0.0f;
    return t[std::min(t.size() - 1, static_cast<size_t>(q * (t.size() - 1) + 0.5))];
  };
  char line[256];
  std::snprintf(line, sizeof line,
                "{\"frames\": %zu, \"frame_ms\": {\"median\": %.3f, \"p95\": %.3f, "
                "\"max\": %.3f}, \"peak_rss_mb\": %.1f}",
                t.size(), at(0.5), at(0.95), t.empty() ? 0.0f : t.back(),
                plat::PeakMemoryMegabytes());
  return line;
}

void Game::WriteScreenshot(const std::filesystem::path& file) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (host_->headless()) render_->DrawNow();
  if (!render_->renderer().ReadPixels(rgba, w, h)) {
    throw StartError(1, "cannot take a screenshot without a window; run without --headless "
                        "(SDL_VIDEODRIVER=offscreen works with no display)");
  }
  if (!plat::WritePng(file, w, h, rgba)) {
    throw StartError(1, "cannot write the screenshot " + file.string());
  }
}

void Game::Quit() {
  KeepWindowPlacement();
  if (engine_) engine_->NotifyQuit();
}

void Game::KeepWindowPlacement() {
  if (!host_) return;
  const auto placement = host_->placement();
  if (!placement) return;
  const fs::path file = dataDir_ / kWindowFileName;
  if (plat::ReadWindowPlacement(file) == placement) return;
  if (!plat::WriteWindowPlacement(file, *placement)) {
    plat::Log::Warning("cannot keep the window's place in " + file.string());
  }
}
