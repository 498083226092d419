#include "game/core/WindowsManager.h"

#include "engine/di/Container.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameStateManager.h"

namespace game {

namespace {
// Input switches at once while alpha takes FADE_SECONDS, so a window that is fading out no longer
// accepts clicks.
void Fade(engine::CanvasGroup& group, float alpha, bool on) {
  group.interactable = on;
  group.blocksRaycasts = on;
  // The latest fade of a window decides where it ends.
  engine::Tweens::KillTweensOf(group);
  // Must follow the kill, which would otherwise end this tween too.
  engine::Tweens::Fade(group, alpha, WindowsManager::FADE_SECONDS);
}
}  // namespace

engine::CanvasGroup* WindowsManager::Window(WindowType type) const {
  // A negative value turns into a huge index and fails the bounds test like any other value past
  // the list.
  auto index = static_cast<std::size_t>(type);
  if (index >= windows.size() || !windows[index]) {
    engine::Debug::LogError(engine::Format("No window for {0}", type));
    return nullptr;
  }
  return windows[index].get();
}

// The current window is included; ShowCurrent then replaces its fade-out with a fade-in.
void WindowsManager::HideAll() {
  for (auto& w : windows)
    if (w) Fade(*w, 0, false);
}

void WindowsManager::ShowCurrent(bool confetti) {
  if (auto* w = Window(currentWindow)) Fade(*w, 1, true);
  if (confetti && (currentWindow == WindowType::BonusLevelVictory || currentWindow == WindowType::Complete) &&
      confettiFX)
    confettiFX->Play();
}

void WindowsManager::SwapWindow(WindowType window) {
  // Set before the wait, and ShowCurrent reads it only when the wait ends. If A is requested with
  // 1000 ms and B right after with 500 ms, B shows at 500, the call at 1000 shows B again, and A
  // never appears.
  currentWindow = window;
  HideAll();
  ShowCurrent(true);
}

void WindowsManager::SwapWindow(WindowType window, int delay) {
  currentWindow = window;
  HideAll();
  // Owner-bound: a scene reload during the wait cancels it.
  DelayCall(delay, [this] { ShowCurrent(false); });
}

void WindowsManager::SwapWindowToCardUpgrade(WindowType window, UnitType unitType, int level, bool,
                                             SquadStats& squadStats) {
  SwapWindow(window);
  CardUpgradeShown(unitType, level, squadStats);
}

void WindowsManager::SwapWindowToCardFirstSpawn(WindowType window, UnitType unitType, const UnitData& unitData) {
  SwapWindow(window);
  CardFirstSpawnShown(unitType, unitData);
}

void WindowsManager::Inject(engine::Container& c) {
  stateManager = c.Resolve<GameStateManager>();
}

void WindowsManager::Start() {
  SwapWindow(WindowType::PrepareToBattle);
  if (openUpgradeMenu) openUpgradeMenu->onClick.Subscribe(*this, [this] { OpenUpgradeMenu(); });
  if (closeUpgradeMenu) closeUpgradeMenu->onClick.Subscribe(*this, [this] { CloseUpgradeMenu(); });
}

void WindowsManager::OpenUpgradeMenu() {
  SwapWindow(WindowType::Upgrade);
  UpgradeMenuOpened();
  if (stateManager) stateManager->ChangeState(GameState::UpgradeMenu);
}

void WindowsManager::CloseUpgradeMenu() {
  SwapWindow(WindowType::PrepareToBattle);
  UpgradeMenuClosed();
  if (stateManager) stateManager->ChangeState(GameState::PrepareToBattle);
}

}  // namespace game
