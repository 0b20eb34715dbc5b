// The event bus: listener identity, both listener forms, key tables and re-entrancy safety.
#include <gtest/gtest.h>

#include "core/Debug.h"
#include "core/EventDispatcher.h"

namespace {

struct Listener {
  int withPayload = 0;
  int withoutPayload = 0;
  Payload last;
  void OnEvent(const Payload& value) {
    ++withPayload;
    last = value;
  }
  void OnPing() { ++withoutPayload; }
};

// Each test starts from clean keys, since the hub lives for the whole process.
class EventDispatcherTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (int key = 0; key < EventKeyCount; ++key) hub.RemoveListener(key);
    hub.RemoveListener(std::string("text"));
  }
  EventDispatcher& hub = EventDispatcher::Instance();
};

TEST_F(EventDispatcherTest, KeysKeepTheirValues) {
  EXPECT_EQ(static_cast<int>(EventKey::OnApplicationPause), 0);
  EXPECT_EQ(static_cast<int>(EventKey::SFX_CHANGE), 11);
  EXPECT_EQ(static_cast<int>(EventKey::LOAD_LEVEL), 26);
  EXPECT_EQ(static_cast<int>(EventKey::TIME_CHANGED), 28);
  EXPECT_EQ(static_cast<int>(EventKey::ON_REVERT), 34);
  EXPECT_EQ(static_cast<int>(EventKey::PRAISE), 35);  // a new key goes after the last one
  EXPECT_EQ(EventKeyCount, 36);
}

TEST_F(EventDispatcherTest, CallbackRebuiltForSameReceiverAndMethodRemovesListener) {
  Listener a, b;
  hub.AddListener(EventKey::HINT_CHANGED, EventCallback::Of<&Listener::OnEvent>(&a));
  hub.AddListener(EventKey::HINT_CHANGED, EventCallback::Of<&Listener::OnEvent>(&b));
  hub.AddListener(EventKey::HINT_CHANGED, EventCallback::Of<&Listener::OnPing>(&a));
  hub.RemoveListener(EventKey::HINT_CHANGED, EventCallback::Of<&Listener::OnEvent>(&a));

  hub.Dispatch(EventKey::HINT_CHANGED, Payload(4));
  EXPECT_EQ(a.withPayload, 0);     // removed by a newly built callback
  EXPECT_EQ(a.withoutPayload, 1);  // another method of the same receiver stays
  EXPECT_EQ(b.withPayload, 1);     // the same method of another receiver stays
  EXPECT_EQ(std::any_cast<int>(b.last), 4);
}

TEST_F(EventDispatcherTest, EventKeyAndIntegerKeyShareOneTable) {
  Listener a;
  hub.AddListener(26, EventCallback::Of<&Listener::OnEvent>(&a));
  int board = 7;
  hub.Dispatch(EventKey::LOAD_LEVEL, Payload(&board));
  ASSERT_EQ(a.withPayload, 1);
  EXPECT_EQ(std::any_cast<int*>(a.last), &board);  // the payload itself, no copy
}

TEST_F(EventDispatcherTest, ParameterlessListenerDropsPayload) {
  Listener a;
  hub.AddListener(EventKey::TIME_CHANGED, EventCallback::Of<&Listener::OnPing>(&a));
  hub.Dispatch(EventKey::TIME_CHANGED, Payload(0.5f));
  EXPECT_EQ(a.withoutPayload, 1);
}

TEST_F(EventDispatcherTest, RegisteringTwiceCallsOncePerDispatch) {
  Listener a;
  hub.AddListener(EventKey::ADD_STACK, EventCallback::Of<&Listener::OnPing>(&a));
  hub.AddListener(EventKey::ADD_STACK, EventCallback::Of<&Listener::OnPing>(&a));
  hub.Dispatch(EventKey::ADD_STACK);
  EXPECT_EQ(a.withoutPayload, 1);
}

TEST_F(EventDispatcherTest, RemovedKeyAndLateListenersSeeNothing) {
  Listener a;
  hub.Dispatch(EventKey::ON_HINT);  // nobody listens: not an error
  hub.AddListener(EventKey::ON_HINT, EventCallback::Of<&Listener::OnPing>(&a));
  EXPECT_EQ(a.withoutPayload, 0);  // no history
  hub.RemoveListener(EventKey::ON_HINT);
  hub.Dispatch(EventKey::ON_HINT);
  EXPECT_EQ(a.withoutPayload, 0);
  EXPECT_EQ(hub.ListenerCount(EventKey::ON_HINT), 0u);
}

// A listener that changes the listeners of the key being dispatched, and dispatches it again
// from inside, must neither crash nor call anyone twice; one removed mid-walk is not called.
struct Meddler {
  EventDispatcher* hub = nullptr;
  Listener* victim = nullptr;
  Listener* late = nullptr;
  int calls = 0;
  void OnEvent() {
    if (++calls > 1) return;  // only the outer call meddles
    hub->RemoveListener(EventKey::CHECK, EventCallback::Of<&Listener::OnPing>(victim));
    hub->AddListener(EventKey::CHECK, EventCallback::Of<&Listener::OnPing>(late));
    hub->Dispatch(EventKey::CHECK);
  }
};

TEST_F(EventDispatcherTest, ChangesDuringDispatchAreSafe) {
  Listener victim, late;
  Meddler meddler{&hub, &victim, &late};
  hub.AddListener(EventKey::CHECK, EventCallback::Of<&Meddler::OnEvent>(&meddler));
  hub.AddListener(EventKey::CHECK, EventCallback::Of<&Listener::OnPing>(&victim));
  hub.Dispatch(EventKey::CHECK);

  EXPECT_EQ(meddler.calls, 2);          // outer walk and the nested one
  EXPECT_EQ(victim.withoutPayload, 0);  // removed before its turn in both walks
  EXPECT_EQ(late.withoutPayload, 1);    // added mid-walk: only the nested walk sees it
  EXPECT_EQ(hub.ListenerCount(EventKey::CHECK), 2u);

  hub.RemoveListener(EventKey::CHECK);  // removing a whole key from outside a walk
  hub.Dispatch(EventKey::CHECK);
  EXPECT_EQ(late.withoutPayload, 1);
}

TEST_F(EventDispatcherTest, TextAndIntegerFormsLogOnlyWhenAsked) {
  ScopedLogCapture log;
  hub.Dispatch(99, Payload(3), false);
  hub.Dispatch(99, Payload(3), true);
  hub.Dispatch(std::string("text"), Payload(), true);
  const auto lines = log.Texts(LogLevel::Info);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "[EventDispatcher<int>] No dispatch to send: (key:99, action:3)");
  EXPECT_EQ(lines[1], "[EventDispatcher<string>] No dispatch to send: (key:text, action:null)");

  Listener a;
  hub.AddListener(std::string("text"), EventCallback::Of<&Listener::OnPing>(&a));
  hub.Dispatch(std::string("text"), Payload(), true);
  EXPECT_EQ(a.withoutPayload, 1);
  EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
