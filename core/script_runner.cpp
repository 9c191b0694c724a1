/*
 * Reads a text script into a list of commands and plays it against the running game, a few
 * commands per frame. Parse checks each line's syntax up front, so a typo stops the run before it
 * starts, while paths are looked up when their command runs, because the scene changes as the
 * script plays. Step is called once a frame and decides whether to hold or go on; Run carries out
 * one command, mostly by queueing input. Errors from both stages are ScriptErrors that begin with
 * the script name and line.
 */
#include "core/script_runner.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "core/game.h"
#include "core/scene_dump.h"
#include "frame/game_system.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/view/camera.h"

namespace {

// A finite number: "inf" and "nan" parse as floats but no wait or point can be them.
bool ReadFloat(std::istringstream& in, float& out) {
  std::string token;
  if (!(in >> token)) return false;
  try {
    size_t used = 0;
    out = std::stof(token, &used);
    // stof stops at the first character it cannot use, so the whole token must have been consumed:
    // "3s" gives 3 with one of two characters used and is refused. Text that is no number, or is
    // out of range, makes stof throw and ends up false too.
    return used == token.size() && std::isfinite(out);
  } catch (const std::exception&) {
    return false;
  }
}

// Returns what is left of the line with its inner spaces kept, so object paths and file names may
// contain blanks. The "\r" is in the trailing set because Load opens the file in binary mode and
// Windows line ends arrive intact.
std::string Rest(std::istringstream& in) {
  std::string rest;
  std::getline(in, rest);
  const size_t a = rest.find_first_not_of(" \t");
  const size_t b = rest.find_last_not_of(" \t\r");
  return a == std::string::npos ? "" : rest.substr(a, b - a + 1);
}

}  // namespace

ScriptRunner ScriptRunner::Load(const std::filesystem::path& file, bool headless) {
  // The error_code overload does not throw, so a missing file falls through to the open test below
  // and gets that message.
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    throw ScriptError(file.string() + ": is a folder, not a script");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ScriptError(file.string() + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) throw ScriptError(file.string() + ": cannot be read");
  ScriptRunner r = Parse(text.str(), file.string());
  if (headless) {
    // Checked here so that a headless run is refused at once, not halfway through the script.
    for (const Command& c : r.commands_) {
      if (c.kind != Command::Kind::Screenshot) continue;
      throw ScriptError(file.string() + ":" + std::to_string(c.line) +
                        ": screenshot needs a window; run without --headless "
                        "(SDL_VIDEODRIVER=offscreen works with no display)");
    }
  }
  return r;
}

ScriptRunner ScriptRunner::Parse(const std::string& text, const std::string& name) {
  ScriptRunner r;
  r.name_ = name;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // The cut is made at the first "#" anywhere in the line, so a path or file name cannot contain
    // one.
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream in(line);
    std::string word;
    // Blank and comment lines add no command but have been counted, which keeps error line numbers
    // equal to those in the file.
    if (!(in >> word)) continue;
    Command c{};
    c.line = number;
    // Always throws, so the checks below need no return after calling it.
    auto bad = [&](const std::string& what) {
      throw ScriptError(name + ":" + std::to_string(number) + ": " + what);
    };
    if (word == "wait") {
      c.kind = Command::Kind::Wait;
      if (!ReadFloat(in, c.seconds) || c.seconds < 0) {
        bad("wait takes a number of seconds, 0 or more");
      }
    } else if (word == "tap") {
      c.kind = Command::Kind::Tap;
      c.argument = Rest(in);
      if (c.argument.empty()) bad("tap takes the path of a UI object");
    } else if (word == "press" || word == "move") {
      c.kind = word == "press" ? Command::Kind::Press : Command::Kind::Move;
      // "press PATH" holds the pointer down where "tap PATH" would tap.
      const std::string rest = Rest(in);
      std::istringstream first(rest);
      float number = 0.0f;
      // The first token decides between the two forms: "press 10 20" starts with a number and is
      // read as a point, "press Menu/Play" as a path. A path whose first word is a plain number is
      // therefore taken for coordinates.
      if (word == "press" && !rest.empty() && !ReadFloat(first, number)) {
        c.argument = rest;
      } else {
        // Rest has read the stream to its end, so its state must be cleared and the text put back
        // before X and Y can be read.
        in.clear();
        in.str(rest);
        if (!ReadFloat(in, c.x) || !ReadFloat(in, c.y)) bad(word + " takes X Y in canvas units");
      }
    } else if (word == "release") {
      c.kind = Command::Kind::Release;
    } else if (word == "key") {
      c.kind = Command::Kind::Key;
      if (!(in >> c.argument) || c.argument != "escape") bad("key takes escape");
    } else if (word == "screenshot" || word == "dump") {
      c.kind = word == "dump" ? Command::Kind::Dump : Command::Kind::Screenshot;
      c.argument = Rest(in);
      if (c.argument.empty()) bad(word + " takes a file name");
    } else if (word == "measure") {
      c.kind = Command::Kind::Measure;
    } else if (word == "send") {
      c.kind = Command::Kind::Send;
      c.argument = Rest(in);
      if (c.argument.empty()) bad("send takes a message type");
    } else if (word == "quit") {
      c.kind = Command::Kind::Quit;
    } else {
      bad("unknown command \"" + word + "\"");
    }
    // Commands that took the rest of the line cannot have anything left over. For the others a
    // further token is an error: "wait 2 3" fails with unexpected "3".
    if (c.kind != Command::Kind::Tap && c.kind != Command::Kind::Screenshot &&
        c.kind != Command::Kind::Dump && c.kind != Command::Kind::Send &&
        !(c.kind == Command::Kind::Press && !c.argument.empty())) {
      std::string extra;
      if (in >> extra) bad("unexpected \"" + extra + "\" after " + word);
    }
    r.commands_.push_back(std::move(c));
  }
  return r;
}

void ScriptRunner::Fail(const Command& c, const std::string& what) const {
  throw ScriptError(name_ + ":" + std::to_string(c.line) + ": " + what);
}

// The three holds come before the command loop, so a script that ends in a wait or a tap still
// gets its frames before this returns false.
bool ScriptRunner::Step(Game& game, float dt) {
  plat::Engine& engine = game.engine();
  // A wait starts counting on the Step after the one that set it. With "wait 0.5" and dt 0.2 the
  // remainder goes 0.3, 0.1, -0.1, and the third Step moves on; the overshoot is not taken off the
  // next wait.
  if (waitLeft_ > 0.0f) {
    waitLeft_ -= dt;
    if (waitLeft_ > 0.0f) return true;
  }
  // A tap or pointer command lets the game see it before the next command runs.
  if (engine.input().HasQueuedEvents()) return true;
  // Reached once the input queue is empty, so a tap gets one more frame after its events have been
  // consumed.
  if (settleFrames_ > 0) {
    --settleFrames_;
    return true;
  }
  while (next_ < commands_.size()) {
    // next_ moves on before Run, so a command that throws is not run a second time.
    const Command& c = commands_[next_++];
    Run(c, game);
    if (c.kind == Command::Kind::Quit) return false;
    // A screenshot is of the next frame, which is drawn before anything else runs.
    if (c.kind == Command::Kind::Wait || c.kind == Command::Kind::Screenshot ||
        engine.input().HasQueuedEvents() || settleFrames_ > 0) {
      return true;
    }
  }
  return false;
}

// Finds the same point as TapPoint but throws through Fail, so the two need to change together.
// Fail does not return, which is why the pointers are used without further tests.
plat::Vec2 ScriptRunner::ScreenPointOf(const Command& c, const std::string& verb,
                                       Game& game) const {
  plat::Engine& engine = game.engine();
  plat::GameObject* o = engine.scene().Find(c.argument);
  if (!o) Fail(c, verb + ": no active object at \"" + c.argument + "\"");
  if (auto* rt = dynamic_cast<plat::RectTransform*>(o->transform())) {
    plat::Vec3 corners[4];
    rt->GetWorldCorners(corners);
    const plat::Vec2 middle = (plat::Vec2(corners[0]) + plat::Vec2(corners[2])) * 0.5f;
    plat::Canvas* canvas = FindRootCanvas(engine.scene());
    return canvas ? canvas->CanvasToScreen(middle) : middle;
  }
  // A scene object is touched where the main camera sees it: its collider's middle.
  plat::Camera* cam = plat::Camera::main();
  if (!cam) Fail(c, verb + ": no main camera to see \"" + c.argument + "\"");
  plat::Vec3 at = o->transform()->position();
  if (auto* collider = o->GetComponentInChildren<plat::Collider>()) at = collider->bounds().center;
  const plat::Vec3 p = cam->WorldToScreenPoint(at);
  if (p.z <= 0.0f) Fail(c, verb + ": \"" + c.argument + "\" is behind the camera");
  return plat::Vec2(p.x, p.y);
}

void ScriptRunner::Run(const Command& c, Game& game) {
  plat::Engine& engine = game.engine();
  // Looked up for each command because the scene may have changed since the last one. With no root
  // canvas, points are passed on unconverted.
  plat::Canvas* canvas = FindRootCanvas(engine.scene());
  auto toScreen = [&](plat::Vec2 canvasPoint) {
    return canvas ? canvas->CanvasToScreen(canvasPoint) : canvasPoint;
  };
  switch (c.kind) {
    case Command::Kind::Wait:
      waitLeft_ = c.seconds;
      break;
    case Command::Kind::Tap: {
      const plat::Vec2 screen = ScreenPointOf(c, "tap", game);
      // Both events go in at one point and are queued together; the hold in Step keeps later
      // commands back until they have been taken.
      engine.input().QueuePress(screen);
      engine.input().QueueRelease(screen);
      settleFrames_ = 1;
      break;
    }
    case Command::Kind::Press:
      engine.input().QueuePress(c.argument.empty() ? toScreen({c.x, c.y})
                                                   : ScreenPointOf(c, "press", game));
      break;
    case Command::Kind::Move: engine.input().QueueMove(toScreen({c.x, c.y})); break;
    case Command::Kind::Release: engine.input().QueueRelease(); break;
    case Command::Kind::Key: engine.input().QueueKey(plat::Key::Escape); break;
    case Command::Kind::Screenshot:
      game.RequestScreenshot(c.argument, name_ + ":" + std::to_string(c.line) + ": screenshot");
      break;
    case Command::Kind::Dump: {
      std::ofstream out(c.argument);
      out << DumpScene(engine.scene()).dump(2) << "\n";
      // One test after writing also covers a file that could not be opened, since output to a
      // failed stream does nothing and leaves it failed.
      if (!out) Fail(c, "dump: cannot write " + c.argument);
      break;
    }
    case Command::Kind::Send:
      Frame::GameSystem::SendMessage(c.argument);
      break;
    case Command::Kind::Measure:
      game.ResetStats();
      break;
    case Command::Kind::Quit:
      engine.RequestQuit();
      break;
  }
}
