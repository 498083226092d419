#pragma once
// The buttons and contents of the windows that lead a level from its start to
// the next scene load.
#include <string>
#include <vector>

#include "engine/storage/Record.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameEnums.h"
#include "game/services/ServiceRef.h"

namespace game {

class GameStateManager;
class LevelManager;
class LoadScreen;
class WindowsManager;

/// The preparation window's attack button.
class AttackButton : public engine::Component {
 public:
  void StartAttack();

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Button> attackButton;
  engine::Ref<WindowsManager> windowsManager;
  engine::Ref<GameStateManager> stateManager;
};

/// Leaves a won level for the next one (or the bonus-level offer after a mini-boss level).
class NextLevelButton : public engine::Component {
 public:
  bool canShowBonusPanel = false;
  bool canIncreaseLevel = true;

  void NextLevel();
  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;

 private:
  engine::Ref<LevelManager> levelManager;
  engine::Ref<WindowsManager> windowsManager;
  engine::Ref<GameStateManager> stateManager;
  engine::Ref<LoadScreen> loadScreen;
  engine::Ref<engine::Button> button;
};

/// The fail window's restart.
class RestartGame : public engine::Component {
 public:
  bool isBonusLevel = false;
  void Restart();

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;

 private:
  engine::Ref<LevelManager> levelManager;
  engine::Ref<engine::Button> button;
};

/// The complete window's saved progress fraction.
struct Fill {
  float fillAmount = 0;  // percent, 0..100
};
SF_DECLARE_RECORD(Fill)

/// The complete window: a progress fill and next-level controls that come up
/// 5 s of real time after the victory.
class CompleteDisplay : public engine::Component {
 public:
  static constexpr float NEXT_BUTTON_DELAY = 5;
  engine::Ref<engine::Image> fillImage;
  engine::Ref<engine::CanvasGroup> nextButton;
  engine::Ref<engine::Text> fillText;
  std::string saveKey = "FillAmount";

  float GetFill() const { return fill.fillAmount; }

  void Inject(engine::Container& c) override;

 protected:
  void Start() override;

 private:
  engine::Routine ShowNextButtonLater();
  engine::Ref<GameStateManager> stateManager;
  Fill fill;
};

/// The fail window's content; its action is RestartGame.
class FailDisplay : public engine::Component {
 public:
  engine::Ref<engine::Image> fillImage;
  engine::Ref<CompleteDisplay> completeDisplay;
  engine::Ref<engine::Text> text;
};

/// The rate-us window.
class RateUsPanel : public engine::Component {
 public:
  engine::Ref<engine::Button> exitButton, notVeryButton, excellentButton;
  std::string GAME_URL;

  void Exit() { Answer(0, false); }
  void DontRate() { Answer(1, false); }
  void RateUs() { Answer(5, true); }

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;

 private:
  void Answer(int result, bool openStore);
  WindowType windowType() const;
  engine::Ref<GameStateManager> stateHandler;
  engine::Ref<WindowsManager> Game_UI;
  AnalyticsRef analytics_;
};

class UITabButton;

/// Pages of a window, one shown at a time.
class TabManager : public engine::Component {
 public:
  std::vector<engine::Ref<engine::CanvasGroup>> tabs;
  std::vector<engine::Ref<UITabButton>> tabButtons;
  engine::Color selectedTabColor = engine::Color::WHITE;
  engine::Color hideTabColor{0.6f, 0.6f, 0.6f, 1};

  void ChangeTab(int newTabPage);
};

class UITabButton : public engine::Component {
 public:
  int tabPage = 0;
  void ChangeTab();
  void ChangeTabButtonColor(engine::Color color);

 protected:
  void Awake() override;

 private:
  engine::Ref<TabManager> tabManager;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> image;
};

}  // namespace game
