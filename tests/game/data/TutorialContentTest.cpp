// The tutorial and developer-panel content: what a start-up refuses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ContentFolder.h"
#include "engine/storage/FileIO.h"
#include "game/data/Content.h"

namespace {

using data_test::Json;

class TutorialContentTest : public data_test::ContentFolderTest {
 protected:
  /// The load error of `name` changed by `edit`, or "" when it loads.
  template <class Load>
  std::string Error(const char* name, Load load, const std::function<void(Json&)>& edit) {
    Json j = Shipped(name);
    edit(j);
    Write(name, j.dump());
    return ErrorOf([&] { load(dir); });
  }
};

// Guards the values that ship: cheats and the test mode are off, and the tutorial starts at its
// buying step rather than at a step left over from trying things out.
TEST_F(TutorialContentTest, TheShippedFilesLoadWithTheSwitchOff) {
  auto t = game::TutorialContent::Load(game::Content::DefaultFolder());
  auto d = game::DeveloperContent::Load(game::Content::DefaultFolder());
  EXPECT_FALSE(d.cheatIsOn);
  EXPECT_FALSE(t.isTest);
  EXPECT_EQ(t.startStep, game::TutorialStep::BuyUnit);
  // The third action is the health press. If it pointed at the lockable health button, the player
  // could not press it while the tutorial waits for it.
  EXPECT_NE(t.actionButtons[2], t.lockable.healthUpButton);
}

// A wrong type and a wrong range share one message: the number 0 and the string "3" are both
// refused as levels. Player and Null are members of UnitType but cannot be bought, so they are
// refused in the same way as the unknown name Dragon. The switch takes a real JSON boolean, so 1
// does not count as true.
TEST_F(TutorialContentTest, DeveloperPanelValuesOutsideTheGameAreRefused) {
  // The loaded content is dropped, because these cases depend just on whether the load throws.
  auto load = [](const std::filesystem::path& p) { game::DeveloperContent::Load(p); };
  struct Case {
    std::function<void(Json&)> edit;
    const char* says;
  } cases[] = {
      {[](Json& j) { j["levelButtons"].push_back(0); }, "must be a level from 1"},
      {[](Json& j) { j["levelButtons"].push_back("3"); }, "must be a level from 1"},
      {[](Json& j) { j["unitButtons"].push_back("Player"); }, "must be a buyable unit type"},
      {[](Json& j) { j["unitButtons"].push_back("Null"); }, "must be a buyable unit type"},
      {[](Json& j) { j["unitButtons"].push_back("Dragon"); }, "must be a buyable unit type"},
      {[](Json& j) { j["cheatIsOn"] = 1; }, "'cheatIsOn' must be true or false"},
  };
  for (const auto& c : cases) {
    std::string err = Error("developer.json", load, c.edit);
    EXPECT_NE(err.find("developer.json"), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
}

// Most edits make an action wait for a button that is still locked at that step, or remove an
// entry that a step needs. The load has to refuse them, since the player would otherwise be stuck
// in the middle of the tutorial.
TEST_F(TutorialContentTest, ATutorialThatCouldNeverEndIsRefused) {
  auto load = [](const std::filesystem::path& p) { game::TutorialContent::Load(p); };
  struct Case {
    std::function<void(Json&)> edit;
    const char* says;
  } cases[] = {
      // The health press must not come from the button kept locked until the window closes.
      {[](Json& j) { j["actionButtons"][2] = j["lockableButtons"]["healthUpButton"]; },
       "actionButtons[2]"},
      {[](Json& j) { j["actionButtons"][0] = j["lockableButtons"]["buyCellButton"]; }, "actionButtons[0]"},
      {[](Json& j) { j["actionButtons"][3] = j["lockableButtons"]["attackButton"]; }, "actionButtons[3]"},
      {[](Json& j) { j["actionButtons"].erase(4); }, "must name 5 buttons"},
      {[](Json& j) { j["hints"].erase(5); }, "one per step, 6 at least"},
      {[](Json& j) { j["startStep"] = "Dance"; }, "'startStep'"},
      {[](Json& j) { j["layouts"]["standard"]["template"] = j["layouts"]["tutorial"]["template"]; },
       "is used twice"},
  };
  for (const auto& c : cases) {
    std::string err = Error("tutorial.json", load, c.edit);
    // The message must name the file as well as the fault; an edit that loads gives an empty
    // string and fails both checks.
    EXPECT_NE(err.find("tutorial.json"), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
  // Pressing the open button as the health step would be fine: it is open by then.
  EXPECT_EQ(Error("tutorial.json", load,
                  [](Json& j) { j["actionButtons"][2] = j["lockableButtons"]["upMenuButton"]; }),
            "");
}

}  // namespace
