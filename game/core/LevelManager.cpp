#include "game/core/LevelManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "game/core/Saver.h"
#include "game/data/Content.h"

namespace game {

void LevelManager::Awake() {
  Singleton<LevelManager>::Awake();
  // InitLevel indexes the template lists with values from the record, so Load has to repair them
  // first.
  Load();
  InitLevel();
}

void LevelManager::Load() {
  levelSave = Saver::LoadRecord<LevelSave>(saveKey).value_or(LevelSave{});
  // A damaged or hand-edited record must not index past the templates.
  const int maps = static_cast<int>(levels.size());
  // The bonus flag is only ever set by the offer after a mini-boss level, with
  // the record already advanced to the level after it; anywhere else it would
  // send every start to a bonus level the record cannot leave.
  if (levelSave.isBonusLevel && !FollowsMiniBoss(levelSave.map)) {
    engine::Debug::LogWarning(engine::Format(
        "Level record '{0}': the bonus flag is set on map {1}, which follows no mini-boss level; cleared", saveKey,
        levelSave.map));
    levelSave.isBonusLevel = false;
  }
  // With 20 templates a saved map of 25 becomes 20 and 0 becomes 1; without templates the value
  // stays as it is.
  if (maps > 0 && (levelSave.map < 1 || levelSave.map > maps)) {
    int fixed = std::clamp(levelSave.map, 1, maps);
    engine::Debug::LogWarning(engine::Format("Level record '{0}': map {1} is outside 1..{2}; using {3}", saveKey,
                                             levelSave.map, maps, fixed));
    levelSave.map = fixed;
  }
  const int bonus = static_cast<int>(bonusLevels.size());
  // The map type's numeric value is the index into bonusLevels, so that list must be in the order
  // of the enum's values.
  const int bonusIndex = static_cast<int>(levelSave.bonusMapType);
  if (bonus > 0 && (bonusIndex < 0 || bonusIndex >= bonus)) {
    engine::Debug::LogWarning(engine::Format("Level record '{0}': bonus map {1} is outside 0..{2}; using {3}", saveKey,
                                             bonusIndex, bonus - 1, std::clamp(bonusIndex, 0, bonus - 1)));
    levelSave.bonusMapType = static_cast<MapType>(std::clamp(bonusIndex, 0, bonus - 1));
  }
  if (levelSave.level < 1) levelSave.level = 1;
}

void LevelManager::Save() { Saver::Save(levelSave, saveKey); }

bool LevelManager::FollowsMiniBoss(int map) const {
  // Maps count from 1, so the level before map 7 is the sixth template, levels[5]. Map 1 has no
  // predecessor, hence the lower bound.
  return map >= 2 && map - 1 <= static_cast<int>(levels.size()) &&
         levels[static_cast<std::size_t>(map - 2)].values.levelType == LevelType::MINIBOSS;
}

int LevelManager::MapOfLevel(int level) const {
  const int maps = static_cast<int>(levels.size());
  // A list shorter than MIN_LEVELS doesn't loop but stays on its last template. The inner max
  // keeps the clamp's bounds in order for an empty list.
  if (level <= maps || maps < static_cast<int>(Content::MIN_LEVELS)) return std::clamp(level, 1, std::max(maps, 1));
  // Templates 1 to 5 play once; from the sixth on the order loops.
  const int loop = maps - 5;
  // With 20 templates the loop is 15 long: level 21 is map 6, level 35 is map 20, and level 36 is
  // map 6 again.
  return 6 + (level - maps - 1) % loop;
}

void LevelManager::InitLevel() {
  const LevelTemplateInfo* chosen = nullptr;
  // The spawn switches override the record. If both are set the bonus level wins; if neither is,
  // the record's bonus flag comes before its map.
  if (spawnSelectedLevel && !spawnBonusLevel) {
    int index = std::clamp(selectedLevel, 1, static_cast<int>(levels.size())) - 1;
    chosen = &levels.at(index);
  } else if (levelSave.isBonusLevel || spawnBonusLevel) {
    chosen = &bonusLevels.at(static_cast<std::size_t>(levelSave.bonusMapType));
  } else {
    chosen = &levels.at(static_cast<std::size_t>(levelSave.map - 1));
  }
  engine::Transform* parent = levelParent.get();
  engine::GameObject* made = gameObject().scene()->container().InstantiateTemplate(
      chosen->name, parent, parent ? parent->position() : engine::Vector3(0, 0, 0));
  currentLevel = made ? made->GetComponent<Level>() : nullptr;
  if (!currentLevel) engine::Debug::LogError(engine::Format("Level template '{0}' has no Level", chosen->name));
}

bool LevelManager::IsBonusLevel() const { return currentLevel && currentLevel->levelType == LevelType::BONUS_KAIJU; }

bool LevelManager::IsMiniBossLevel() const { return currentLevel && currentLevel->levelType == LevelType::MINIBOSS; }

void LevelManager::IncreaseLevel() {
  levelSave.bonusMapType = MapType::Green;
  levelSave.level = levelSave.level < MAX_LEVEL ? levelSave.level + 1 : MAX_LEVEL;
  // Templates 1 to 5 play once; from the sixth on the order loops.
  if (levelSave.map < static_cast<int>(levels.size()))
    levelSave.map += 1;
  else
    levelSave.map = 6;
  Save();
}

void LevelManager::SetBonusLevelToNext(bool flag) {
  levelSave.isBonusLevel = flag;
  if (flag && currentLevel) levelSave.bonusMapType = currentLevel->mapType;
  Save();
}

bool LevelManager::IsKaijuLevel(int level) const {
  if (levels.empty() || level < 1) return false;
  int m = (level - 1) % static_cast<int>(levels.size()) + 1;
  return levels[m - 1].values.levelType == LevelType::KAIJU;
}

void LevelManager::Inject(engine::Container& c) {
  leavingGate = c.Resolve<LevelLeavingGate>();
  curtain = c.Resolve<LevelCurtain>();
}

void LevelManager::ReloadScene() { engine::SceneManager::LoadSceneAsync(gameObject().scene()->buildIndex()); }

void LevelManager::AfterInterstitial(std::function<void(LevelManager&)> then) {
  LevelLeavingGate* gate = leavingGate.get();
  if (!gate) {
    engine::Debug::LogError("No level leaving gate; continuing without the after-level interstitial");
    then(*this);
    return;
  }
  // The gate may outlive this scene; the continuation must not.
  engine::Ref<LevelManager> self(this);
  gate->BeforeLeavingLevel([self, then = std::move(then)] {
    if (self) then(*self);
  });
}

void LevelManager::TryRestart() { AfterInterstitial([](LevelManager& m) { m.ReloadScene(); }); }

void LevelManager::TryRestartForce() { ReloadScene(); }

void LevelManager::LoadNeededLevel(int level) {
  // With spawnSelectedLevel on, the record is neither changed nor saved; the scene just restarts
  // after the interstitial.
  if (spawnSelectedLevel) {
    TryRestart();
    return;
  }
  // Only a record the next start reads unchanged is written.
  level = std::max(level, 1);
  // The whole record is replaced, so a pending bonus level is dropped too.
  levelSave = LevelSave{MapType::Green, false, level, MapOfLevel(level)};
  Save();
  ReloadScene();
}

// Goes on without an interstitial, except with spawnSelectedLevel on, where LoadLevel takes the
// TryRestart path.
void LevelManager::LoadNextForced(bool canIncreaseLevel) {
  if (canIncreaseLevel) IncreaseLevel();
  LoadLevel(false);
}

void LevelManager::LoadLevel(bool) {
  if (spawnSelectedLevel) {
    TryRestart();
    return;
  }
  ReloadScene();
}

void LevelManager::LoadNextAfterInter(bool showAD) {
  if (!showAD) {
    LoadLevel(false);
    return;
  }
  AfterInterstitial([](LevelManager& m) { m.LoadLevel(false); });
}

void LevelManager::Start() {
  DelayCall(CURTAIN_OPEN_DELAY_MS, [this] {
    LevelCurtain* screen = curtain.get();
    if (!screen) {
      engine::Debug::LogError("No curtain is registered; it cannot open");
      return;
    }
    screen->OpenCurtain();
    screen->Closed().Subscribe(*this, [this](bool showAD) { LoadNextAfterInter(showAD); });
  });
}

}  // namespace game
