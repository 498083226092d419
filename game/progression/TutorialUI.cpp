#include "game/progression/TutorialUI.h"

#include <functional>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/core/Extensions.h"

namespace game {

namespace {

// Drops empty parts: "/A//B/" gives A and B, and an empty path gives none.
std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (from <= path.size()) {
    std::size_t to = path.find('/', from);
    if (to == std::string::npos) to = path.size();
    if (to > from) parts.push_back(path.substr(from, to - from));
    // After the last part this is size() + 1, which ends the loop.
    from = to + 1;
  }
  return parts;
}

// Whether g's name and its ancestors' names end with `parts`.
bool EndsWithPath(const engine::GameObject& g, const std::vector<std::string>& parts) {
  // Climbs one parent per part, last part first. Ancestors above the first part are not checked,
  // so "A/B" matches a B directly under A at whatever depth A sits.
  const engine::GameObject* at = &g;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (!at || at->name() != *it) return false;
    at = at->parent();
  }
  return true;
}

}  // namespace

engine::Button* TutorialUI::FindSceneButton(const std::string& path) {
  const std::vector<std::string> parts = Split(path);
  if (parts.empty()) return nullptr;
  // Searches depth first and returns the first match. A matching object without a Button does not
  // stop the search. The lambda calls itself, which is why it is held in a named std::function.
  std::function<engine::Button*(engine::GameObject&)> find = [&](engine::GameObject& g) -> engine::Button* {
    if (g.name() == parts.back() && EndsWithPath(g, parts))
      if (auto* b = g.GetComponent<engine::Button>()) return b;
    for (auto& child : g.children())
      if (auto* b = find(*child)) return b;
    return nullptr;
  };
  for (auto& root : engine::SceneManager::GetActiveScene().roots())
    if (auto* b = find(*root)) return b;
  return nullptr;
}

void TutorialUI::Awake() {
  Singleton<TutorialUI>::Awake();
  auto resolve = [](const std::string& path) -> engine::Button* {
    engine::Button* b = FindSceneButton(path);
    if (!b) engine::Debug::LogError(engine::Format("Tutorial: no button at '{0}' in the scene", path));
    return b;
  };
  for (std::size_t i = 0; i < ACTION_COUNT; ++i) actionButtons[i] = resolve(actionButtonPaths[i]);
  upMenuButton = resolve(upMenuButtonPath);
  healthUpButton = resolve(healthUpButtonPath);
  closeUpMenuButton = resolve(closeUpMenuButtonPath);
  buyCellButton = resolve(buyCellButtonPath);
  attackButton = resolve(attackButtonPath);
}

// TutorialManager passes these same indexes to ActionButton as literals, so both have to change
// together.
int TutorialUI::ActionOf(TutorialStep step) {
  switch (step) {
    case TutorialStep::BuyUnit: return 0;
    case TutorialStep::OpenUpMenu: return 1;
    case TutorialStep::ShowUpgradeButton: return 2;
    case TutorialStep::CloseUpMenu: return 3;
    case TutorialStep::ShowAttackButton: return 4;
    default: return -1;
  }
}

void TutorialUI::ChangeUI(TutorialStep newStep) {
  CloseUI();
  // A negative step would wrap to a huge index and fail the size check below.
  auto index = static_cast<std::size_t>(newStep);
  if (index >= canvasGroups.size() || !canvasGroups[index]) return;
  int action = ActionOf(newStep);
  PlacePointer(index, action >= 0 ? ActionButton(static_cast<std::size_t>(action)) : nullptr);
  canvasGroups[index]->SetAlpha(1);
}

void TutorialUI::CloseUI() {
  for (auto& group : canvasGroups)
    if (group) group->SetAlpha(0);
}

// The pointer goes over the centre of the button, in the hint panel's units.
void TutorialUI::PlacePointer(std::size_t panel, engine::Button* over) {
  if (panel >= pointers.size() || !pointers[panel] || !over) return;
  auto* target = over->GetComponent<engine::RectTransform>();
  auto* area = pointers[panel]->parentRectTransform();
  if (!target || !area) return;
  engine::Rect r = target->ScreenRect();
  engine::Vector2 local;
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
          *area, r.center(), nullptr, local))
    return;
  // The panel's pivot is its centre, where the pointer's anchors sit.
  pointers[panel]->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // The local point is measured from the pivot but the pointer from the centre. With width 1000
  // and pivot x 0.25, a local x of 100 becomes 100 - 0.25 * 1000 = -150.
  pointers[panel]->SetAnchoredPosition(local + (area->pivot() - engine::Vector2{0.5f, 0.5f}) * area->rect().size());
}

void TutorialUI::SetAllButtons(bool flag) {
  // An action button is locked here only if one of these five fields refers to the same button.
  for (auto* b : {&upMenuButton, &healthUpButton, &closeUpMenuButton, &buyCellButton, &attackButton})
    if (*b) (*b)->interactable = flag;
}

void TutorialUI::EnableUpMenuButton() {
  if (upMenuButton) upMenuButton->interactable = true;
}

void TutorialUI::EnableCloseButton() {
  if (closeUpMenuButton) closeUpMenuButton->interactable = true;
}

}  // namespace game
