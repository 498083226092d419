#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

using engine::Canvas;
using engine::CanvasGroup;
using engine::EventSystem;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Vector2;

// Two screen canvases; the first holds a panel with two images, "below" and
// then "above", all covering the screen's centre.
class EventSystemTest : public testing_support::EngineTest {
 public:
  void SetUp() override {
    first = &CanvasRoot("first", 0);
    second = &CanvasRoot("second", 0);
    panel = &Element(*first, "panel");
    below = &Element(*panel, "below");
    above = &Element(*panel, "above");
  }

  GameObject& CanvasRoot(const char* name, int sortingOrder) {
    GameObject& g = Make(name);
    g.AddComponent<Canvas>().sortingOrder = sortingOrder;
    g.AddComponent<RectTransform>();
    return g;
  }
  // A centred 100 x 100 element with an image.
  static GameObject& Element(GameObject& parent, const char* name) {
    GameObject& g = parent.CreateChild(name);
    g.AddComponent<RectTransform>();
    g.AddComponent<Image>();
    return g;
  }
  // The default point is the centre of the 1080 x 1920 screen. A miss becomes the text "none", so
  // a case can expect it like any name.
  static std::string Hit(Vector2 at = {540, 960}) {
    GameObject* g = EventSystem::RaycastUI(at);
    return g ? g->name() : "none";
  }

  GameObject *first = nullptr, *second = nullptr, *panel = nullptr, *below = nullptr, *above = nullptr;
};

// What the pointer hits, each case asked once before its change and once after,
// so that what an earlier ray saw cannot stand in for the changed scene.
TEST_F(EventSystemTest, TheTopMostRaycastTargetIsHitAfterEveryKindOfChange) {
  struct Case {
    const char* name;
    std::function<void(EventSystemTest&)> change;
    std::string hit;
  };
  const Case cases[] = {
      {"unchanged: the later sibling draws on top", [](EventSystemTest&) {}, "above"},
      {"top image switched off", [](EventSystemTest& t) { t.above->SetActive(false); }, "below"},
      {"panel switched off", [](EventSystemTest& t) { t.panel->SetActive(false); }, "none"},
      {"top image no raycast target", [](EventSystemTest& t) { t.above->GetComponent<Image>()->raycastTarget = false; },
       "below"},
      {"top image disabled", [](EventSystemTest& t) { t.above->GetComponent<Image>()->SetEnabled(false); }, "below"},
      {"top image moved first", [](EventSystemTest& t) { t.above->transform().SetSiblingIndex(0); }, "below"},
      {"a new image on top", [](EventSystemTest& t) { Element(*t.panel, "newest"); }, "newest"},
      {"an image added to an object",
       [](EventSystemTest& t) {
         GameObject& plain = t.panel->CreateChild("plain");
         plain.AddComponent<RectTransform>();
         plain.AddComponent<Image>();
       },
       "plain"},
      {"top image destroyed", [](EventSystemTest& t) { engine::Destroy(*t.above); }, "below"},
      {"top image's graphic destroyed", [](EventSystemTest& t) { engine::Destroy(*t.above->GetComponent<Image>()); },
       "below"},
      {"later root canvas with an image", [](EventSystemTest& t) { Element(*t.second, "onSecond"); }, "onSecond"},
      {"earlier canvas sorted higher",
       [](EventSystemTest& t) {
         Element(*t.second, "onSecond");
         t.first->GetComponent<Canvas>()->sortingOrder = 5;
       },
       "above"},
      {"bottom image under a nested canvas sorted higher",
       [](EventSystemTest& t) { t.below->AddComponent<Canvas>().sortingOrder = 1; }, "below"},
      {"bottom image moved under a higher canvas",
       [](EventSystemTest& t) {
         t.second->GetComponent<Canvas>()->sortingOrder = 2;
         t.below->transform().SetParent(&t.second->transform(), false);
       },
       "below"},
      {"group above lets rays through",
       [](EventSystemTest& t) { t.panel->AddComponent<CanvasGroup>().blocksRaycasts = false; }, "none"},
      {"inner group ignores the outer one",
       [](EventSystemTest& t) {
         t.panel->AddComponent<CanvasGroup>().blocksRaycasts = false;
         t.above->AddComponent<CanvasGroup>().ignoreParentGroups = true;
       },
       "above"},
      {"letting group switched off",
       [](EventSystemTest& t) {
         auto& group = t.panel->AddComponent<CanvasGroup>();
         group.blocksRaycasts = false;
         group.SetEnabled(false);
       },
       "above"},
      {"root canvas put in the world",
       [](EventSystemTest& t) { t.first->GetComponent<Canvas>()->renderMode = engine::RenderMode::WorldSpace; },
       "none"},
      {"a later tree lets rays through, then the earlier one gains a top image",
       [](EventSystemTest& t) {
         Element(*t.second, "onSecond");
         t.second->AddComponent<CanvasGroup>().blocksRaycasts = false;
         engine::Engine::Current().Step();
         EXPECT_EQ(Hit(), "above") << "the later tree's group lets the ray through";
         Element(*t.panel, "newest");
       },
       "newest"},
      {"root kept across loads, an earlier root added",
       [](EventSystemTest& t) {
         engine::DontDestroyOnLoad(*t.first);
         Element(t.CanvasRoot("late", 0), "onLate");
       },
       "above"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    eng.reset();
    eng = std::make_unique<engine::Engine>();
    SetUp();
    ASSERT_EQ(Hit(), "above");
    c.change(*this);
    Frame();
    EXPECT_EQ(Hit(), c.hit);
    EXPECT_EQ(Hit({10, 10}), "none") << "away from every image";
  }
}

}  // namespace
