#include "app/TutorialFollower.h"

#include "app/SceneSearch.h"

#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/SlotManager.h"
#include "game/progression/MergeHand.h"

namespace app {

namespace {

// The pressable button a tap at `at` would reach, if any.
engine::Button* PressableAt(engine::Vector2 at) {
  // The ray may hit a label or picture inside a button, so the search climbs to the parents. The
  // nearest button decides: if it cannot be pressed, the result is null even if a button further
  // up could be.
  for (engine::GameObject* g = engine::EventSystem::RaycastUI(at); g; g = g->parent())
    if (auto* b = g->GetComponent<engine::Button>()) return b->IsInteractable() ? b : nullptr;
  return nullptr;
}

engine::Vector2 Centre(const engine::GameObject& g) {
  auto* rect = g.GetComponent<engine::RectTransform>();
  return rect ? rect->ScreenRect().center() : engine::Vector2{0, 0};
}

// Looks at direct children only, not deeper.
engine::GameObject* Child(const engine::GameObject& g, const std::string& name) {
  for (auto& c : g.children())
    if (c->name() == name) return c.get();
  return nullptr;
}

engine::Vector2 OnScreen(const engine::Transform& t) {
  engine::Camera* cam = engine::Camera::main();
  // Without a main camera the point falls back to the screen's origin.
  if (!cam) return {0, 0};
  engine::Vector3 p = cam->WorldToScreenPoint(t.position());
  return {p.x, p.y};
}

// Two different squads of the same type and level, neither the player's and both below their top
// level. With maxLevel 3, two squads at level 2 match but two at level 3 do not.
bool SameSquad(const game::UnitGroup* a, const game::UnitGroup* b) {
  return a && b && a != b && !a->IsPlayer() && !b->IsPlayer() && a->unitType == b->unitType &&
         a->currentLevel == b->currentLevel && a->currentLevel < a->maxLevel;
}

}  // namespace

void TutorialFollower::Say(const std::string& line) {
  // The same step may be asked for on many frames, so a line equal to the previous one is dropped.
  // Since last_ outlives TakeLines, collecting the lines does not make the step appear again.
  if (line == last_) return;
  last_ = line;
  lines_.push_back(line);
}

namespace {
template <class T>
void Append(std::vector<T>& to, const std::vector<T>& from) {
  to.insert(to.end(), from.begin(), from.end());
}
}  // namespace

void TutorialFollower::Gather(const engine::GameObject& g, Found& seen) {
  const bool hint = g.name().rfind("Hint", 0) == 0;
  for (const auto& c : g.components()) {
    if (hint)
      if (auto* group = engine::detail::ComponentCast<engine::CanvasGroup>(c.get())) seen.hints.emplace_back(group);
    if (auto* b = engine::detail::ComponentCast<engine::Button>(c.get())) {
      if (b->name() == "AttackButton") seen.attackButtons.emplace_back(b);
      if (b->name() == "BuyUnitButton") seen.buyUnitButtons.emplace_back(b);
    }
    if (auto* hand = engine::detail::ComponentCast<game::MergeHand>(c.get())) seen.hands.emplace_back(hand);
  }
  for (const auto& child : g.children()) Gather(*child, seen);
}

namespace {
// A handle's object is in view of a scene search (active in the hierarchy).
template <class T>
T* Shown(const engine::Ref<T>& r) {
  T* t = r.get();
  return t && t->gameObject().activeInHierarchy() ? t : nullptr;
}
}  // namespace

void TutorialFollower::Refresh() {
  if (!trees_.Update(engine::Engine::Current(), Gather)) return;
  seen_ = {};
  trees_.ForEach([this](const Found& part) {
    Append(seen_.hints, part.hints);
    Append(seen_.attackButtons, part.attackButtons);
    Append(seen_.buyUnitButtons, part.buyUnitButtons);
    Append(seen_.hands, part.hands);
  });
}

// The tutorial locks the attack button until its last step: a person sees it greyed out.
bool TutorialFollower::TutorialRunning() {
  Refresh();
  for (const auto& r : seen_.attackButtons)
    if (engine::Button* b = Shown(r); b && !b->interactable) return true;
  return false;
}

std::optional<TutorialFollower::Gesture> TutorialFollower::Next() {
  Refresh();
  // Asked before the attack button is checked, so a hint is still followed once that button is
  // unlocked.
  if (auto g = FollowHint()) return g;
  if (!TutorialRunning()) return std::nullopt;
  if (auto g = FollowHands()) return g;
  // A default gesture means wait, which differs from no value: the tutorial is still running but
  // nothing can be done yet.
  return Gesture{};
}

// A hint panel in view: press what its pointer shows.
std::optional<TutorialFollower::Gesture> TutorialFollower::FollowHint() {
  for (const auto& r : seen_.hints) {
    engine::CanvasGroup* panel = Shown(r);
    if (!panel) continue;
    const engine::GameObject& g = panel->gameObject();
    if (engine::CanvasGroup::EffectiveAlpha(g) <= 0) continue;
    engine::GameObject* pointer = Child(g, "Pointer");
    if (!pointer) continue;
    engine::Vector2 at = Centre(*pointer);
    engine::Button* button = PressableAt(at);
    if (!button) return Gesture{};  // not pressable yet: the curtain or another window is over it
    engine::GameObject* text = Child(g, "Text");
    auto* label = text ? text->GetComponent<engine::Text>() : nullptr;
    Say("tutorial: \"" + (label ? label->text : std::string()) + "\" -> press " + button->name());
    return Gesture{Gesture::Tap, at, at};
  }
  return std::nullopt;
}

// The merge step's hands: drag an equal squad onto a squad a hand points at,
// or buy one to drag when there is none.
std::optional<TutorialFollower::Gesture> TutorialFollower::FollowHands() {
  auto* board = ShownService<game::SlotManager>();
  if (!board || !board->Loaded()) return std::nullopt;
  // The hands stand over the board's cells.
  std::vector<game::Slot*> pointed;
  for (const auto& r : seen_.hands) {
    game::MergeHand* hand = Shown(r);
    if (hand && hand->Shown() && hand->GetSlot() && hand->transform().IsChildOf(board->transform()))
      pointed.push_back(hand->GetSlot());
  }
  if (pointed.empty()) return std::nullopt;

  for (game::Slot* target : pointed)
    for (const auto& other : board->BusySlots())
      if (other && SameSquad(target->Group(), other->Group())) {
        Say("tutorial: a hand points at " + target->gameObject().name() + " -> drag " + other->gameObject().name() +
            " onto it");
        return Gesture{Gesture::Drag, OnScreen(other->transform()), OnScreen(target->transform())};
      }
  if (board->EmptySlots().empty()) return std::nullopt;
  for (const auto& r : seen_.buyUnitButtons) {
    engine::Button* b = Shown(r);
    if (!b || !b->IsInteractable()) continue;
    engine::Vector2 at = Centre(b->gameObject());
    if (PressableAt(at) != b) continue;
    Say("tutorial: a hand points at " + pointed.front()->gameObject().name() +
        ", nothing to merge it with -> press BuyUnitButton");
    return Gesture{Gesture::Tap, at, at};
  }
  return std::nullopt;
}

}  // namespace app
