#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/i_message.h"
#include "frame/s_message.h"
#include "frame/singleton_mono.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace Frame {

// The message bus: messages handed in during a frame are delivered, in order, to every
// registered receiver at the bus's next per-frame dispatch step.
class MessageCenter : public SingletonMono<MessageCenter> {
 public:
  OLF_COMPONENT(MessageCenter)
  static std::string FullTypeName() { return "Frame.MessageCenter"; }

  // A receiver entry. A receiver that is a component reads as empty once it is destroyed.
  struct Handle {
    IMessage* receiver = nullptr;
    plat::Ref<plat::Component> component;
    bool isComponent = false;
    bool Empty() const { return !receiver || (isComponent && !component); }
    bool Is(const IMessage* other) const;
  };

  void add_message(std::shared_ptr<s_message> message);
  void add_handle(IMessage* message);
  void remove_handle(IMessage* message);
  // Pending messages of that type; the incoming queue is not counted.
  int32_t get_message_num(std::string_view type) const;
  // The dispatch step: moves the incoming queue to the pending list, then delivers.
  void handle_message();
  // The delivery pass over the pending list.
  void message();

  void Update() override;

  std::vector<std::shared_ptr<s_message>> m_temp_messages;
  std::vector<std::shared_ptr<s_message>> m_messages;
  std::vector<Handle> m_handles;
};

}  // namespace Frame
