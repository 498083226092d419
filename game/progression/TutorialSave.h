#pragma once

namespace game {

/// The tutorial's step record: the default step when nothing is stored, then
/// the highest step stored in this scene.
struct TutorialSave {
  int currentStep = 0;
};

}  // namespace game
