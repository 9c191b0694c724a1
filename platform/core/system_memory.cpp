/*
 * Trims the heap where glibc is in use, and reads memory use from Emscripten or the operating
 * system, as chosen at compile time.
 */
#include "platform/core/system_memory.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/heap.h>
#else
#include <sys/resource.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace plat {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

double PeakMemoryMegabytes() {
#if defined(__EMSCRIPTEN__)
  return static_cast<double>(emscripten_get_heap_size()) / (1024.0 * 1024.0);
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in KiB, so 2048 becomes 2.0.
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
#endif
}

}  // namespace plat
