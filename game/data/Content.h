#pragma once
// The game's content, read from its folder once at start and checked there:
// anything missing or out of range is a start-up error naming the file.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/data/EconomicSO.h"
#include "game/data/ProgressionContent.h"
#include "game/data/SoundSO.h"
#include "game/data/TutorialContent.h"
#include "game/data/UnitContent.h"
#include "game/data/GameEnums.h"
#include "game/data/LevelValues.h"
#include "game/data/QuillfenCustomSettings.h"

namespace game {

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Pages opened in the browser (content: links.json; http or https only).
struct Links {
  std::string privacyPolicy;
  std::string termsOfService;
  std::string settingsPrivacy;
  std::string store;
};

/// One cell of the merge board and what it holds at first.
struct CellInfo {
  float x = 0, z = 0;
  SlotState state = SlotState::Empty;
  UnitType unitType = UnitType::Null;
  int unitLevel = 0;
};

/// The merge board (content: board.json).
struct BoardContent {
  std::string saveKey = "SlotManager";
  int maxRepeatCount = 2;
  float cellSize = 1.6f;
  std::vector<CellInfo> cells;
  float deleteX = 0, deleteZ = 0;
  /// The pooled puff a bought squad appears in, also played on every squad the
  /// upgrade window hides or shows.
  struct SpawnFx {
    std::string pool = "Spawn Puff";
    float duration = 0.5f;
    int prewarm = 4;
  } spawnFx;
  float cameraX = 0, cameraY = 15, cameraZ = -17, cameraPitch = 48, fieldOfView = 50;
};

struct ClipInfo {
  std::string name;
  float length = 0;
};

struct BattleContent;
struct VehicleContent;
struct BossContent;

struct GameContent {
  Links links;
  BoardContent board;
  std::vector<ClipInfo> clips;
  std::vector<SoundSO> sounds;
  UnitContent units;
  /// Weapons, projectiles and level layouts (read after the rest, from which it draws).
  std::shared_ptr<const BattleContent> battle;
  /// The player's vehicle (read last).
  std::shared_ptr<const VehicleContent> vehicle;
  /// The level bosses (read after the battle content); null in content built by hand.
  std::shared_ptr<const BossContent> bosses;
  EconomicSO economy;
  std::vector<LevelTemplateInfo> levels;       // ordinary levels in play order
  std::vector<LevelTemplateInfo> bonusLevels;  // one per MapType, by its value
  ProgressionContent progression;              // skins and the trophy road
  TutorialContent tutorial;  // the first-run tutorial and the scene's UI layouts
  DeveloperContent developer;
  /// The services layer's settings object (QuillfenCustomSettings.json).
  QuillfenCustomSettings servicesSettings;
};

class Content {
 public:
  /// The content installed with the executable: share/squadforge beside its
  /// bin/ folder, or the content link of a build tree.  When neither holds the
  /// content, the installed place (so the load error names it).
  static std::filesystem::path DefaultFolder();
  /// Reads and checks every file; throws ContentError with a clear message.
  static GameContent Load(const std::filesystem::path& folder);
  /// The content loaded for this run (loaded from DefaultFolder on first use).
  static const GameContent& Get();
  static void Set(GameContent content);
  /// The sound of that name, or null.
  static const SoundSO* Sound(const GameContent& content, std::string_view soundName);

  /// The least number of ordinary level templates: the play order returns to
  /// the sixth after the last.
  static constexpr std::size_t MIN_LEVELS = 6;
};

}  // namespace game
