/*
 * Delivers messages in two stages: add_message fills an incoming queue, and Update moves it behind
 * the pending list before one delivery pass. A message added by a receiver during that pass
 * therefore waits for the next dispatch. Receivers that are components are tracked by reference
 * and dropped once destroyed; others are plain pointers and must call remove_handle before they
 * die.
 */
#include "frame/message_center.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace Frame {

bool MessageCenter::Handle::Is(const IMessage* other) const {
  if (receiver != other) return false;
  // A new receiver at the address of a destroyed one is a different receiver.
  return !isComponent || component.Alive();
}

void MessageCenter::add_message(std::shared_ptr<s_message> message) {
  if (!message) return;
  m_temp_messages.push_back(std::move(message));
}

void MessageCenter::add_handle(IMessage* message) {
  if (!message) return;
  for (const Handle& h : m_handles) {
    if (h.Is(message)) return;
  }
  Handle h;
  h.receiver = message;
  if (auto* c = dynamic_cast<plat::Component*>(message)) {
    h.isComponent = true;
    h.component = c;
  }
  m_handles.push_back(h);
}

void MessageCenter::remove_handle(IMessage* message) {
  if (!message) return;
  std::erase_if(m_handles, [&](const Handle& h) { return h.receiver == message; });
}

int32_t MessageCenter::get_message_num(std::string_view type) const {
  return static_cast<int32_t>(std::count_if(m_messages.begin(), m_messages.end(),
                                            [&](const auto& m) { return m->m_type == type; }));
}

void MessageCenter::handle_message() {
  if (!m_temp_messages.empty()) {
    m_messages.insert(m_messages.end(), std::make_move_iterator(m_temp_messages.begin()),
                      std::make_move_iterator(m_temp_messages.end()));
    m_temp_messages.clear();
  }
  message();
}

void MessageCenter::message() {
  const float dt = plat::Engine::Current().time().deltaTime;
  for (size_t i = 0; i < m_messages.size();) {
    if (m_messages[i]->time > 0.0f) {
      // The due test comes before the subtraction: a delay of 0.02 with frames of 0.016 goes to
      // 0.004, then -0.012, and is delivered on the third pass.
      m_messages[i]->time -= dt;
      ++i;
      continue;
    }
    // Held here: a receiver may change either list while it handles the record.
    std::shared_ptr<s_message> record = std::move(m_messages[i]);
    // The next record slides into slot i, so i is not advanced.
    m_messages.erase(m_messages.begin() + static_cast<std::ptrdiff_t>(i));
    // The size is read again each round, so a receiver added during delivery also gets this
    // record.
    for (size_t j = 0; j < m_handles.size();) {
      if (m_handles[j].Empty()) {
        m_handles.erase(m_handles.begin() + static_cast<std::ptrdiff_t>(j));
        continue;
      }
      IMessage* receiver = m_handles[j].receiver;
      ++j;
      receiver->message(*record);
    }
  }
}

void MessageCenter::Update() { handle_message(); }

}  // namespace Frame
