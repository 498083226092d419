/*
 * Checks which listeners an event calls when subscriptions begin or end around a raise. The
 * parameterized test lets one listener change the subscriptions during the first raise, raises
 * again, and compares a trace of letters and round numbers, so both the calls and their order
 * count. The later tests cover lifetimes: the event, a scoped connection or an owning object goes
 * away first. In the last one, component methods unsubscribe themselves while being called.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "support/EngineFixture.h"

namespace {

using engine::Connection;
using engine::Event;

// Three listeners A, B, C subscribed in that order; each case may make one of
// them change the subscriptions during the first raise.  Two raises follow.
struct EventCase {
  const char* name;
  // Runs inside each listener call of the first raise, so a case picks the acting listener by who.
  std::function<void(Event<int>&, std::vector<Connection>&, std::string&, char who)> during;
  std::string expected;
};

class EventRules : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventRules, ListenersSeeTheRaiseTheyWereIn) {
  const EventCase& tc = GetParam();
  Event<int> ev;
  std::vector<Connection> conns(3);
  std::string trace;
  bool first = true;
  for (char who : {'A', 'B', 'C'}) {
    // Takes who by value, since the loop variable has moved on by the time the listeners run; the
    // rest is shared by reference.
    conns[who - 'A'] = ev.Subscribe([&, who](int round) {
      trace += who;
      trace += std::to_string(round);
      if (first) tc.during(ev, conns, trace, who);
    });
  }
  ev.Invoke(1);
  first = false;
  ev.Invoke(2);
  EXPECT_EQ(trace, tc.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Event, EventRules,
    ::testing::Values(
        EventCase{"NoChanges", [](auto&, auto&, auto&, char) {}, "A1B1C1A2B2C2"},
        EventCase{"SelfRemoval",
                  [](auto&, auto& c, auto&, char who) {
                    if (who == 'A') c[0].Disconnect();
                  },
                  "A1B1C1B2C2"},
        EventCase{"RemovingALaterListenerSkipsIt",
                  [](auto&, auto& c, auto&, char who) {
                    // C goes before its turn, so it misses even the raise under way: A1B1, then
                    // A2B2.
                    if (who == 'A') c[2].Disconnect();
                  },
                  "A1B1A2B2"},
        EventCase{"RemovingAnEarlierListenerKeepsThisRaise",
                  [](auto&, auto& c, auto&, char who) {
                    if (who == 'C') c[0].Disconnect();
                  },
                  "A1B1C1B2C2"},
        EventCase{"AddedDuringARaiseWaitsForTheNext",
                  [](auto& ev, auto&, auto& trace, char who) {
                    // The returned connection is dropped, yet D2 is still expected: letting go of
                    // a plain Connection does not unsubscribe.
                    if (who == 'B') ev.Subscribe([&trace](int r) { trace += "D" + std::to_string(r); });
                  },
                  "A1B1C1A2B2C2D2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Event, RaiseWithNoListenersAndDisconnectAfterTheEventIsGone) {
  Connection c;
  {
    Event<> ev;
    ev.Invoke();
    c = ev.Subscribe([] {});
    EXPECT_TRUE(c.Connected());
  }
  EXPECT_FALSE(c.Connected());
  c.Disconnect();  // must not touch the freed event
}

TEST(Event, ScopedConnectionLeavesWithItsScope) {
  Event<int> ev;
  int calls = 0;
  {
    engine::ScopedConnection sc = ev.Subscribe([&](int) { ++calls; });
    ev.Invoke(0);
  }
  ev.Invoke(0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ev.ListenerCount(), 0u);
}

class OwnedListeners : public testing_support::EngineTest {};

TEST_F(OwnedListeners, ListenerOfADestroyedOwnerIsDropped) {
  Event<> ev;
  int calls = 0;
  auto& owner = Make("owner");
  ev.Subscribe(owner, [&] { ++calls; });
  ev.Invoke();
  engine::Destroy(owner);
  // The owner is destroyed first and a frame run before the second raise, which must not reach its
  // listener.
  Frame();
  ev.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ev.ListenerCount(), 0u);
}

class Listener : public engine::Component {
 public:
  Event<int>* ev = nullptr;
  std::string trace;
  void OnRaise(int round) {
    trace += "L" + std::to_string(round);
    ev->Unsubscribe(*this, &Listener::OnRaise);  // leaves during its own raise
  }
};

TEST_F(OwnedListeners, AMemberListenerLeavesByIdentityDuringItsRaise) {
  Event<int> ev;
  auto& a = Make("a").AddComponent<Listener>();
  auto& b = Make("b").AddComponent<Listener>();
  a.ev = b.ev = &ev;
  std::string others;
  ev.Subscribe(a, &Listener::OnRaise);
  ev.Subscribe([&](int r) { others += "X" + std::to_string(r); });
  ev.Subscribe(b, &Listener::OnRaise);
  ev.Invoke(1);
  ev.Invoke(2);
  EXPECT_EQ(a.trace, "L1");
  EXPECT_EQ(b.trace, "L1");
  EXPECT_EQ(others, "X1X2");
  // The listener already left during raise 1, so nothing is found to remove and the call reports
  // false.
  EXPECT_FALSE(ev.Unsubscribe(a, &Listener::OnRaise));
}

}  // namespace
