#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

namespace Frame {

// A message on the bus. The sender fills it; the bus owns it until delivery; receivers read.
struct s_message {
  int32_t m_site = 0;
  float m_float = 0.0f;
  bool m_bool = false;
  std::string m_type;  // compared exactly
  float time = 0.0f;   // game seconds before delivery, counted down by the bus
  plat::Ref<plat::Transform> trans;
  plat::Vec3 m_pos{0.0f};
  plat::Vec2 m_vector2{0.0f};
  std::shared_ptr<s_message> m_next;
  std::vector<std::any> m_floats;
  std::vector<std::any> m_ints;
  std::vector<std::string> m_string;
  std::vector<std::any> m_object;  // boxed values or object references (plat::Ref<...>)
  std::vector<std::any> m_long;
  std::vector<bool> m_bools;
  std::vector<bool> bools;
};

}  // namespace Frame
