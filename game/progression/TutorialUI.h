#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Singleton.h"
#include "game/data/GameEnums.h"

namespace game {

/// The tutorial layout's panel: one hint panel per step, each with a pointer
/// that sits over the button its step waits for, the five action buttons
/// and the five buttons kept locked until their step.  The buttons are the
/// scene's own, found by their scene paths when the layout is created.
class TutorialUI : public Singleton<TutorialUI> {
 public:
  static constexpr std::size_t ACTION_COUNT = 5;

  // Editor values.
  std::vector<engine::Ref<engine::CanvasGroup>> canvasGroups;  // hint panels by step
  std::vector<engine::Ref<engine::RectTransform>> pointers;    // one per hint panel, may be empty
  /// Scene paths ("Parent/Name") of the buttons: buy, open the upgrade
  /// window, upgrade the health, close it, attack.
  std::array<std::string, ACTION_COUNT> actionButtonPaths;
  std::string upMenuButtonPath, healthUpButtonPath, closeUpMenuButtonPath, buyCellButtonPath, attackButtonPath;

  const std::array<engine::Ref<engine::Button>, ACTION_COUNT>& ActionButtons() const { return actionButtons; }
  engine::Button* ActionButton(std::size_t i) const { return i < ACTION_COUNT ? actionButtons[i].get() : nullptr; }

  /// Hides every hint panel, then shows the one of `newStep`.
  void ChangeUI(TutorialStep newStep);
  /// Hides every hint panel.
  void CloseUI();
  /// Makes the five lockable buttons interactable or not.
  void SetAllButtons(bool flag);
  void EnableUpMenuButton();
  void EnableCloseButton();

  /// The action button a step waits for (none for Merge and End).
  static int ActionOf(TutorialStep step);
  /// The button at a scene path: the last names of the path, parent before child.
  static engine::Button* FindSceneButton(const std::string& path);

 protected:
  void Awake() override;

 private:
  void PlacePointer(std::size_t panel, engine::Button* over);

  std::array<engine::Ref<engine::Button>, ACTION_COUNT> actionButtons;
  engine::Ref<engine::Button> upMenuButton, healthUpButton, closeUpMenuButton, buyCellButton, attackButton;
};

}  // namespace game
