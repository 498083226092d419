#pragma once
// The headless player's part that follows the first-run tutorial the way a
// person would: it reads the hint on screen and presses the button its
// pointer shows, if that button can be pressed, and in the merge step drags a
// squad onto one the hands point at.  Like the rest of the player it only
// looks at the screen and never calls game code.
#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TreeParts.h"
#include "engine/math/Math.h"

namespace engine {
class Button;
class CanvasGroup;
}  // namespace engine
namespace game {
class MergeHand;
}  // namespace game

namespace app {

class TutorialFollower {
 public:
  struct Gesture {
    enum Kind { Wait, Tap, Drag } kind = Wait;  // a tap is at `from`
    engine::Vector2 from{0, 0}, to{0, 0};
  };

  /// The gesture the tutorial on screen asks for now: none once no tutorial
  /// is running, a wait while it runs and asks for nothing yet.
  std::optional<Gesture> Next();
  /// What the follower did since the last call, one line per new step.
  std::vector<std::string> TakeLines() { return std::exchange(lines_, {}); }

 private:
  std::optional<Gesture> FollowHint();
  std::optional<Gesture> FollowHands();
  bool TutorialRunning();
  void Say(const std::string& line);
  /// Looks again for the hint panels and the buttons once the scenes'
  /// hierarchy changed.
  void Refresh();
  struct Found;
  static void Gather(const engine::GameObject& g, Found& seen);

  std::vector<std::string> lines_;
  std::string last_;
  // Everything the follower looks at, switched on or off, in hierarchy order.
  struct Found {
    std::vector<engine::Ref<engine::CanvasGroup>> hints;  // the groups of objects named "Hint..."
    std::vector<engine::Ref<engine::Button>> attackButtons, buyUnitButtons;
    std::vector<engine::Ref<game::MergeHand>> hands;  // the merge step's hands
  };
  Found seen_;                      // all the trees' finds
  engine::TreeParts<Found> trees_;  // what each tree gave
};

}  // namespace app
