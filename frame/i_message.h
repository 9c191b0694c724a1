#pragma once

#include "frame/s_message.h"

namespace Frame {

// A receiver of the message bus: sees every delivered message and ignores unknown types.
class IMessage {
 public:
  virtual ~IMessage() = default;
  virtual void message(const s_message& msg) = 0;
};

}  // namespace Frame
