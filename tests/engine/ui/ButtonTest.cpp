/*
 * Checks when a button accepts a click and who hears it. Click reports whether the press went
 * through, and onClick then runs its handlers: those from Subscribe first, then the run-time
 * listeners from AddListener, which are found again by owner and method. Listeners may come and go
 * while a press is being handled, and the tests fix what that press and the next one see. An
 * exception from a handler ends up in the log, not in the caller.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "support/EngineFixture.h"

namespace {

using engine::Button;
using engine::CanvasGroup;

class ButtonTest : public testing_support::EngineTest {};

TEST_F(ButtonTest, ClicksOnlyWhenItAndEveryGroupAboveAllowIt) {
  struct Case {
    const char* name;
    // Changes the objects before the press. The groups are nested, with the button under inner and
    // inner under outer.
    std::function<void(Button&, CanvasGroup& outer, CanvasGroup& inner)> setup;
    bool clicks;
  };
  const Case cases[] = {
      {"plain", [](Button&, CanvasGroup&, CanvasGroup&) {}, true},
      {"button not interactable", [](Button& b, CanvasGroup&, CanvasGroup&) { b.interactable = false; }, false},
      {"outer group closed", [](Button&, CanvasGroup& o, CanvasGroup&) { o.interactable = false; }, false},
      {"inner group closed", [](Button&, CanvasGroup&, CanvasGroup& i) { i.interactable = false; }, false},
      {"inner group ignores the closed outer one",
       [](Button&, CanvasGroup& o, CanvasGroup& i) {
         o.interactable = false;
         // The inner group cuts off the look upwards, so the closed outer group no longer counts.
         i.ignoreParentGroups = true;
       },
       true},
      {"closed group switched off",
       [](Button&, CanvasGroup& o, CanvasGroup&) {
         o.interactable = false;
         // A disabled group component has no say, even though its interactable flag is still
         // false.
         o.SetEnabled(false);
       },
       true},
      {"invisible group", [](Button&, CanvasGroup& o, CanvasGroup&) { o.SetAlpha(0); }, true},
      {"button disabled", [](Button& b, CanvasGroup&, CanvasGroup&) { b.SetEnabled(false); }, false},
      {"parent inactive", [](Button&, CanvasGroup&, CanvasGroup& i) { i.gameObject().SetActive(false); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& outer = Make("outer").AddComponent<CanvasGroup>();
    auto& inner = outer.gameObject().CreateChild("inner").AddComponent<CanvasGroup>();
    auto& button = inner.gameObject().CreateChild("button").AddComponent<Button>();
    int clicks = 0;
    // The listener refers to this round's counter, so every case gets a button and groups of its
    // own.
    button.onClick.Subscribe([&] { ++clicks; });
    c.setup(button, outer, inner);
    EXPECT_EQ(button.Click(), c.clicks);
    EXPECT_EQ(clicks, c.clicks ? 1 : 0);
  }
}

TEST_F(ButtonTest, ListenersGoThroughTheirConnectionOrAllAtOnce) {
  auto& button = Make("button").AddComponent<Button>();
  int a = 0, b = 0;
  auto connection = button.onClick.Subscribe([&] { ++a; });
  button.onClick.Subscribe(button, [&] { ++b; });
  button.Click();
  connection.Disconnect();
  button.Click();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  button.onClick.RemoveAllListeners();
  // A press goes through even when nobody listens, and RemoveAllListeners also drops the handler
  // that was tied to an owner.
  EXPECT_TRUE(button.Click());
  EXPECT_EQ(b, 2);
}

// A run-time listener that steps in on a button the way a guide does: it notes
// the press, may take itself off, and may hand the next press to a sibling.
class Step : public engine::Component {
 public:
  std::string* trace = nullptr;
  Button* button = nullptr;
  bool removeSelf = false;
  void First() {
    *trace += "first ";
    if (removeSelf) {
      EXPECT_TRUE(button->onClick.RemoveListener(*this, &Step::First));
    }
    button->onClick.AddListener(*this, &Step::Second);  // waits for the next press
  }
  void Second() { *trace += "second "; }
};

TEST_F(ButtonTest, RunTimeListenersFollowTheOwnHandlersAndLeaveByIdentity) {
  auto& button = Make("button").AddComponent<Button>();
  std::string trace;
  auto& a = Make("a").AddComponent<Step>();
  auto& b = Make("b").AddComponent<Step>();
  for (Step* s : {&a, &b}) {
    s->trace = &trace;
    s->button = &button;
  }
  // With this flag a's First leaves on the first press and Second takes over on the next. Without
  // it First would run again and add Second once more.
  a.removeSelf = true;
  // The run-time listener is added before the control's own handler, yet runs after it.
  button.onClick.AddListener(a, &Step::First);
  button.onClick.Subscribe(button, [&] { trace += "own "; });
  button.Click();
  EXPECT_EQ(trace, "own first ");
  EXPECT_FALSE(button.onClick.IsSubscribed(a, &Step::First));
  EXPECT_TRUE(button.onClick.IsSubscribed(a, &Step::Second));

  trace.clear();
  button.Click();
  EXPECT_EQ(trace, "own second ");
  // Removal names owner and method: b's listener of the same method stays.
  button.onClick.AddListener(b, &Step::Second);
  EXPECT_TRUE(button.onClick.RemoveListener(a, &Step::Second));
  // The second try returns false because nothing with that owner and method is left.
  EXPECT_FALSE(button.onClick.RemoveListener(a, &Step::Second));
  trace.clear();
  button.Click();
  EXPECT_EQ(trace, "own second ");

  // A destroyed owner's run-time listener is dropped.
  engine::Destroy(b.gameObject());
  // Destroy takes effect at the end of a frame, so one has to pass before the press.
  Frame();
  trace.clear();
  button.Click();
  EXPECT_EQ(trace, "own ");
}

TEST_F(ButtonTest, AThrowingListenerIsLogged) {
  auto& button = Make("button").AddComponent<Button>();
  button.onClick.Subscribe([] { throw std::runtime_error("bad listener"); });
  EXPECT_NO_THROW(button.Click());
  EXPECT_TRUE(log.Contains("bad listener", engine::LogLevel::Error));
}

}  // namespace
