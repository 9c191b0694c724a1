#include "platform/assets/sprite_raster.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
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

bool SpriteRaster::ReadSvgSize(const fs::path& svg, int& w, int& h) {
  std::ifstream in(svg, std::ios::binary);
  if (!in) return false;
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  size_t open = head.find("<svg");
  if (open == std::string::npos) return false;
  size_t close = head.find('>', open);
  std::string tag = head.substr(open, close == std::string::npos ? std::string::npos : close - open);
  auto attribute = [&tag](const char* name, int& out) {
    std::regex pattern(std::string("\\s") + name + "\\s*=\\s*[\"']\\s*([0-9.]+)");
    std::smatch match;
    if (!std::regex_search(tag, match, pattern)) return false;
    out = static_cast<int>(std::ceil(std::stod(match[1].str()) - 1e-3));
    return out > 0;
  };
  return attribute("width", w) && attribute("height", h);
}

bool SpriteRaster::IsFresh(const fs::path& svg, const fs::path& png) {
  std::error_code ec;
  auto pngTime = fs::last_write_time(png, ec);
  if (ec) return false;
  auto svgTime = fs::last_write_time(svg, ec);
  return ec || pngTime >= svgTime;
}

namespace {

// Starts rsvg-convert writing into tmp; returns the child's pid, or -1.
pid_t StartConvert(const fs::path& svg, const fs::path& tmp) {
  std::string program = "rsvg-convert";
  std::string flag = "-o";
  std::string out = tmp.string();
  std::string in = svg.string();
  char* argv[] = {program.data(), flag.data(), out.data(), in.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  return pid;
}

bool Finish(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int SpriteRaster::Rasterise(const std::vector<Job>& jobs) {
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

void SpriteRaster::Bleed(uint8_t* rgba, int stride, int x0, int y0, int w, int h, int passes) {
  // 0: transparent and uncoloured, 1: has a colour to lend
  std::vector<uint8_t> known(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      known[static_cast<size_t>(y) * w + x] = rgba[(y0 + y) * stride + (x0 + x) * 4 + 3] > 0;
    }
  }
  std::vector<uint8_t> next;
  for (int pass = 0; pass < passes; ++pass) {
    next = known;
    bool changed = false;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (known[static_cast<size_t>(y) * w + x]) continue;
        int sum[3] = {0, 0, 0};
        int count = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            if (!known[static_cast<size_t>(ny) * w + nx]) continue;
            const uint8_t* p = rgba + (y0 + ny) * stride + (x0 + nx) * 4;
            sum[0] += p[0];
            sum[1] += p[1];
            sum[2] += p[2];
            ++count;
          }
        }
        if (count == 0) continue;
        uint8_t* p = rgba + (y0 + y) * stride + (x0 + x) * 4;
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(sum[c] / count);
        next[static_cast<size_t>(y) * w + x] = 1;
        changed = true;
      }
    }
    known.swap(next);
    if (!changed) break;
  }
}

}  // namespace plat
