#pragma once

#include <string>
#include <vector>

namespace plat {

// Mesa's software rasteriser splits each frame's tiles among its own threads ("llvmpipe-0",
// "llvmpipe-1", ...), which the game's thread wakes at every flush. The kernel tends to wake
// a thread on the core of whoever woke it, so the rasteriser's threads end up sharing one
// core with each other or queued behind the game's thread, and take turns: two threads then
// draw no faster than one. Giving each thread its own share of the cores keeps them apart.

// Share `index` of `shares` of the allowed cores: every shares-th core, from the index-th on.
// Empty when there are fewer cores than shares, or fewer than two shares.
std::vector<int> CoreShare(const std::vector<int>& allowed, int index, int shares);

struct RasterThreadSpread {
  int threads = 0;          // threads found named prefix + number
  int spread = 0;           // of those, how many were given a share of their own
  bool callerKept = false;  // the calling thread was given the first share
  std::string error;        // why a thread was left where it was
};

// Gives each of this process's threads named prefix + number a share of the cores this
// process may use, told apart by the number. With a core to spare the calling thread gets
// the first share, so the threads it wakes are never queued behind it.
RasterThreadSpread SpreadRasterThreads(const std::string& prefix = "llvmpipe-");

}  // namespace plat
