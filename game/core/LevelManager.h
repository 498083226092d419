#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/core/Level.h"
#include "game/core/LevelGates.h"
#include "game/core/LevelSave.h"
#include "game/core/Singleton.h"

namespace game {

/// Keeps the level record, creates the current level's template, advances
/// the level and reloads the game scene for the next level or a restart.
class LevelManager : public Singleton<LevelManager> {
 public:
  // Set by the template that builds the object.
  std::string saveKey = "Level";
  engine::Ref<engine::Transform> levelParent;
  std::vector<LevelTemplateInfo> levels;       // ordinary levels in play order
  std::vector<LevelTemplateInfo> bonusLevels;  // one per MapType
  bool spawnBonusLevel = false;                // test switch: always the bonus template
  bool spawnSelectedLevel = false;             // test switch: always levels[selectedLevel - 1]
  int selectedLevel = 1;

  Level* CurrentLevel() const { return currentLevel.get(); }
  LevelSave GetLevelSave() const { return levelSave; }
  int GetLevel() const { return levelSave.level; }
  bool IsBonusLevel() const;
  bool IsMiniBossLevel() const;

  void InitLevel();
  void IncreaseLevel();
  void SetBonusLevelToNext(bool flag);
  bool IsKaijuLevel(int level) const;
  void TryRestart();
  void TryRestartForce();
  void LoadNeededLevel(int level);
  void LoadNextForced(bool canIncreaseLevel);
  void LoadLevel(bool dismissed);
  void LoadNextAfterInter(bool showAD);

  /// Wait before the curtain opens, in real time.
  static constexpr double CURTAIN_OPEN_DELAY_MS = 1500;

  /// Takes the scene's leaving gate (the after-level interstitial; without
  /// one a level is left at once) and its curtain.
  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Load();
  void Save();
  void ReloadScene();
  /// Whether template `map` (1-based) comes right after a mini-boss template.
  bool FollowsMiniBoss(int map) const;
  /// The template the play order gives `level` (1 to the last, then from the sixth on in a loop).
  int MapOfLevel(int level) const;
  /// Runs `then` after the leaving gate lets the level go (at once without
  /// a gate), unless this scene is gone by then.
  void AfterInterstitial(std::function<void(LevelManager&)> then);

  LevelSave levelSave;
  engine::Ref<Level> currentLevel;
  engine::Ref<LevelLeavingGate> leavingGate;  // may outlive this scene
  engine::Ref<LevelCurtain> curtain;
};

}  // namespace game
