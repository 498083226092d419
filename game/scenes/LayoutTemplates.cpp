#include "game/scenes/LayoutTemplates.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/log/Format.h"
#include "engine/resources/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/Content.h"
#include "game/progression/TrofyRoadUi.h"
#include "game/progression/TutorialUI.h"
#include "game/ui/UiBuild.h"
#include "game/ui/LevelPanel.h"
#include "game/ui/LevelSelector.h"
#include "game/ui/SelectPanelButton.h"
#include "game/board/UnitPanel.h"
#include "game/ui/UnitSelector.h"

namespace game {

namespace {

// Zero alpha only makes the panel invisible. Both flags are cleared as well, because a stretched
// panel that still blocked raycasts would swallow touches meant for the layout under it.
engine::CanvasGroup& HiddenPanel(engine::GameObject& parent, const std::string& name) {
  auto& g = ui::CreateChild(parent, name, ui::Stretch());
  auto& group = g.AddComponent<engine::CanvasGroup>();
  group.SetAlpha(0);
  group.interactable = false;
  group.blocksRaycasts = false;
  return group;
}

// Text the player reads but cannot press: it lets every touch through.
engine::Text& Note(engine::GameObject& parent, const std::string& name, const std::string& text, float y) {
  auto& label = ui::CreateChild(parent, name, ui::Centered({900, 160}, {0, y})).AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = 40;
  label.raycastTarget = false;
  return label;
}

// One hint panel per step, each with a pointer the tutorial moves over the button of its step.
void BuildTutorial(engine::GameObject& root, const TutorialContent& t) {
  auto& holder = ui::CreateChild(root, "TutorialUI", ui::Stretch());
  auto& tutorial = holder.AddComponent<TutorialUI>();
  for (std::size_t i = 0; i < t.hints.size(); ++i) {
    // Each pass appends to both lists, so canvasGroups[i] and pointers[i] belong to hint i.
    // Skipping one of the two for some step would shift every later pair.
    auto& panel = HiddenPanel(holder, engine::Format("Hint{0}", i));
    Note(panel.gameObject(), "Text", t.hints[i], 250);
    auto& pointer = ui::CreateChild(panel.gameObject(), "Pointer", ui::Centered({90, 90}));
    pointer.AddComponent<engine::Image>().raycastTarget = false;
    tutorial.canvasGroups.emplace_back(&panel);
    tutorial.pointers.emplace_back(pointer.GetComponent<engine::RectTransform>());
  }
  // The bound is ACTION_BUTTONS, not the number of hints, so the paths are filled even when there
  // are fewer hint panels.
  for (std::size_t i = 0; i < TutorialContent::ACTION_BUTTONS; ++i) tutorial.actionButtonPaths[i] = t.actionButtons[i];
  tutorial.upMenuButtonPath = t.lockable.upMenuButton;
  tutorial.healthUpButtonPath = t.lockable.healthUpButton;
  tutorial.closeUpMenuButtonPath = t.lockable.closeUpMenuButton;
  tutorial.buyCellButtonPath = t.lockable.buyCellButton;
  tutorial.attackButtonPath = t.lockable.attackButton;
}

// A full-screen panel that blocks what lies behind it while shown, with an exit.
engine::CanvasGroup& SelectorPanel(engine::GameObject& root, const std::string& name, engine::Ref<engine::Button>& exit) {
  // The exit button comes back through `exit`, which callers bind to their selector's own field,
  // while the return value supplies its canvasGroup. One call therefore wires both.
  auto& group = HiddenPanel(root, name);
  group.gameObject().AddComponent<engine::Image>().color = {0, 0, 0, 0.85f};
  exit = &ui::CreateButton(group.gameObject(), name + "Exit", ui::Centered({140, 140}, {440, 860}), "X");
  return group;
}

void BuildLevelSelector(engine::GameObject& root, const DeveloperContent& d) {
  auto& selector = root.CreateChild("LevelSelector").AddComponent<LevelSelector>();
  selector.canvasGroup = &SelectorPanel(root, "LevelSelectorPanel", selector.exitButton);
  for (std::size_t i = 0; i < d.levelButtons.size(); ++i) {
    // Five columns, filled row by row. Index 7 is column 2, row 1, so it lands at x = -360 + 360 =
    // 0 and y = 600 - 150 = 450. The division must stay in integers before the cast, or rows would
    // slope.
    engine::Vector2 at{-360.0f + 180 * static_cast<float>(i % 5), 600.0f - 150 * static_cast<float>(i / 5)};
    auto& button = ui::CreateButton(selector.canvasGroup->gameObject(), engine::Format("LevelButton{0}", d.levelButtons[i]),
                                    ui::Centered({160, 120}, at), "");
    // The level to load is the listed value, not the loop index, so the list may skip or reorder
    // levels.
    button.gameObject().AddComponent<LevelPanel>().loadLevel = d.levelButtons[i];
  }
  // At the top, between the counters and the settings, clear of the windows' own buttons.
  auto& open = ui::CreateButton(root, "LevelSelectButton", ui::Centered({80, 80}, {250, 880}), "L");
  auto& select = open.gameObject().AddComponent<SelectPanelButton>();
  // The open button and the selector share this one group, so both refer to the same panel.
  select.canvasGroup = selector.canvasGroup;
  select.button = &open;
}

// Replays the trophy road's slide and grants its reward again for nothing, so
// only a run with the developer switch on gets it; beside the level selector's button.
void BuildTrofyRoadButton(engine::GameObject& root) {
  auto& slide = ui::CreateButton(root, "OpenTrofyRoadButton", ui::Centered({80, 80}, {160, 880}), "T");
  slide.gameObject().AddComponent<OpenTrofyRoadButton>();
}

void BuildUnitSelector(engine::GameObject& root, const DeveloperContent& d) {
  auto& selector = root.CreateChild("UnitSelector").AddComponent<UnitSelector>();
  selector.canvasGroup = &SelectorPanel(root, "UnitSelectorPanel", selector.exitButton);
  for (std::size_t i = 0; i < d.unitButtons.size(); ++i) {
    // Three columns here: index 4 is column 1, row 1, giving x = 0 and y = 460.
    engine::Vector2 at{-330.0f + 330 * static_cast<float>(i % 3), 600.0f - 140 * static_cast<float>(i / 3)};
    const std::string name(engine::EnumName(d.unitButtons[i]));
    auto& button = ui::CreateButton(selector.canvasGroup->gameObject(), "UnitButton" + name,
                                    ui::Centered({300, 110}, at), "");
    auto& panel = button.gameObject().AddComponent<UnitPanel>();
    panel.unitType = d.unitButtons[i];
    panel.button = &button;
    // The button is created with an empty caption, and the panel keeps a pointer to that caption's
    // Text.
    panel.text = button.GetComponentInChildren<engine::Text>();
  }
}

void RegisterLayout(const LayoutInfo& layout, bool tutorial, const GameContent& content) {
  engine::Templates::Register(layout.templateName, [layout, tutorial, t = content.tutorial, d = content.developer] {
    auto root = ui::CreateDetached(layout.templateName, ui::Stretch());
    for (std::size_t i = 0; i < layout.notes.size(); ++i)
      Note(*root, engine::Format("Note{0}", i), layout.notes[i], 300 - 170 * static_cast<float>(i));
    if (tutorial) BuildTutorial(*root, t);
    if (layout.levelSelector) {
      BuildLevelSelector(*root, d);
      if (d.cheatIsOn) BuildTrofyRoadButton(*root);
    }
    if (layout.unitSelector) BuildUnitSelector(*root, d);
    return root;
  });
}

}  // namespace

void RegisterLayoutTemplates(const GameContent& content) {
  // Only this layout gets the hint panels; the selectors depend on each layout's own flags
  // instead.
  RegisterLayout(content.tutorial.tutorialLayout, true, content);
  RegisterLayout(content.tutorial.bonusLevelLayout, false, content);
  RegisterLayout(content.tutorial.standardLayout, false, content);
}

}  // namespace game
