#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/render/draw_list.h"

namespace plat {

// FNV-1a over the exact bits of what a picture is made of: equal fingerprints mean, for all
// practical purposes, the same picture.
class Fingerprint {
 public:
  void Add(const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) value_ = (value_ ^ p[i]) * 0x100000001b3ull;
  }
  template <class T>
  void Add(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    Add(&v, sizeof v);
  }
  void Add(const Material& m) {
    Add(m.baseColor);
    Add(m.shininess);
    Add(m.specular);
    Add(m.emission);
    Add(m.opacity);
    Add(m.flags);
    const LiquidLook& l = m.liquid;
    Add(l.bottomY);
    Add(l.levelY);
    Add(l.topColor);
    Add(l.foamColor);
    Add(l.foamHeight);
  }
  uint64_t value() const { return value_; }

 private:
  uint64_t value_ = 0xcbf29ce484222325ull;
};

}  // namespace plat
