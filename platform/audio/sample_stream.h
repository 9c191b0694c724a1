#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// A clip's samples made as they play, for clips too long to keep whole: 16-bit interleaved
// stereo from the clip's first frame on, going round to the start after its last.
class SampleStream {
 public:
  virtual ~SampleStream() = default;
  virtual void Read(int16_t* out, size_t frames) = 0;
};

}  // namespace plat
