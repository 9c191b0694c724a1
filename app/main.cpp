// The command line of the game.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <memory>

#include "core/scene_dump.h"
#include "platform/core/engine.h"
#include "platform/scene/scene.h"
#include "platform/web/web_page.h"
#include "platform/web/web_paths.h"
#endif

#include "core/game.h"
#include "platform/core/content_dir.h"

namespace {

// Turns the program's arguments into a GameOptions, boots a Game with them and turns its outcome
// into an exit status. Parse throws BadArgs for a command line it cannot accept, and main answers
// with the message, the short usage text and status 2 before any Game exists. On the desktop main
// then owns the Game on its stack and runs it to the end. In a browser the Game sits in g_game
// instead, because callbacks keep stepping it after main has returned, and olfactra_locate looks
// into that same object. A StartError carries its own exit code on both routes.
constexpr const char* kUsage =
    "usage: olfactra [--data-dir DIR] [--assets DIR] [--lang zh|en] [--window WxH]\n"
    "                [--headless] [--frames N] [--seed S] [--screenshot FILE.png]\n"
    "                [--script FILE] [--stats] [--ads fill|nofill|off]\n"
    "                [--autoplay N] [--skill perfect|sloppy] [--shots DIR]\n"
    "                [--version] [--help]";

std::string VersionLine() {
  std::string line = std::string("olfactra ") + OLFACTRA_VERSION;
  // An empty commit text drops the whole parenthesis, leaving just the name and version.
  if (*OLFACTRA_COMMIT) line += std::string(" (commit ") + OLFACTRA_COMMIT + ")";
  return line;
}

// Every option on one screen of 80 columns by 24 lines.
void PrintHelp() {
  // The three %s take the version, the data folder and the assets folder in that order. Temporary
  // strings behind the c_str() calls live until printf returns.
  std::printf(
      "usage: olfactra [OPTION]...\n"
      "Olfactra %s: make perfumes by hand for the customers of a cosy shop.\n"
      "\n"
      "  --data-dir DIR         the save and the analytics log\n"
      "                         (default %s)\n"
      "  --assets DIR           the game's content (default %s)\n"
      "  --lang zh|en           switch the display language (kept in the save)\n"
      "  --window WxH           window size (default: the last run's, else 540x960)\n"
      "  --headless             no window, no sound device; fixed 60 Hz clock, flat out\n"
      "  --frames N             stop after N frames\n"
      "  --seed S               seed of the game's random draws, for repeatable runs\n"
      "  --screenshot FILE.png  after the last of --frames N, save the window's picture\n"
      "  --script FILE          a scripted run: wait, tap, press, move, release, key,\n"
      "                         screenshot, dump, send, measure, quit (see the README)\n"
      "  --stats                at exit, one JSON line of frame times and peak memory\n"
      "  --ads fill|nofill|off  house ads: show a card, fail each load, or never load\n"
      "  --autoplay N           the built-in player plays N levels; with --skill\n"
      "                         perfect|sloppy, --shots DIR (a picture of each step)\n"
      "  --version              print the version and exit\n"
      "  --help, -h             print this help and exit\n"
      "\n"
      "Keys: Escape goes back or closes the top screen; F11 switches fullscreen.\n"
      "Exit status: 0 done, 1 no window could be opened, 2 bad arguments or script\n"
      "line, 3 bad content or an unusable data directory, 4 a played step did not end.\n",
      OLFACTRA_VERSION, DefaultDataDir().c_str(), plat::DefaultAssetsDir().c_str());
}

// Written by the signal handler, so it has the one plain integer type the language lets a handler
// store to. The handler only sets this flag; the work of stopping happens outside it, and main
// hands the flag's address to Game::Run.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// Carries the message from Parse to main. It does not derive from std::exception, so only a
// handler that names this type, or a catch-all, sees it.
struct BadArgs {
  std::string what;
};

// Reads a decimal number that must lie within min and max, both included, and leaves out untouched
// on failure. Trailing text is refused: for "12px" strtoll stops at the 'p', so *end is not the
// terminator.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so an older error would otherwise make a
  // good number look bad.
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

// Walks the words once from left to right, so a repeated option keeps its last value. Rules that
// tie two options together wait until the loop is over, which lets them come in any order.
GameOptions Parse(int argc, char** argv) {
  GameOptions o;
  bool skillGiven = false;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Steps i on to the option's value, so the loop does not read that word again as an option.
    // The references a and the returned one stay valid because args is never resized.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw BadArgs{a + " needs a value"};
      return args[++i];
    };
    long long n = 0;
    if (a == "--data-dir") {
      o.dataDir = value();
      if (o.dataDir.empty()) throw BadArgs{"--data-dir takes a folder, not an empty text"};
    } else if (a == "--assets") {
      o.assetsDir = value();
      if (o.assetsDir.empty()) throw BadArgs{"--assets takes a folder, not an empty text"};
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      // Zero is accepted as a real count; main reads a negative frames as "not given". The upper
      // limit makes the cast to int lossless.
      if (!ParseInt(value(), 0, std::numeric_limits<int>::max(), n)) {
        throw BadArgs{"--frames takes a whole number from 0 to " +
                      std::to_string(std::numeric_limits<int>::max())};
      }
      o.frames = static_cast<int>(n);
    } else if (a == "--seed") {
      const std::string& v = value();
      char* end = nullptr;
      errno = 0;
      unsigned long long s = std::strtoull(v.c_str(), &end, 10);
      // strtoull accepts a minus sign and wraps, so "-1" would become 18446744073709551615 without
      // an error; the first character is therefore tested too.
      if (v.empty() || v[0] == '-' || errno != 0 || *end != '\0') {
        throw BadArgs{"--seed takes a whole number"};
      }
      o.seed = s;
    } else if (a == "--lang") {
      const std::string& v = value();
      if (v == "zh") o.language = Language::Ch;
      else if (v == "en") o.language = Language::En;
      else throw BadArgs{"--lang takes zh or en"};
    } else if (a == "--window") {
      const std::string& v = value();
      const size_t x = v.find('x');
      long long w = 0, h = 0;
      // Splits at the first 'x': "540x960" gives 540 and 960, while "540x" fails on its empty
      // height and "540x960x2" on the text after 960.
      if (x == std::string::npos || !ParseInt(v.substr(0, x), 64, 16384, w) ||
          !ParseInt(v.substr(x + 1), 64, 16384, h)) {
        throw BadArgs{"--window takes WIDTHxHEIGHT, such as 540x960"};
      }
      o.windowWidth = static_cast<int>(w);
      o.windowHeight = static_cast<int>(h);
      o.windowSizeGiven = true;
    } else if (a == "--script") {
      o.script = value();
      if (o.script.empty()) throw BadArgs{"--script takes a file, not an empty text"};
    } else if (a == "--ads") {
      const auto mode = ParseAdMode(value());
      if (!mode) throw BadArgs{"--ads takes fill, nofill or off"};
      o.ads = *mode;
    } else if (a == "--autoplay") {
      // The minimum of 1 leaves 0 free to mean that no autoplay was asked for, which the checks
      // after the loop rely on.
      if (!ParseInt(value(), 1, 1000000, n)) throw BadArgs{"--autoplay takes a number of levels"};
      o.autoplay = static_cast<int>(n);
    } else if (a == "--skill") {
      const auto skill = ParseAutoplaySkill(value());
      if (!skill) throw BadArgs{"--skill takes perfect or sloppy"};
      o.skill = *skill;
      skillGiven = true;
    } else if (a == "--shots") {
      o.shots = value();
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--screenshot") {
      o.screenshot = value();
      if (o.screenshot.empty()) throw BadArgs{"--screenshot takes a file, not an empty text"};
    } else if (a == "--help" || a == "-h") {
      // Acts as soon as it is met: a bad option before it has already thrown, and the words after
      // it are never read.
      PrintHelp();
      std::exit(0);
    } else if (a == "--version") {
      std::puts(VersionLine().c_str());
      std::exit(0);
    } else {
      throw BadArgs{"unknown argument " + a};
    }
  }
  if (skillGiven && o.autoplay == 0) throw BadArgs{"--skill needs --autoplay N"};
  if (!o.shots.empty() && (o.autoplay == 0 || o.headless)) {
    throw BadArgs{"--shots needs --autoplay N and a window"};
  }
  if (o.autoplay > 0 && !o.script.empty()) {
    throw BadArgs{"--autoplay and --script cannot be combined"};
  }
  // The built-in player's runs repeat exactly: without a seed they take the first one.
  if (o.autoplay > 0 && !o.seed) o.seed = 1;
  return o;
}

#if defined(__EMSCRIPTEN__)
// The page's game; it lives as long as the page.
std::unique_ptr<Game> g_game;

// The browser drives the frames: main returns while the game plays on.
int RunInBrowser(GameOptions options) {
  if (options.dataDir.empty()) options.dataDir = plat::web::kDataDir;
  // Copied out because the quit callback runs after this function and its options are gone.
  const bool stats = options.stats;
  try {
    g_game = std::make_unique<Game>(options);
    g_game->Boot();
  } catch (const StartError& e) {
    std::fprintf(stderr, "olfactra: %s\n", e.what());
    plat::web::ReportExit(e.code);
    return e.code;
  }
  plat::web::RunMainLoop(
      [] {
        try {
          return g_game->Step();
        } catch (const StartError& e) {
          std::fprintf(stderr, "olfactra: %s\n", e.what());
          plat::web::ReportExit(e.code);
          // Dropping the game makes the quit callback return at its null test, so the error's code
          // is not followed by a second report.
          g_game.reset();
          return false;
        }
      },
      [stats] {
        if (!g_game) return;
        g_game->Quit();
        if (stats) std::printf("%s\n", g_game->StatsLine().c_str());
        plat::web::ReportExit(g_game->exitStatus());
      });
  return 0;
}
#endif

}  // namespace

#if defined(__EMSCRIPTEN__)
// For the page's tests: whether the object at `path` is shown, and where a tap on it lands in the
// page's pixels from the top left, as JSON {"active": true, "x": X, "y": Y} or {"active": false}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* olfactra_locate(const char* path) {
  // Static so that the returned pointer outlives the call. The next call overwrites the text, so a
  // caller must copy it first.
  static std::string out;
  out = R"({"active": false})";
  if (!g_game || !path) return out.c_str();
  plat::Engine& engine = g_game->engine();
  const plat::GameObject* o = engine.scene().FindIncludingInactive(path);
  if (!o || !o->activeInHierarchy()) return out.c_str();
  const auto point = TapPoint(engine, path);
  if (!point) return out.c_str();
  char text[128];
  // TapPoint counts y upwards from the bottom and the page counts down from the top: on a screen
  // 960 high, a y of 200 is written as 760.0.
  std::snprintf(text, sizeof text, R"({"active": true, "x": %.1f, "y": %.1f})", point->x,
                engine.screenSize().y - point->y);
  out = text;
  return out.c_str();
}
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Blocks of 64 KiB and up (pixels, sound, meshes) go back to the system when freed instead
  // of pinning the heap at its high-water mark; glibc would otherwise raise this bar to 32 MiB.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
  GameOptions options;
  try {
    options = Parse(argc, argv);
  } catch (const BadArgs& e) {
    std::fprintf(stderr, "olfactra: %s\n%s\n", e.what.c_str(), kUsage);
#if defined(__EMSCRIPTEN__)
    plat::web::ReportExit(2);
#endif
    return 2;
  }
  if (!options.screenshot.empty() && options.frames < 0) {
    std::fprintf(stderr, "olfactra: --screenshot needs --frames N\n%s\n", kUsage);
    return 2;
  }
  if (!options.screenshot.empty() && options.headless) {
    std::fprintf(stderr,
                 "olfactra: --screenshot needs a window; run without --headless "
                 "(SDL_VIDEODRIVER=offscreen works with no display)\n%s\n",
                 kUsage);
    return 2;
  }
#if defined(__EMSCRIPTEN__)
  return RunInBrowser(options);
#endif
  // Installed before the game is built, so an interrupt during Boot is remembered in g_stop and
  // already set when Run receives it.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  try {
    Game game(options);
    game.Boot();
    game.Run(&g_stop);
    // Printed before the status is examined, so a run that ends with a failing status still gives
    // its figures.
    if (options.stats) std::printf("%s\n", game.StatsLine().c_str());
    if (const int status = game.exitStatus(); status != 0) return status;
  } catch (const StartError& e) {
    std::fprintf(stderr, "olfactra: %s\n", e.what());
    return e.code;
  }
  return 0;
}
