/*
 * Turns the SVG pictures of an assets folder into packed texture pages and finds them by resource
 * path. Nothing is read at construction: the first lookup runs Load, which lists the SVGs, applies
 * the borders and pivots of slices.json and packs cells onto pages, using sizes alone. Pixels come
 * later, when a page is asked for: BuildPage rasterises what is out of date, then reads the page
 * from the disk cache or composes it and stores it there. Entries are referred to by index, so
 * their order must stay as Load leaves it.
 */
#include "platform/assets/sprite_library.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <unordered_map>

#include "platform/assets/sprite_raster.h"
#include "platform/core/engine.h"
#include "platform/core/json_read.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/scene/templates.h"

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

namespace plat {

namespace fs = std::filesystem;

namespace {

constexpr int kPageSize = 2048;
constexpr int kPadding = 4;  // transparent, colour-bled pixels around every sprite
// Cells start and end on multiples of the largest divisor, so shrunk pages keep every sprite
// on whole pixels and the texture coordinates hold at every scale.
constexpr int kMaxDivisor = 4;
constexpr const char* kPrefix = "Sprites/";
// Part of a cached page's name: raise it whenever the way pages are built changes.
constexpr int kPageFormat = 2;

// The side of the padded cell for a sprite side, rounded up to a multiple of 4. A side of 50
// becomes 58 with its padding, then 60. Pack and BuildPage must both use this, or the bleed would
// reach into a neighbour's cell.
int CellSize(float size) {
  const int padded = static_cast<int>(size) + 2 * kPadding;
  return (padded + kMaxDivisor - 1) / kMaxDivisor * kMaxDivisor;
}

// Stable across runs and builds, unlike std::hash, so the cache folder keeps its name.
uint64_t Fnv1a(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

fs::path Canonical(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  return ec ? p : c;
}

// The build rasterises the source assets into its own tree; other asset folders get a folder
// of their own in the user's cache ($XDG_CACHE_HOME, else ~/.cache), or under the system's
// temporary directory when there is no home.
fs::path CacheDirFor(const fs::path& spriteDir) {
  // Resolved first, so that two spellings of one folder share a cache and the comparison with the
  // build's assets folder holds.
  fs::path dir = Canonical(spriteDir);
#if defined(OLFACTRA_SPRITE_CACHE_DIR) && defined(OLFACTRA_ASSETS_DIR)
  if (dir == Canonical(fs::path(OLFACTRA_ASSETS_DIR) / "sprites")) {
    return fs::path(OLFACTRA_SPRITE_CACHE_DIR);
  }
#endif
  char name[32];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(Fnv1a(dir.string())));
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') {
    return fs::path(xdg) / "olfactra" / "sprites" / name;
  }
  if (const char* home = std::getenv("HOME"); home && *home == '/') {
    return fs::path(home) / ".cache" / "olfactra" / "sprites" / name;
  }
  std::error_code ec;
  fs::path tmp = fs::temp_directory_path(ec);
  if (ec) tmp = "/tmp";
  return tmp / "olfactra-sprites" / name;
}

// An installed game ships each raster beside its SVG; without one it is made in the cache.
fs::path RasterFor(const fs::path& svg, const fs::path& cacheDir, const fs::path& rel) {
  // A shipped raster older than its SVG is passed over for the cached one, which can be made again
  // without writing into the assets folder.
  fs::path shipped = fs::path(svg).replace_extension(".png");
  if (SpriteRaster::IsFresh(svg, shipped)) return shipped;
  return (cacheDir / rel).replace_extension(".png");
}

// "Sprites/UI/X", "UI/X" and "Sprites/UI/X.png" all name the same picture.
std::string Normalise(std::string_view path) {
  std::string p(path);
  for (const char* ext : {".png", ".svg"}) {
    if (p.size() > 4 && p.compare(p.size() - 4, 4, ext) == 0) p.resize(p.size() - 4);
  }
  if (p.rfind(kPrefix, 0) != 0) p = kPrefix + p;
  return p;
}

}  // namespace

struct SpriteLibrary::Impl {
  struct Entry {
    Sprite sprite;
    fs::path svg;
    fs::path png;
    int x = 0, y = 0;  // top-left of the padded cell in its page
  };
  struct Page {
    int w = 0, h = 0;
    std::vector<size_t> entries;
  };

  fs::path spriteDir;
  fs::path cacheDir;
  bool loaded = false;
  // Sorted by path and unchanged in number once Load is done: byPath, the pages and the pointers
  // Find gives out all rely on it.
  std::vector<Entry> entries;
  std::unordered_map<std::string, size_t> byPath;
  std::vector<Page> pages;
  struct Upload {
    TextureId id = 0;
    int divisor = 0;
  };
  std::unordered_map<const Renderer*, std::vector<Upload>> textures;
  bool warnedRaster = false;

  void Load();
  void ReadSlices();
  void Pack();
  std::vector<uint8_t> BuildPage(int page, int divisor);
  fs::path PageCacheFile(int page, int divisor) const;
  bool ReadPageCache(const fs::path& file, size_t bytes, std::vector<uint8_t>& pixels) const;
  void WritePageCache(const fs::path& file, int page, int divisor,
                      const std::vector<uint8_t>& pixels) const;
};

void SpriteLibrary::Impl::Load() {
  if (loaded) return;
  loaded = true;
  if (cacheDir.empty()) cacheDir = CacheDirFor(spriteDir);
  std::error_code ec;
  if (!fs::is_directory(spriteDir, ec)) {
    Log::Warning("no sprite folder at " + spriteDir.string());
    return;
  }
  for (auto it = fs::recursive_directory_iterator(spriteDir, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".svg") continue;
    fs::path rel = it->path().lexically_relative(spriteDir);
    Entry e;
    e.svg = it->path();
    e.png = RasterFor(e.svg, cacheDir, rel);
    // The extension goes and generic_string gives forward slashes, so the key has the form
    // Normalise produces: UI/X.svg is stored as Sprites/UI/X.
    e.sprite.path = kPrefix + rel.replace_extension().generic_string();
    int w = 0, h = 0;
    if (!SpriteRaster::ReadSvgSize(e.svg, w, h)) {
      Log::Warning("sprite " + e.svg.string() + " has no width and height; skipped");
      continue;
    }
    e.sprite.size = Vec2(static_cast<float>(w), static_cast<float>(h));
    entries.push_back(std::move(e));
  }
  // Directory order is unspecified. Sorting gives the same packing at each start for the same
  // pictures, without which the cached pages would seldom match.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.sprite.path < b.sprite.path; });
  for (size_t i = 0; i < entries.size(); ++i) byPath[entries[i].sprite.path] = i;
  ReadSlices();
  Pack();
}

void SpriteLibrary::Impl::ReadSlices() {
  fs::path file = spriteDir / "slices.json";
  std::ifstream in(file, std::ios::binary);
  if (!in) return;
  std::ostringstream text;
  text << in.rdbuf();
  nlohmann::json doc;
  try {
    doc = ParseJson(text.str());
  } catch (const JsonTextError& e) {
    throw AssetError(file.string() + ": not valid JSON (" + e.what() + ")");
  }
  if (!doc.is_object()) throw AssetError(file.string() + ": expected an object of sprite paths");
  for (auto& [key, value] : doc.items()) {
    const std::string& path = key;  // a name the lambda below may capture
    auto found = byPath.find(Normalise(path));
    if (found == byPath.end()) {
      Log::Warning(file.string() + " names an unknown sprite " + path);
      continue;
    }
    // Always throws, which the checks below count on: they go on to use the value without a return
    // of their own.
    auto bad = [&](const std::string& what) {
      throw AssetError(file.string() + ": sprite \"" + path + "\": " + what);
    };
    Sprite& s = entries[found->second].sprite;
    // A sprite's entry is its border [left, bottom, right, top], or {"border": ..., "pivot": ...}.
    const nlohmann::json* border = value.is_array() ? &value : nullptr;
    const nlohmann::json* pivot = nullptr;
    if (value.is_object()) {
      for (const auto& [key, member] : value.items()) {
        if (key == "border")
          border = &member;
        else if (key == "pivot")
          pivot = &member;
        else
          bad("unknown field \"" + key + "\"");
      }
    } else if (!border) {
      bad("expected a border [l, b, r, t] or an object with \"border\" and \"pivot\"");
    }
    if (border) {
      if (!border->is_array() || border->size() != 4) bad("\"border\" is a list of 4 numbers");
      for (int i = 0; i < 4; ++i) {
        const auto v = ReadFloat((*border)[i]);
        if (!v || *v < 0.0f) bad("\"border\" is a list of 4 numbers from 0 up");
        s.border[i] = *v;
      }
    }
    if (pivot) {
      if (!pivot->is_array() || pivot->size() != 2) bad("\"pivot\" is a list of 2 numbers");
      const auto x = ReadFloat((*pivot)[0]);
      const auto y = ReadFloat((*pivot)[1]);
      if (!x || !y) bad("\"pivot\" is a list of 2 numbers");
      s.pivot = Vec2(*x, *y);
    }
  }
}

// Fills one page per turn: all sprites still left are offered to the packer, and those that do not
// fit go on to the next turn. Pages are numbered in the order they are made.
void SpriteLibrary::Impl::Pack() {
  std::vector<size_t> left(entries.size());
  for (size_t i = 0; i < left.size(); ++i) left[i] = i;
  while (!left.empty()) {
    // A sprite larger than a page gets a page of its own size.
    int pageW = kPageSize, pageH = kPageSize;
    // The largest width and height may come from different sprites. A 3000 pixel wide sprite has a
    // cell of 3008 and makes the page 3008 by 2048; smaller sprites may share it.
    for (size_t i : left) {
      pageW = std::max(pageW, CellSize(entries[i].sprite.size.x));
      pageH = std::max(pageH, CellSize(entries[i].sprite.size.y));
    }
    // With as many nodes as the page has columns, stb_rect_pack can keep exact widths; with fewer
    // it rounds them up to save nodes.
    std::vector<stbrp_node> nodes(static_cast<size_t>(pageW));
    stbrp_context context;
    stbrp_init_target(&context, pageW, pageH, nodes.data(), static_cast<int>(nodes.size()));
    std::vector<stbrp_rect> rects(left.size());
    for (size_t k = 0; k < left.size(); ++k) {
      const Sprite& s = entries[left[k]].sprite;
      rects[k].id = static_cast<int>(left[k]);
      rects[k].w = CellSize(s.size.x);
      rects[k].h = CellSize(s.size.y);
    }
    stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()));
    Page page;
    page.w = pageW;
    std::vector<size_t> rest;
    for (const stbrp_rect& r : rects) {
      if (!r.was_packed) {
        rest.push_back(static_cast<size_t>(r.id));
        continue;
      }
      Entry& e = entries[static_cast<size_t>(r.id)];
      e.x = r.x;
      e.y = r.y;
      e.sprite.page = static_cast<int>(pages.size());
      page.h = std::max(page.h, r.y + r.h);
      page.entries.push_back(static_cast<size_t>(r.id));
    }
    if (page.entries.empty()) break;  // cannot happen: the page fits its largest sprite
    // The last page only needs the rows it uses.
    if (rest.empty())
      page.h = std::min(pageH, (page.h + 3) / 4 * 4);
    else
      page.h = pageH;
    // Texture coordinates wait until the height is settled, because they divide by it. They cover
    // the picture without its padding: a 100 pixel wide sprite in a cell at x 0 of a 2048 page
    // runs from 4/2048 to 104/2048.
    for (size_t i : page.entries) {
      Entry& e = entries[i];
      e.sprite.uvMin = Vec2(static_cast<float>(e.x + kPadding) / page.w,
                            static_cast<float>(e.y + kPadding) / page.h);
      e.sprite.uvMax = Vec2(static_cast<float>(e.x + kPadding) + e.sprite.size.x,
                            static_cast<float>(e.y + kPadding) + e.sprite.size.y) /
                       Vec2(static_cast<float>(page.w), static_cast<float>(page.h));
    }
    pages.push_back(std::move(page));
    left = std::move(rest);
  }
}

// A built page is kept as raw pixels next to the rasters, named by a hash of what went into
// it, so a later start reads one file instead of decoding and bleeding every sprite again.
fs::path SpriteLibrary::Impl::PageCacheFile(int index, int divisor) const {
  const Page& page = pages[static_cast<size_t>(index)];
  std::string key = std::to_string(kPageFormat) + " " + std::to_string(page.w) + "x" +
                    std::to_string(page.h) + "/" + std::to_string(divisor);
  for (size_t i : page.entries) {
    const Entry& e = entries[i];
    std::error_code ec;
    // A raster made again has a new time and so gives the page a new name. BuildPage therefore
    // asks for the name after rasterising.
    auto time = fs::last_write_time(e.png, ec).time_since_epoch().count();
    key += "|" + e.sprite.path + " " + std::to_string(e.x) + "," + std::to_string(e.y) + " " +
           std::to_string(static_cast<long long>(time));
  }
  char name[64];
  std::snprintf(name, sizeof name, "page%d-d%d-%016llx.rgba", index, divisor,
                static_cast<unsigned long long>(Fnv1a(key)));
  return cacheDir / "pages" / name;
}

bool SpriteLibrary::Impl::ReadPageCache(const fs::path& file, size_t bytes,
                                        std::vector<uint8_t>& pixels) const {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  pixels.resize(bytes);
  in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  // A file shorter than the page counts as a miss, and what was read stays in the buffer;
  // BuildPage clears it before composing.
  return static_cast<size_t>(in.gcount()) == pixels.size();
}

void SpriteLibrary::Impl::WritePageCache(const fs::path& file, int index, int divisor,
                                         const std::vector<uint8_t>& pixels) const {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // Older versions of this page at this scale go; other pages and scales keep theirs.
  const std::string prefix = "page" + std::to_string(index) + "-d" + std::to_string(divisor) + "-";
  for (auto it = fs::directory_iterator(file.parent_path(), ec);
       !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) == 0 && it->path() != file) fs::remove(it->path(), ec);
  }
  // Written under a name of this process and then renamed, so another process does not read the
  // page while it is being written, nor write into the same temporary file.
  fs::path tmp = file;
  tmp += ".tmp" + std::to_string(getpid());
  {
    std::ofstream out(tmp, std::ios::binary);
    if (!out) return;
    out.write(reinterpret_cast<const char*>(pixels.data()),
              static_cast<std::streamsize>(pixels.size()));
    if (!out) {
      out.close();
      fs::remove(tmp, ec);
      return;
    }
  }
  fs::rename(tmp, file, ec);
  if (ec) fs::remove(tmp, ec);
}

// Gives the page's straight-alpha RGBA pixels at full size divided by divisor. The order matters:
// rasters first, then the cache name that depends on their times, then the cached file or a fresh
// composition.
std::vector<uint8_t> SpriteLibrary::Impl::BuildPage(int index, int divisor) {
  const Page& page = pages[static_cast<size_t>(index)];
  std::vector<SpriteRaster::Job> stale;
  for (size_t i : page.entries) {
    if (!SpriteRaster::IsFresh(entries[i].svg, entries[i].png)) {
      stale.push_back({entries[i].svg, entries[i].png});
    }
  }
  if (!stale.empty()) {
    Log::Info("rasterising " + std::to_string(stale.size()) + " sprites into " + cacheDir.string());
    int failed = SpriteRaster::Rasterise(stale);
    if (failed > 0 && !warnedRaster) {
      warnedRaster = true;
      Log::Warning(std::to_string(failed) +
                   " sprites could not be rasterised (is rsvg-convert installed?); they stay "
                   "blank");
    }
  }
  const int d = divisor;
  const int pageW = page.w / d, pageH = page.h / d;
  const fs::path cached = PageCacheFile(index, d);
  std::vector<uint8_t> pixels;
  const size_t bytes = static_cast<size_t>(pageW) * pageH * 4;
  // Pages with out-of-date rasters skip the cache. This also means a sprite that keeps failing to
  // rasterise makes the page be composed anew at each call.
  if (stale.empty() && ReadPageCache(cached, bytes, pixels)) return pixels;
  const int stride = pageW * 4;
  pixels.assign(bytes, 0);
  bool complete = true;
  std::vector<uint8_t> image, shrunk;
  for (size_t i : page.entries) {
    const Entry& e = entries[i];
    int w = 0, h = 0;
    if (!SpriteRaster::LoadRgba(e.png, w, h, image)) {
      // The gap is left blank and the page is not stored, so a later run can fill it once the
      // raster exists.
      complete = false;
      continue;
    }
    // The raster is drawn at the reference scale; a smaller screen gets it shrunk.
    const uint8_t* src = image.data();
    int srcW = w, srcH = h;
    if (d > 1) {
      SpriteRaster::Shrink(image, w, h, d, shrunk, srcW, srcH);
      src = shrunk.data();
    }
    // The copy is held to the smaller of raster and declared size, so a raster that came out
    // larger cannot spill into the padding. Rounding up matches Shrink: 50 pixels at a divisor of
    // 4 become 13.
    const int cw = std::min(srcW, (static_cast<int>(e.sprite.size.x) + d - 1) / d);
    const int ch = std::min(srcH, (static_cast<int>(e.sprite.size.y) + d - 1) / d);
    // Cell position and padding are multiples of 4, so the division is exact: a cell at x 60 puts
    // its picture at 32 on a half-size page.
    const int x0 = (e.x + kPadding) / d, y0 = (e.y + kPadding) / d;
    for (int y = 0; y < ch; ++y) {
      std::copy_n(
          src + static_cast<size_t>(y) * srcW * 4, cw * 4,
          pixels.data() + static_cast<size_t>(y0 + y) * stride + static_cast<size_t>(x0) * 4);
    }
    // Gives the clear pixels around the picture its edge colour, so sampling across the edge does
    // not mix in black. The area is this sprite's cell alone, and the rings number at most 5 at
    // full size, 3 at half and 2 at a quarter.
    SpriteRaster::Bleed(pixels.data(), stride, e.x / d, e.y / d, CellSize(e.sprite.size.x) / d,
                        CellSize(e.sprite.size.y) / d, kPadding / d + 1);
  }
  if (complete) WritePageCache(cached, index, d, pixels);
  return pixels;
}

SpriteLibrary::SpriteLibrary(fs::path assetsDir) : impl_(std::make_unique<Impl>()) {
  impl_->spriteDir = std::move(assetsDir) / "sprites";
}

SpriteLibrary::SpriteLibrary(fs::path assetsDir, fs::path cacheDir)
    : impl_(std::make_unique<Impl>()) {
  impl_->spriteDir = std::move(assetsDir) / "sprites";
  impl_->cacheDir = std::move(cacheDir);
}

SpriteLibrary::~SpriteLibrary() = default;

// The pointer stays good for the library's lifetime, as entries are not added or moved after Load.
const Sprite* SpriteLibrary::Find(std::string_view path) {
  impl_->Load();
  auto found = impl_->byPath.find(Normalise(path));
  return found == impl_->byPath.end() ? nullptr : &impl_->entries[found->second].sprite;
}

int SpriteLibrary::DivisorFor(Vec2 screen) {
  // The canvas fits the reference layout into the screen, so the smaller ratio is its scale.
  const float scale = std::min(screen.x / 1080.0f, screen.y / 1920.0f);
  // Written as a negated comparison so that a NaN scale gets full-size pages too, like a zero or
  // negative one.
  if (!(scale > 0.0f)) return 1;
  // Doubles while the shrunk page still has about one pixel or more for each screen pixel; the
  // extra 0.001 absorbs rounding. A 540x960 screen has scale 0.5: 0.5 * 2 passes, 0.5 * 4 does
  // not, so the divisor is 2.
  int divisor = 1;
  while (divisor < kMaxDivisor && scale * (divisor * 2) <= 1.001f) divisor *= 2;
  return divisor;
}

TextureId SpriteLibrary::PageTexture(Renderer& renderer, int page) {
  const Engine* engine = Engine::CurrentOrNull();
  return PageTexture(renderer, page, engine ? DivisorFor(engine->screenSize()) : 1);
}

// The id can change: when a finer page is needed the old texture is freed first. Callers must ask
// again for each use and not keep the id.
TextureId SpriteLibrary::PageTexture(Renderer& renderer, int page, int divisor) {
  impl_->Load();
  if (page < 0 || page >= static_cast<int>(impl_->pages.size())) return 0;
  divisor = std::clamp(divisor, 1, kMaxDivisor);
  std::vector<Impl::Upload>& uploads = impl_->textures[&renderer];
  uploads.resize(impl_->pages.size());
  Impl::Upload& u = uploads[static_cast<size_t>(page)];
  // A page already uploaded as fine or finer is kept; a coarser one is made again.
  if (u.id != 0 && u.divisor <= divisor) return u.id;
  // Reached with an id only for a coarser page: one held at divisor 4 is freed when 2 or 1 is
  // asked for, while one held at 1 serves a request for 4.
  if (u.id != 0) renderer.FreeTexture(u.id);
  const Impl::Page& p = impl_->pages[static_cast<size_t>(page)];
  // The null renderer keeps no pixels, so the headless game never decodes a sprite.
  if (dynamic_cast<NullRenderer*>(&renderer)) {
    u.id = renderer.CreateTexture(p.w / divisor, p.h / divisor, nullptr, true);
  } else {
    std::vector<uint8_t> pixels = impl_->BuildPage(page, divisor);
    u.id = renderer.CreateTexture(p.w / divisor, p.h / divisor, pixels.data(), true);
  }
  u.divisor = divisor;
  return u.id;
}

// Works without a library object, so it chooses the cache folder by CacheDirFor, even if some
// library was given a folder of its own.
bool SpriteLibrary::ReadPixels(const fs::path& assetsDir, std::string_view path,
                               std::vector<uint8_t>& rgba, int& w, int& h) {
  const fs::path rel = Normalise(path).substr(std::string_view(kPrefix).size()) + ".svg";
  const fs::path spriteDir = assetsDir / "sprites";
  const fs::path svg = spriteDir / rel;
  std::error_code ec;
  if (!fs::is_regular_file(svg, ec)) return false;
  const fs::path png = RasterFor(svg, CacheDirFor(spriteDir), rel);
  if (!SpriteRaster::IsFresh(svg, png) && SpriteRaster::Rasterise({{svg, png}}) > 0) return false;
  return SpriteRaster::LoadRgba(png, w, h, rgba);
}

// Can load in a const method because constness stops at the impl_ pointer. The paths come sorted,
// as Load left them.
std::vector<std::string> SpriteLibrary::Paths() const {
  impl_->Load();
  std::vector<std::string> out;
  out.reserve(impl_->entries.size());
  for (const Impl::Entry& e : impl_->entries) out.push_back(e.sprite.path);
  return out;
}

int SpriteLibrary::PageCount() {
  impl_->Load();
  return static_cast<int>(impl_->pages.size());
}

// Goes through the same BuildPage as an upload, but needs no renderer and leaves the textures
// alone. The outputs are untouched when the page does not exist.
bool SpriteLibrary::PagePixels(int page, std::vector<uint8_t>& rgba, int& w, int& h, int divisor) {
  impl_->Load();
  if (page < 0 || page >= static_cast<int>(impl_->pages.size())) return false;
  divisor = std::clamp(divisor, 1, kMaxDivisor);
  rgba = impl_->BuildPage(page, divisor);
  w = impl_->pages[static_cast<size_t>(page)].w / divisor;
  h = impl_->pages[static_cast<size_t>(page)].h / divisor;
  return true;
}

}  // namespace plat
