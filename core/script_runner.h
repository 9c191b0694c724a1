#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/math.h"

class Game;

// A script line that cannot be run; the text starts with the file and line number.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A scripted run for tests and demos, one command a line ("#" starts a comment):
//   wait SECONDS            let the game play that long (a finite number, 0 or more)
//   tap PATH                tap the centre of the UI object at PATH through the pointer, or
//                           the scene object at PATH where the main camera sees it
//   press X Y / move X Y / release      the pointer, in canvas units from the lower left
//   press PATH              the pointer goes down on the object at PATH, as tap finds it
//   key escape              press and release a key (escape: back, or close the top screen)
//   screenshot FILE.png     the next frame as a picture (needs a window)
//   dump FILE.json          the live scene and UI tree
//   send TYPE               post a message of that type on the game's bus, as a tool would
//   measure                 frame statistics (--stats) count from here on
//   quit
class ScriptRunner {
 public:
  struct Command {
    enum class Kind { Wait, Tap, Press, Move, Release, Key, Screenshot, Dump, Send, Measure, Quit };
    Kind kind;
    int line;
    float seconds = 0.0f;
    float x = 0.0f, y = 0.0f;
    std::string argument;
  };

  // Reads and checks the whole script; throws ScriptError for a folder or an unreadable file,
  // for the first bad line, and for a screenshot in a run without a window.
  static ScriptRunner Load(const std::filesystem::path& file, bool headless = false);
  static ScriptRunner Parse(const std::string& text, const std::string& name);

  // Runs the commands that are due before the next frame; false once the script is over.
  bool Step(Game& game, float dt);
  bool finished() const { return next_ >= commands_.size() && waitLeft_ <= 0.0f; }
  const std::vector<Command>& commands() const { return commands_; }

 private:
  void Run(const Command& c, Game& game);
  [[noreturn]] void Fail(const Command& c, const std::string& what) const;
  // Screen pixels of the middle of the UI object, or of the scene object as the main camera
  // sees it, at the command's path.
  plat::Vec2 ScreenPointOf(const Command& c, const std::string& verb, Game& game) const;

  std::string name_;
  std::vector<Command> commands_;
  size_t next_ = 0;
  float waitLeft_ = 0.0f;
  int settleFrames_ = 0;
};
