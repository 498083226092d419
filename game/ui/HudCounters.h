#pragma once
// The small displays of the game scene that follow other parts' state
// without changing it: the dollar and gem counters, the level strip, the
// stars over the board's squads and the crown over the player's slot.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/Singleton.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class GameLoading;
class GameStateManager;
class LevelManager;
class MoneyWallet;
class UnitSelector;

/// The dollar counter: the total ("{0}") or this level's earnings ("+{0}").
class MoneyDisplay : public engine::Component, public SceneService<MoneyDisplay> {
 public:
  engine::Ref<engine::Text> moneyText;
  bool moneyPerLevel = false;
  engine::Ref<engine::Button> button;

  void Inject(engine::Container& c) override;
  /// The developer unit selector comes with the level's layout, made after
  /// the counter; it hands itself over when it is injected.
  void SetUnitSelector(UnitSelector& selector);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Show(int count);
  void ShowPerLevel(int count);
  void OnClick();

  engine::Ref<MoneyWallet> moneyWallet;
  engine::Ref<GameLoading> gameLoader;
  engine::Ref<UnitSelector> unitSelector;
  engine::Connection click;
};

/// The gem counter: the total ("{0}") or this level's earnings ("+{0}").
class GemDisplay : public engine::Component {
 public:
  static constexpr int DEVELOPER_GEMS = 10000;

  engine::Ref<engine::Text> gemText;
  bool gemPerLevel = false;
  engine::Ref<engine::Button> button;

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnClick();

  engine::Ref<MoneyWallet> moneyWallet;
  engine::Ref<GameLoading> gameLoader;
  engine::Connection click;
};

/// The level strip: the block of `levelCount` levels that holds the current
/// one, the levels behind green, the current one red, the rest grey.
class LevelBar : public engine::Component {
 public:
  static constexpr engine::Color PASSED{0, 1, 0, 1};
  static constexpr engine::Color AHEAD{0.5f, 0.5f, 0.5f, 1};
  static constexpr engine::Color CURRENT{1, 0, 0, 1};

  std::vector<engine::Ref<engine::Image>> barImages;
  std::vector<engine::Ref<engine::Text>> texts;
  int levelCount = 5;

  int level = 0;
  float loopCount = 0;
  int remainder = 0;
  float startIndex = 0;

  /// Draws the strip for level `L` (at start with the level being played).
  void Draw(int L);

  void Inject(engine::Container& c) override;

 protected:
  void Start() override;

 private:
  engine::Ref<LevelManager> levelManager;
};

/// The stars over a squad on the board: one to three, gold from level 4.
class StarDisplay : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Image>> stars;
  std::string standardStar = "star_standard";
  std::string goldStar = "star_gold";
  int currentLevel = 0;

  void SetStars(int level, bool isGoldRank);
  void Inject(engine::Container& c) override;

 protected:
  void Start() override;

 private:
  void ShowFirst(int count, bool on);
  engine::Ref<GameStateManager> stateManager;
};

/// The crown over the slot of the player's own vehicle.
class PlayerStarDisplay : public engine::Component {
 public:
  engine::Ref<engine::Image> crown;

  void Inject(engine::Container& c) override;

 protected:
  void Start() override;

 private:
  engine::Ref<GameStateManager> stateManager;
};

}  // namespace game
