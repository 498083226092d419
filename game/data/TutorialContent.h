#pragma once
// The first-run tutorial, the scene's three UI layouts and the developer
// panels as content (tutorial.json, developer.json), read and checked at start.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "game/data/GameEnums.h"

namespace game {

/// The five buttons the tutorial locks until their step, by scene path.
struct LockableButtons {
  std::string upMenuButton;
  std::string healthUpButton;
  std::string closeUpMenuButton;
  std::string buyCellButton;
  std::string attackButton;
};

/// The pointing hand over a board cell.
struct HandInfo {
  std::string mesh;
  std::string material;
  float height = 1.4f;  // above the cell
};

/// One of the scene's UI layouts.
struct LayoutInfo {
  std::string templateName;
  std::vector<std::string> notes;  // text panels the layout always shows
  bool levelSelector = false;      // the developer level selector and its opening button
  bool unitSelector = false;       // the developer unit selector
};

struct TutorialContent {
  static constexpr std::size_t ACTION_BUTTONS = 5;
  static constexpr std::size_t HINT_PANELS = 6;

  TutorialStep startStep = TutorialStep::BuyUnit;  // when nothing is stored
  bool isTest = false;
  std::vector<std::string> hints;  // hint panels by step
  /// Scene paths ("Parent/Name", the last names of the path) of the buttons
  /// whose press ends a step: buy, open the upgrade window, upgrade the
  /// health, close it, attack.
  std::array<std::string, ACTION_BUTTONS> actionButtons;
  LockableButtons lockable;
  HandInfo hand;
  LayoutInfo tutorialLayout, bonusLevelLayout, standardLayout;

  /// Reads tutorial.json; throws ContentError naming the file and the entry.
  static TutorialContent Load(const std::filesystem::path& folder);
};

struct DeveloperContent {
  bool cheatIsOn = false;          // the developer switch: off unless content or the command line sets it
  std::vector<int> levelButtons;   // one level-selector button each, level 1 or later
  std::vector<UnitType> unitButtons;  // one unit-selector button each, a buyable type

  /// Reads developer.json; throws ContentError naming the file and the entry.
  static DeveloperContent Load(const std::filesystem::path& folder);
};

}  // namespace game
