// The headless player's tutorial follower in the merge step of the game
// scene: it drags onto the squad a hand of the board points at, and follows
// the hands of the scene it looks at.
#include <gtest/gtest.h>

#include "app/TutorialFollower.h"
#include "engine/storage/KeyValueStore.h"
#include "game/board/SlotManager.h"
#include "game/progression/MergeHand.h"
#include "game/progression/TutorialManager.h"
#include "support/ServicesFixture.h"

namespace {

using app::TutorialFollower;

class TutorialFollowerTest : public testing_support::ServicesTest {
 protected:
  // At the merge step with two level-1 riflemen in cells 0 and 1; the hands
  // show a second after the scene starts.
  TutorialFollowerTest() {
    engine::Prefs::SetInt(game::TutorialManager::SAVE_KEY, 1);
    SaveTwoRiflemen();
  }
  void StartScene() {
    LoadGameScene();
    Advance(1.2);
  }
  std::string CellName(int i) { return game::SlotManager::Instance()->unitSlots.at(i)->gameObject().name(); }
  std::vector<game::MergeHand*> Hands() { return eng->FindObjectsOfType<game::MergeHand>(); }

  TutorialFollower follower;
};

TEST_F(TutorialFollowerTest, DragsOntoTheSquadAHandOfTheBoardPointsAt) {
  MakeServices();
  StartScene();
  auto gesture = follower.Next();
  ASSERT_TRUE(gesture);
  EXPECT_EQ(gesture->kind, TutorialFollower::Gesture::Drag);
  EXPECT_EQ(follower.TakeLines(), std::vector<std::string>{"tutorial: a hand points at " + CellName(0) + " -> drag " +
                                                            CellName(1) + " onto it"});

  // Hands taken off the board point at nothing there: the follower waits.
  for (game::MergeHand* hand : Hands()) hand->transform().SetParent(nullptr, true);
  gesture = follower.Next();
  ASSERT_TRUE(gesture);
  EXPECT_EQ(gesture->kind, TutorialFollower::Gesture::Wait);
}

TEST_F(TutorialFollowerTest, FollowsTheHandsOfAReloadedScene) {
  MakeServices();
  StartScene();
  ASSERT_TRUE(follower.Next());
  ASSERT_EQ(follower.TakeLines().size(), 1u);

  StartScene();  // the scene again, with new hands
  ASSERT_FALSE(Hands().empty());
  auto gesture = follower.Next();
  ASSERT_TRUE(gesture);
  EXPECT_EQ(gesture->kind, TutorialFollower::Gesture::Drag);
}

}  // namespace
