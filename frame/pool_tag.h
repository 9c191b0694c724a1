#pragma once

#include <string>

#include "platform/scene/component.h"

namespace Frame {

// Marks an object made by the object pool with its key, so it can be given back anywhere.
class PoolTag : public plat::Component {
 public:
  OLF_COMPONENT(PoolTag)
  std::string path;
  bool idle = false;  // in its key's queue; a second recycle then does nothing
};

}  // namespace Frame
