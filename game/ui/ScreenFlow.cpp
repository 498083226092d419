#include "game/ui/ScreenFlow.h"

#include "engine/app/Application.h"
#include "engine/di/Container.h"
#include "game/core/Extensions.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/core/Saver.h"
#include "game/core/WindowsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/LoadScreen.h"

namespace game {

SF_RECORD_FIELDS(Fill, SF_FIELD(fillAmount, engine::Range(0.0f, 100.0f)))

// ------------------------------------------------------------- attack

void AttackButton::Awake() {
  attackButton = GetComponent<engine::Button>();
  if (attackButton) attackButton->onClick.Subscribe(*this, [this] { StartAttack(); });
}

void AttackButton::Inject(engine::Container& c) {
  windowsManager = c.Resolve<WindowsManager>();
  stateManager = c.Resolve<GameStateManager>();
}

void AttackButton::StartAttack() {
  if (stateManager) stateManager->ChangeState(GameState::Battle);
  if (windowsManager) windowsManager->SwapWindow(WindowType::Game);
}

// --------------------------------------------------------- next level

void NextLevelButton::Inject(engine::Container& c) {
  levelManager = c.Resolve<LevelManager>();
  windowsManager = c.Resolve<WindowsManager>();
  stateManager = c.Resolve<GameStateManager>();
  loadScreen = c.Resolve<LoadScreen>();
}

void NextLevelButton::Awake() {
  button = GetComponent<engine::Button>();
  if (button) button->onClick.Subscribe(*this, [this] { NextLevel(); });
}

void NextLevelButton::NextLevel() {
  if (!levelManager) return;
  // One press leaves the level: a second tap before the reload must not raise it again.
  if (button) button->interactable = false;
  if (levelManager->IsMiniBossLevel() && canShowBonusPanel) {
    levelManager->IncreaseLevel();
    if (windowsManager) windowsManager->SwapWindow(WindowType::BonusLevelPanel);
    return;
  }
  if (stateManager) stateManager->PreviousRewardUpdate();
  if (canIncreaseLevel) levelManager->IncreaseLevel();
  if (loadScreen) loadScreen->FadeIn(1, true, true);
}

// ------------------------------------------------------------ restart

void RestartGame::Inject(engine::Container& c) { levelManager = c.Resolve<LevelManager>(); }

void RestartGame::Awake() {
  button = GetComponent<engine::Button>();
  if (button) button->onClick.Subscribe(*this, [this] { Restart(); });
}

void RestartGame::Restart() {
  LevelManager* levels = levelManager.get();
  if (!levels) return;
  // One press restarts: a second tap before the reload must not ask again.
  if (button) button->interactable = false;
  if (isBonusLevel)
    levels->TryRestartForce();
  else
    levels->TryRestart();
}

// ----------------------------------------------------------- complete

void CompleteDisplay::Inject(engine::Container& c) { stateManager = c.Resolve<GameStateManager>(); }

void CompleteDisplay::Start() {
  fill = Saver::LoadRecord<Fill>(saveKey).value_or(Fill{});
  if (fillImage) fillImage->SetFillAmount(fill.fillAmount / 100);
  if (nextButton) Extensions::SetCanvasGroup(*nextButton, 0, false);
  if (stateManager)
    stateManager->Victory.Subscribe(*this, [this] { StartRoutine(ShowNextButtonLater()); });
}

engine::Routine CompleteDisplay::ShowNextButtonLater() {
  if (nextButton) Extensions::SetCanvasGroup(*nextButton, 0, false);
  // Real time keeps the wait at the same length even if the game clock is slowed or stopped after
  // the victory.
  co_await engine::WaitForSecondsRealtime{NEXT_BUTTON_DELAY};
  if (nextButton) Extensions::SetCanvasGroup(*nextButton, 1, true);
}

// ------------------------------------------------------------ rate us

void RateUsPanel::Awake() {
  if (exitButton) exitButton->onClick.Subscribe(*this, [this] { Exit(); });
  if (notVeryButton) notVeryButton->onClick.Subscribe(*this, [this] { DontRate(); });
  if (excellentButton) excellentButton->onClick.Subscribe(*this, [this] { RateUs(); });
}

void RateUsPanel::Inject(engine::Container& c) {
  stateHandler = c.Resolve<GameStateManager>();
  Game_UI = c.Resolve<WindowsManager>();
  analytics_ = c.Resolve<AnalyticsManager>();
}

// Any state other than Victory, and also a missing state manager, leads to the fail window.
WindowType RateUsPanel::windowType() const {
  return stateHandler && stateHandler->CurrentState() == GameState::Victory ? WindowType::Complete : WindowType::Fail;
}

void RateUsPanel::Answer(int result, bool openStore) {
  if (stateHandler) stateHandler->RateUsSave();
  if (openStore) engine::Application::OpenURL(GAME_URL);
  if (Game_UI) Game_UI->SwapWindow(windowType());
  analytics_->SendRateUs(result);
}

// --------------------------------------------------------------- tabs

void TabManager::ChangeTab(int newTabPage) {
  // Hiding every page and dimming every button first means the previous selection need not be
  // remembered. An index outside the tabs then leaves no page shown.
  for (auto& page : tabs)
    if (page) Extensions::SetCanvasGroup(*page, 0, false);
  for (auto& b : tabButtons)
    if (b) b->ChangeTabButtonColor(hideTabColor);
  if (newTabPage < 0 || newTabPage >= static_cast<int>(tabs.size())) return;
  if (tabs[newTabPage]) Extensions::SetCanvasGroup(*tabs[newTabPage], 1, true);
  // Pages and buttons are matched by index, and the lists may differ in length: with three pages
  // and two buttons, page 2 is shown but no button is highlighted.
  if (newTabPage < static_cast<int>(tabButtons.size()) && tabButtons[newTabPage])
    tabButtons[newTabPage]->ChangeTabButtonColor(selectedTabColor);
}

void UITabButton::Awake() {
  tabManager = GetComponentInParent<TabManager>();
  button = GetComponent<engine::Button>();
  image = GetComponent<engine::Image>();
  if (button) button->onClick.Subscribe(*this, [this] { ChangeTab(); });
}

void UITabButton::ChangeTab() {
  if (tabManager) tabManager->ChangeTab(tabPage);
}

void UITabButton::ChangeTabButtonColor(engine::Color color) {
  if (image) image->color = color;
}

}  // namespace game
