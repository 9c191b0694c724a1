#pragma once

#include <string>
#include <vector>

#include "frame/i_message.h"
#include "frame/message_center.h"
#include "frame/s_message.h"
#include "platform/core/engine.h"

namespace testsupport {

// Keeps every bus message as it is delivered, with the game time of its delivery. Listen()
// hands it to the bus; it leaves the bus when it goes.
class BusRecorder : public Frame::IMessage {
 public:
  struct Delivered : Frame::s_message {
    double deliveredAt = 0.0;  // game seconds
  };

  BusRecorder() = default;
  BusRecorder(const BusRecorder&) = delete;
  BusRecorder& operator=(const BusRecorder&) = delete;
  ~BusRecorder() override {
    if (!plat::Engine::CurrentOrNull()) return;
    if (auto* center = Frame::MessageCenter::instance()) center->remove_handle(this);
  }

  void Listen() { Frame::MessageCenter::Instance()->add_handle(this); }
  void message(const Frame::s_message& msg) override {
    Delivered d;
    static_cast<Frame::s_message&>(d) = msg;
    d.deliveredAt = plat::Engine::Current().time().time;
    seen.push_back(std::move(d));
  }

  int Count(const std::string& type) const {
    int n = 0;
    for (const Delivered& m : seen) n += m.m_type == type;
    return n;
  }
  // The m_float of every message of that type, in delivery order.
  std::vector<float> Values(const std::string& type) const {
    std::vector<float> out;
    for (const Delivered& m : seen) {
      if (m.m_type == type) out.push_back(m.m_float);
    }
    return out;
  }
  const Delivered* First(const std::string& type) const {
    for (const Delivered& m : seen) {
      if (m.m_type == type) return &m;
    }
    return nullptr;
  }
  const Delivered* Last(const std::string& type) const {
    for (auto it = seen.rbegin(); it != seen.rend(); ++it) {
      if (it->m_type == type) return &*it;
    }
    return nullptr;
  }
  // The messages among `types`, in delivery order, as "type:name" (name: the first text).
  std::vector<std::string> Sequence(const std::vector<std::string>& types) const {
    std::vector<std::string> out;
    for (const Delivered& m : seen) {
      for (const std::string& t : types) {
        if (m.m_type == t) out.push_back(t + ":" + (m.m_string.empty() ? "" : m.m_string.front()));
      }
    }
    return out;
  }

  std::vector<Delivered> seen;
};

}  // namespace testsupport
