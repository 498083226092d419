#pragma once
#include <vector>

#include "engine/event/Event.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Singleton.h"
#include "game/data/GameEnums.h"

namespace game {

class GameStateManager;
class UnitGroup;
struct UnitData;

/// Shows exactly one of the game's full-screen windows at a time, with a
/// short fade, at once or after a delay; runs the upgrade menu's buttons.
/// The camera, the skin shop and the unit card follow it through its events.
class WindowsManager : public Singleton<WindowsManager> {
 public:
  static constexpr float FADE_SECONDS = 0.25f;

  // Set by the template that builds the object.
  std::vector<engine::Ref<engine::CanvasGroup>> windows;  // one per WindowType, by its value
  engine::Ref<engine::Button> openUpgradeMenu;
  engine::Ref<engine::Button> closeUpgradeMenu;
  engine::Ref<engine::ParticleSystem> confettiFX;

  /// The upgrade menu's window is shown, before the game state changes.
  engine::Event<> UpgradeMenuOpened;
  /// The preparation window is back from the upgrade menu, before the game state changes.
  engine::Event<> UpgradeMenuClosed;
  /// A squad's report of its fighters' health and damage.
  using SquadStats = engine::Event<int, int, UnitGroup&>;
  /// The unit card's window is shown for a merged squad: type, level, the
  /// squad's stats report, which the card follows.
  engine::Event<UnitType, int, SquadStats&> CardUpgradeShown;
  /// The unit card's window is shown for a type bought for the first time.
  engine::Event<UnitType, const UnitData&> CardFirstSpawnShown;

  WindowType CurrentWindow() const { return currentWindow; }
  /// Shows `window` at once and hides the others.
  void SwapWindow(WindowType window);
  /// Hides every window at once and shows the then current window after
  /// `delay` milliseconds of real time.
  void SwapWindow(WindowType window, int delay);
  /// Shows `window` and lets the unit card follow the merged squad's stats.
  void SwapWindowToCardUpgrade(WindowType window, UnitType unitType, int level, bool isGoldRank,
                               SquadStats& squadStats);
  /// Shows `window` with the card of a type bought for the first time.
  void SwapWindowToCardFirstSpawn(WindowType window, UnitType unitType, const UnitData& unitData);

  void Inject(engine::Container& c) override;

 protected:
  void Start() override;

 private:
  void HideAll();
  void ShowCurrent(bool confetti);
  engine::CanvasGroup* Window(WindowType type) const;
  void OpenUpgradeMenu();
  void CloseUpgradeMenu();

  WindowType currentWindow = WindowType::PrepareToBattle;
  engine::Ref<GameStateManager> stateManager;
};

/// Plays a confetti effect on request (a target for controls and animation events).
class ConfettiParticle : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> confettiFX;
  void PlayFx() {
    if (confettiFX) confettiFX->Play();
  }
};

}  // namespace game
