/*
 * Checks the message bus that the frame code uses to reach its receivers. add_message puts a
 * record in the incoming queue m_temp_messages; each handle_message step, run once a frame, moves
 * records to the pending list m_messages and delivers those whose delay has run out. Receivers in
 * m_handles are called in order of registration, and one message reaches them all before the next
 * starts. The tests record deliveries in a shared journal, so both the recipients and the order
 * can be compared.
 */
#include "frame/message_center.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/game_system.h"
#include "frame/message_types.h"
#include "platform/scene/scene.h"
#include "tests/support/test_support.h"

namespace {

using Frame::MessageCenter;
using Frame::s_message;

// Every delivery seen by the receivers of one test, as "receiver:type".
using Journal = std::vector<std::string>;

class Recorder : public plat::Component, public Frame::IMessage {
 public:
  Journal* journal = nullptr;
  std::string label;
  std::function<void(const s_message&)> onMessage;
  void message(const s_message& msg) override {
    // The entry is written before the callback runs, so the journal keeps the order of delivery
    // even when the callback changes the bus. The journal pointer must be set before the first
    // message arrives.
    journal->push_back(label + ":" + msg.m_type);
    if (onMessage) onMessage(msg);
  }
};

// A receiver that is not a component.
struct PlainReceiver : Frame::IMessage {
  int count = 0;
  void message(const s_message&) override { ++count; }
};

std::shared_ptr<s_message> Msg(const std::string& type, float delay = 0.0f) {
  auto m = std::make_shared<s_message>();
  m->m_type = type;
  // The delay is in seconds; 0 makes the message due at the next step.
  m->time = delay;
  return m;
}

class MessageCenterTest : public testsupport::EngineTest {
 protected:
  // The bus lives in the engine's scene, so it is fetched only after the base class has built the
  // engine.
  MessageCenterTest() : bus(MessageCenter::Instance()) {}
  Recorder* AddRecorder(const std::string& label, bool registered = true) {
    auto* r = engine().scene().CreateObject(label)->AddComponent<Recorder>();
    r->journal = &journal;
    r->label = label;
    // Passing false leaves a receiver ready but unknown to the bus, for tests that register it in
    // the middle of a pass.
    if (registered) bus->add_handle(r);
    return r;
  }
  void Send(const std::string& type, float delay = 0.0f) { bus->add_message(Msg(type, delay)); }

  MessageCenter* bus;
  Journal journal;
};

TEST_F(MessageCenterTest, EachMessageReachesEveryReceiverInOrderBeforeTheNext) {
  AddRecorder("A");
  AddRecorder("B");
  Send("first");
  Send("second");
  EXPECT_TRUE(journal.empty()) << "nothing is delivered synchronously";
  Frames(1);
  EXPECT_EQ(journal, (Journal{"A:first", "B:first", "A:second", "B:second"}));
  EXPECT_TRUE(bus->m_messages.empty());
  EXPECT_TRUE(bus->m_temp_messages.empty());
  Frames(3);
  EXPECT_EQ(journal.size(), 4u) << "a message is delivered once";
}

TEST_F(MessageCenterTest, AMessageSentDuringAPassWaitsForTheNextStep) {
  Recorder* a = AddRecorder("A");
  AddRecorder("B");
  a->onMessage = [this](const s_message& m) {
    if (m.m_type == "ping") Send("pong");
  };
  Send("ping");
  // Calling the step directly runs exactly one pass without a frame around it. The pong sent by A
  // goes to the incoming queue, so it cannot extend the pass that is running.
  bus->handle_message();
  EXPECT_EQ(journal, (Journal{"A:ping", "B:ping"}));
  EXPECT_EQ(bus->m_temp_messages.size(), 1u);
  bus->handle_message();
  EXPECT_EQ(journal, (Journal{"A:ping", "B:ping", "A:pong", "B:pong"}));
}

TEST_F(MessageCenterTest, AReceiverRegisteredDuringAPassGetsTheCurrentMessage) {
  Recorder* a = AddRecorder("A");
  Recorder* late = AddRecorder("Late", false);
  // A's callback runs for both messages and so registers Late twice. The second call has no
  // effect, which is why "again" reaches Late only once.
  a->onMessage = [&](const s_message&) { bus->add_handle(late); };
  Send("hello");
  Send("again");
  bus->handle_message();
  EXPECT_EQ(journal, (Journal{"A:hello", "Late:hello", "A:again", "Late:again"}));
}

TEST_F(MessageCenterTest, ADelayedMessageWaitsItsTimeWithoutHoldingOthersUp) {
  AddRecorder("A");
  // The delayed message is sent first, so the immediate one has to overtake it.
  Send("late", 0.5f);
  Send("now");
  Frames(1);
  EXPECT_EQ(journal, Journal{"A:now"});
  EXPECT_EQ(bus->get_message_num("late"), 1);
  Frames(29);  // 0.5 s counted down from the frame it entered the pending list
  EXPECT_EQ(journal, Journal{"A:now"});
  // 30 frames have passed and the message is still pending. It has to arrive within the next two,
  // so the test does not fix the exact frame.
  Frames(2);
  EXPECT_EQ(journal, (Journal{"A:now", "A:late"}));
  EXPECT_EQ(bus->get_message_num("late"), 0);
}

TEST_F(MessageCenterTest, CountsOnlyPendingMessagesOfTheExactType) {
  // The constant's text ends in a blank, which is part of the type. The one-second delay keeps the
  // message pending after the step; without it the message would be delivered and no longer
  // counted.
  Send(Frame::MessageType::HideSpinAnim, 1.0f);
  EXPECT_EQ(bus->get_message_num("HideSpinAnim "), 0) << "the incoming queue is not counted";
  bus->handle_message();
  EXPECT_EQ(bus->get_message_num("HideSpinAnim "), 1);
  EXPECT_EQ(bus->get_message_num("HideSpinAnim"), 0) << "without the blank it is another type";
  EXPECT_EQ(bus->get_message_num("hidespinanim "), 0);
}

TEST_F(MessageCenterTest, RegistrationIsOncePerReceiver) {
  Recorder* a = AddRecorder("A");
  bus->add_handle(a);
  bus->add_handle(nullptr);
  bus->add_message(nullptr);
  PlainReceiver plain;
  bus->add_handle(&plain);
  bus->add_handle(&plain);
  // Two receivers remain after two double registrations and a null, and the null message leaves
  // nothing to deliver.
  EXPECT_EQ(bus->m_handles.size(), 2u);
  Send("x");
  Frames(1);
  EXPECT_EQ(journal, Journal{"A:x"});
  EXPECT_EQ(plain.count, 1);

  bus->remove_handle(a);
  bus->remove_handle(a);  // not registered any more: nothing happens
  // The bus holds only a pointer to this local object, so it is taken off before the object goes
  // out of scope.
  bus->remove_handle(&plain);
  Send("y");
  Frames(1);
  EXPECT_EQ(journal, Journal{"A:x"});
  EXPECT_EQ(plain.count, 1);
  EXPECT_TRUE(bus->m_handles.empty());
}

TEST_F(MessageCenterTest, ADestroyedReceiverThatForgotToLeaveIsDropped) {
  Recorder* gone = AddRecorder("Gone");
  AddRecorder("Kept");
  engine().scene().Destroy(gone->gameObject());
  Frames(1);  // destroyed at the end of this frame
  Send("x");
  Frames(1);
  EXPECT_EQ(journal, Journal{"Kept:x"});
  // The bus removes the entry of the destroyed receiver itself, without a call to remove_handle,
  // and still serves the one behind it.
  EXPECT_EQ(bus->m_handles.size(), 1u);
}

TEST_F(MessageCenterTest, ARecordCarriesItsPayloadToEveryReceiver) {
  std::vector<float> floats;
  Recorder* a = AddRecorder("A");
  Recorder* b = AddRecorder("B");
  a->onMessage = b->onMessage = [&](const s_message& m) { floats.push_back(m.m_float); };
  auto m = Msg("OneBroken");
  m->m_float = 0.25f;
  m->trans = a->transform();
  m->bools = {true, false};
  // The lists of a new record start empty, so a sender fills only what it needs.
  EXPECT_TRUE(m->m_floats.empty() && m->m_object.empty() && m->m_string.empty());
  bus->add_message(m);
  Frames(1);
  EXPECT_EQ(floats, (std::vector<float>{0.25f, 0.25f}));
}

TEST_F(MessageCenterTest, SendMessageHandsTheBusABareRecord) {
  // These checks run only when the message is delivered in the frame below; the journal entry at
  // the end proves that it was.
  AddRecorder("A")->onMessage = [](const s_message& m) {
    EXPECT_EQ(m.m_site, 0);
    EXPECT_FALSE(m.m_bool);
    EXPECT_FALSE(m.trans);
  };
  Frame::GameSystem::SendMessage("ChangeLanguage");
  EXPECT_EQ(bus->m_temp_messages.size(), 1u);
  Frames(1);
  EXPECT_EQ(journal, Journal{"A:ChangeLanguage"});
}

// Leaves the bus when destroyed, as every receiver of the game does.
class Leaver : public plat::Component, public Frame::IMessage {
 public:
  bool* sawBus = nullptr;
  void message(const s_message&) override {}
  void OnDestroy() override {
    // While the engine shuts down, Instance may return null instead of making a new bus, so the
    // pointer has to be tested before use.
    MessageCenter* bus = MessageCenter::Instance();
    *sawBus = bus != nullptr;
    if (bus) bus->remove_handle(this);
  }
};

TEST_F(MessageCenterTest, AtShutdownTheBusIsNeverRebuilt) {
  // Both flags start as the opposite of what is expected, so an OnDestroy that never ran would
  // fail the test.
  bool earlySawBus = true, lateSawBus = false;
  // Made before the bus's holder: torn down after it.
  engine().scene().DestroyImmediate(bus->gameObject()->parent());
  auto* early = engine().scene().CreateObject("early")->AddComponent<Leaver>();
  early->sawBus = &earlySawBus;
  // The old bus was destroyed with its holder, so this call builds a new one after the early
  // receiver and replaces the stale pointer. Teardown then runs in reverse: late receiver, bus,
  // early receiver.
  bus = MessageCenter::Instance();
  bus->add_handle(early);
  auto* late = engine().scene().CreateObject("late")->AddComponent<Leaver>();
  late->sawBus = &lateSawBus;
  bus->add_handle(late);
  engine_.reset();
  EXPECT_TRUE(lateSawBus) << "the bus still stood when the later receiver left";
  EXPECT_FALSE(earlySawBus) << "the bus was gone and was not made again";
}

}  // namespace
