/*
 * Makes pixels out of SVG sprites: reads the declared size from the svg tag, runs rsvg-convert in
 * child processes to get PNGs, and decodes, shrinks and colour-bleeds the result. The functions
 * keep no state between calls. File times link the first steps: IsFresh tells which PNGs need
 * Rasterise before LoadRgba. Shrink expects straight alpha, and Bleed works in place on a part of
 * a larger image, once the pixels are in it.
 */
#include "platform/assets/sprite_raster.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

extern char** environ;

namespace plat {

namespace fs = std::filesystem;

// Only the first 4096 bytes are searched, so the svg tag has to start within them and have both
// attributes there. On false, w may already be set.
bool SpriteRaster::ReadSvgSize(const fs::path& svg, int& w, int& h) {
  std::ifstream in(svg, std::ios::binary);
  if (!in) return false;
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  size_t open = head.find("<svg");
  if (open == std::string::npos) return false;
  size_t close = head.find('>', open);
  std::string tag =
      head.substr(open, close == std::string::npos ? std::string::npos : close - open);
  // A numeric attribute of the tag; a hand-rolled scan, as std::regex costs a millisecond a file.
  auto attribute = [&tag](const std::string& name, int& out) {
    for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
      // White space must come before the name, or stroke-width would be taken for width.
      if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
      size_t i = at + name.size();
      while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
      if (i >= tag.size() || tag[i] != '=') continue;
      ++i;
      while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
      if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
      const double value = std::strtod(tag.c_str() + i + 1, nullptr);
      // No sprite of ours is larger than a page; a side beyond this one is a damaged file.
      if (!(value > 0.0 && value <= 8192.0)) return false;
      // Rounds a fraction up but forgives a tiny excess: 64.5 gives 65 and 64.0004 gives 64.
      // Trailing units are ignored, so 64px is 64.
      out = static_cast<int>(std::ceil(value - 1e-3));
      return out > 0;
    }
    return false;
  };
  return attribute("width", w) && attribute("height", h);
}

bool SpriteRaster::IsFresh(const fs::path& svg, const fs::path& png) {
  std::error_code ec;
  auto pngTime = fs::last_write_time(png, ec);
  if (ec) return false;
  auto svgTime = fs::last_write_time(svg, ec);
  // A missing PNG was stale above; here an SVG whose time cannot be read counts as unchanged, so
  // an existing raster is used. Equal times are fresh.
  return ec || pngTime >= svgTime;
}

namespace {

// Starts rsvg-convert writing into tmp; returns the child's pid, or -1.
pid_t StartConvert(const fs::path& svg, const fs::path& tmp) {
  std::string program = "rsvg-convert";
  std::string flag = "-o";
  std::string out = tmp.string();
  std::string in = svg.string();
  // posix_spawnp takes writable strings, hence the local copies, which need to live only until it
  // returns.
  char* argv[] = {program.data(), flag.data(), out.data(), in.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  return pid;
}

// Blocks until the child ends and collects it. Only a normal exit with code 0 is success, so death
// by a signal counts as failure.
bool Finish(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int SpriteRaster::Rasterise(const std::vector<Job>& jobs) {
  // The most converters to run side by side; hardware_concurrency may return 0, so the limit is at
  // least 2.
  const size_t width = std::max(2u, std::thread::hardware_concurrency());
  int failed = 0;
  struct Running {
    pid_t pid;
    const Job* job;
    fs::path tmp;
  };
  std::vector<Running> running;
  auto finishOldest = [&] {
    Running r = running.front();
    running.erase(running.begin());
    std::error_code ec;
    // The PNG gets its final name only after a successful exit, so a failed or interrupted
    // conversion does not leave a half-written file that IsFresh would accept.
    if (Finish(r.pid)) {
      fs::rename(r.tmp, r.job->png, ec);
      if (!ec) return;
    }
    fs::remove(r.tmp, ec);
    ++failed;
  };
  for (const Job& job : jobs) {
    std::error_code ec;
    fs::create_directories(job.png.parent_path(), ec);
    fs::path tmp = job.png;
    tmp += ".tmp" + std::to_string(getpid());
    pid_t pid = StartConvert(job.svg, tmp);
    if (pid < 0) {
      ++failed;
      continue;
    }
    running.push_back({pid, &job, tmp});
    // Waits for the oldest child, even if a later one ended sooner, to keep the number of
    // processes within width.
    if (running.size() >= width) finishOldest();
  }
  while (!running.empty()) finishOldest();
  return failed;
}

bool SpriteRaster::LoadRgba(const fs::path& png, int& w, int& h, std::vector<uint8_t>& rgba) {
  int channels = 0;
  stbi_uc* data = stbi_load(png.string().c_str(), &w, &h, &channels, 4);
  if (!data) return false;
  rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

void SpriteRaster::Shrink(const std::vector<uint8_t>& rgba, int w, int h, int factor,
                          std::vector<uint8_t>& out, int& outW, int& outH) {
  factor = std::max(factor, 1);
  outW = (w + factor - 1) / factor;
  outH = (h + factor - 1) / factor;
  out.assign(static_cast<size_t>(outW) * outH * 4, 0);
  const int area = factor * factor;
  for (int oy = 0; oy < outH; ++oy) {
    for (int ox = 0; ox < outW; ++ox) {
      int alpha = 0, colour[3] = {0, 0, 0};
      for (int y = oy * factor; y < std::min(h, (oy + 1) * factor); ++y) {
        const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * w + ox * factor) * 4;
        for (int x = ox * factor; x < std::min(w, (ox + 1) * factor); ++x, p += 4) {
          alpha += p[3];
          // Colours are weighted by alpha so clear pixels do not darken the edge. One opaque red
          // pixel in an otherwise clear 2 by 2 block stays full red, with alpha (255 + 2) / 4 =
          // 64.
          for (int c = 0; c < 3; ++c) colour[c] += p[c] * p[3];
        }
      }
      uint8_t* q = out.data() + (static_cast<size_t>(oy) * outW + ox) * 4;
      // Divides by the full block even at the right and bottom edges, where places beyond the
      // picture count as transparent.
      q[3] = static_cast<uint8_t>((alpha + area / 2) / area);
      if (alpha == 0) continue;
      for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>((colour[c] + alpha / 2) / alpha);
    }
  }
}

// Changes colour only and leaves alpha as it is, so the bled pixels stay invisible. Nothing
// outside the w by h area is read or written.
void SpriteRaster::Bleed(uint8_t* rgba, int stride, int x0, int y0, int w, int h, int passes) {
  // Grows the coloured area one ring of pixels per pass, visiting only the ring itself.
  std::vector<uint8_t> state(static_cast<size_t>(w) * h);  // 0 unknown, 1 coloured, 2 queued
  auto pixel = [&](int x, int y) { return rgba + (y0 + y) * stride + (x0 + x) * 4; };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) state[static_cast<size_t>(y) * w + x] = pixel(x, y)[3] > 0;
  }
  std::vector<int> ring;
  auto queueNeighbours = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        uint8_t& s = state[static_cast<size_t>(ny) * w + nx];
        if (s == 0) {
          // Marking at once keeps a pixel with several coloured neighbours from being queued
          // twice.
          s = 2;
          ring.push_back(ny * w + nx);
        }
      }
    }
  };
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = state.data() + static_cast<size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      if (row[x] != 1) continue;
      // Inside a run of coloured pixels with coloured rows above and below nothing is queued.
      const bool inner = x > 0 && x + 1 < w && y > 0 && y + 1 < h && row[x - 1] == 1 &&
                         row[x + 1] == 1 && row[x - w] == 1 && row[x + w] == 1;
      if (!inner) queueNeighbours(x, y);
    }
  }
  std::vector<int> next;
  for (int pass = 0; pass < passes && !ring.empty(); ++pass) {
    // The ring's colours are worked out before any of it is marked coloured, so each pixel
    // averages only earlier rings and the order of visiting does not matter.
    std::vector<std::array<uint8_t, 3>> colours(ring.size());
    for (size_t k = 0; k < ring.size(); ++k) {
      const int x = ring[k] % w, y = ring[k] / w;
      int sum[3] = {0, 0, 0}, count = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          if (state[static_cast<size_t>(ny) * w + nx] != 1) continue;
          const uint8_t* p = pixel(nx, ny);
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
          ++count;
        }
      }
      for (int c = 0; c < 3; ++c) colours[k][c] = static_cast<uint8_t>(count ? sum[c] / count : 0);
    }
    for (size_t k = 0; k < ring.size(); ++k) {
      uint8_t* p = pixel(ring[k] % w, ring[k] / w);
      p[0] = colours[k][0];
      p[1] = colours[k][1];
      p[2] = colours[k][2];
      state[static_cast<size_t>(ring[k])] = 1;
    }
    if (pass + 1 == passes) break;
    std::swap(next, ring);
    ring.clear();
    for (int i : next) queueNeighbours(i % w, i / w);
  }
}

}  // namespace plat
