#pragma once

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

namespace plat {

// Turns the SVG sources of the sprites into pixels: rsvg-convert rasterises, stb_image reads.
class SpriteRaster {
 public:
  struct Job {
    std::filesystem::path svg;
    std::filesystem::path png;
  };

  // The width and height attributes of the root <svg> element, in pixels.
  static bool ReadSvgSize(const std::filesystem::path& svg, int& w, int& h);

  // True when png exists and is not older than svg.
  static bool IsFresh(const std::filesystem::path& svg, const std::filesystem::path& png);

  // Runs rsvg-convert for every job, several at a time; returns how many failed. Each PNG is
  // written under a temporary name and renamed, so a concurrent reader never sees half a file.
  static int Rasterise(const std::vector<Job>& jobs);

  // Reads an image as straight-alpha RGBA, top row first.
  static bool LoadRgba(const std::filesystem::path& png, int& w, int& h,
                       std::vector<uint8_t>& rgba);

  // Shrinks an image by a whole factor, each output pixel the coverage-weighted mean of its
  // factor x factor block (pixels past the edge count as transparent), so edges stay soft and
  // transparent pixels lend no colour.
  static void Shrink(const std::vector<uint8_t>& rgba, int w, int h, int factor,
                     std::vector<uint8_t>& out, int& outW, int& outH);

  // Gives fully transparent pixels of a region the colour of their visible neighbours, `passes`
  // pixels deep, so linear filtering at a sprite's edge blends towards its own colour, not black.
  static void Bleed(uint8_t* rgba, int stride, int x, int y, int w, int h, int passes);
};

}  // namespace plat
