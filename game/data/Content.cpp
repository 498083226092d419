#include "game/data/Content.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/app/Executable.h"
#include "engine/core/Engine.h"
#include "engine/log/Format.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/Json.h"
#include "game/data/ContentFile.h"
#include "game/data/BattleContent.h"
#include "game/data/BossContent.h"
#include "game/data/VehicleContent.h"

namespace game {

namespace {

using Json = nlohmann::ordered_json;

// The running engine's content: a new engine loads the shipped files again.
struct LoadedContent {
  // Empty until the first Get or Set, which is how Get knows that it still has to load.
  std::optional<GameContent> content;
};
std::optional<GameContent>& Loaded() { return engine::Engine::Current().Owned<LoadedContent>().content; }

// Whole numbers in these files (prices, amounts, counts) stay below the int limit.
constexpr int MAX_WHOLE = 2000000000;

// A content file with the checks this loader adds.
struct File : ContentFile {
  explicit File(ContentFile base) : ContentFile(std::move(base)) {}
  // Hides the base class's Read so that callers receive this File, with its added checks, instead
  // of a plain ContentFile.
  static File Read(const std::filesystem::path& folder, const char* name) {
    return File(ContentFile::Read(folder, name));
  }

  std::string Link(const Json& obj, const char* key) const {
    const Json& v = Field(obj, key, "links");
    std::string text = v.is_string() ? v.get<std::string>() : "";
    if (text.rfind("https://", 0) != 0 && text.rfind("http://", 0) != 0)
      Fail(engine::Format("'{0}' must be an http or https link", key));
    return text;
  }
  // Shortcut for a list at the top level of the file. Declaring it hides the base class's List, so
  // the using line below is needed to keep the longer form callable.
  const Json& List(const char* key) const { return ContentFile::List(json, key, "file"); }
  using ContentFile::List;
};

// Serves both the ordinary and the bonus levels. The order of the file is kept and matters to the
// caller, which matches bonus levels to maps by index. Names are unique within the one list read
// here.
std::vector<LevelTemplateInfo> ReadLevels(const File& f, const char* key) {
  const Json& list = f.Field(f.json, key, "file");
  if (!list.is_array()) f.Fail(engine::Format("'{0}' must be a list", key));
  std::vector<LevelTemplateInfo> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string where = engine::Format("{0}[{1}]", key, i);
    const Json& e = list[i];
    if (!e.is_object()) f.Fail(where + " must be an object");
    const Json& name = f.Field(e, "name", where);
    if (!name.is_string() || name.get<std::string>().empty()) f.Fail(where + ": 'name' must be a text");
    LevelTemplateInfo info{name.get<std::string>(),
                           {f.Enum<MapType>(e, "mapType", where), f.Enum<LevelDifficulty>(e, "difficulty", where),
                            f.Enum<LevelType>(e, "levelType", where)}};
    for (auto& seen : out)
      if (seen.name == info.name) f.Fail(engine::Format("{0}: the name '{1}' is used twice", where, info.name));
    out.push_back(std::move(info));
  }
  return out;
}

}  // namespace

// Tries the candidates in order and takes the first that holds economy.json, which serves as the
// marker of a content folder. The error_code form of the file test does not throw when a path is
// missing. If none matches, the installed path is returned anyway, and a later Load reports the
// failure.
std::filesystem::path Content::DefaultFolder() {
  const std::filesystem::path self = engine::ExecutableFolder();
  // Installed: bin/squadforge and share/squadforge/.  A build tree keeps a
  // link named content beside its executables (tests and benchmarks sit one
  // folder further down).
  const std::filesystem::path installed = self / ".." / "share" / "squadforge";
  for (const auto& folder : {installed, self / "content", self / ".." / "content"}) {
    std::error_code error;
    if (std::filesystem::is_regular_file(folder / "economy.json", error))
      return folder.lexically_normal();
  }
  return installed.lexically_normal();
}

GameContent Content::Load(const std::filesystem::path& folder) {
  GameContent c;

  File economy = File::Read(folder, "economy.json");
  const std::string e = "economy";
  c.economy.maxGemReward = economy.Int(economy.json, "maxGemReward", e, 0, MAX_WHOLE);
  c.economy.maxDollarReward = economy.Int(economy.json, "maxDollarReward", e, 0, MAX_WHOLE);
  c.economy.maxUpgradePrise = economy.Int(economy.json, "maxUpgradePrise", e, 0, MAX_WHOLE);
  c.economy.maxUnitPrise = economy.Int(economy.json, "maxUnitPrise", e, 0, MAX_WHOLE);
  c.economy.dollarCount = economy.Int(economy.json, "dollarCount", e, 0, MAX_WHOLE);
  c.economy.gemCount = economy.Int(economy.json, "gemCount", e, 0, MAX_WHOLE);

  File levels = File::Read(folder, "levels.json");
  c.levels = ReadLevels(levels, "levels");
  if (c.levels.size() < MIN_LEVELS)
    levels.Fail(engine::Format("'levels' holds {0} templates; at least {1} are needed (the play order returns to the "
                               "sixth after the last)",
                               c.levels.size(), MIN_LEVELS));
  c.bonusLevels = ReadLevels(levels, "bonusLevels");
  for (const auto& map : engine::EnumValues<MapType>()) {
    auto index = static_cast<std::size_t>(map.value);
    if (index >= c.bonusLevels.size())
      levels.Fail(engine::Format("'bonusLevels' has no template for the map {0}: one per map is needed, in map order",
                                 map.name));
    if (c.bonusLevels[index].values.mapType != map.value)
      levels.Fail(engine::Format("bonusLevels[{0}] must be the {1} map", index, map.name));
  }
  File links = File::Read(folder, "links.json");
  c.links = {links.Link(links.json, "privacyPolicy"), links.Link(links.json, "termsOfService"),
             links.Link(links.json, "settingsPrivacy"), links.Link(links.json, "store")};

  File services = File::Read(folder, "QuillfenCustomSettings.json");
  try {
    c.servicesSettings = engine::FromJson<QuillfenCustomSettings>(services.json.dump());
  } catch (const engine::JsonError& e) {
    services.Fail(e.what());
  }

  File sounds = File::Read(folder, "sounds.json");
  const Json& clips = sounds.List("clips");
  for (std::size_t i = 0; i < clips.size(); ++i) {
    std::string where = engine::Format("clips[{0}]", i);
    c.clips.push_back({sounds.Text(clips[i], "name", where), sounds.Float(clips[i], "length", where, 0.01f, 60)});
  }
  const Json& list = sounds.List("sounds");
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string where = engine::Format("sounds[{0}]", i);
    SoundSO s;
    s.soundName = sounds.Text(list[i], "soundName", where);
    s.clip = sounds.Text(list[i], "clip", where);
    s.volume = sounds.Float(list[i], "volume", where, 0, 1);
    s.pitch = sounds.Float(list[i], "pitch", where, 0.1f, 3);
    bool known = false;
    for (auto& clip : c.clips) known = known || clip.name == s.clip;
    if (!known) sounds.Fail(engine::Format("{0}: no clip named '{1}'", where, s.clip));
    c.sounds.push_back(std::move(s));
  }
  c.units = UnitContent::Load(folder, c.sounds);

  File board = File::Read(folder, "board.json");
  BoardContent& b = c.board;
  b.saveKey = board.Text(board.json, "saveKey", "board");
  // The key names a file in the data folder; it must not lead out of it.
  if (!engine::IsPlainFileName(b.saveKey))
    board.Fail(engine::Format("board: 'saveKey' = \"{0}\" must be a plain file name (no '/', not hidden, not '..')",
                              b.saveKey));
  b.maxRepeatCount = board.Int(board.json, "maxRepeatCount", "board", 1, MAX_WHOLE);
  b.cellSize = board.Float(board.json, "cellSize", "board", 0.1f, 100);
  const Json& cells = board.List("cells");
  int players = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    std::string where = engine::Format("cells[{0}]", i);
    CellInfo cell;
    cell.x = board.Float(cells[i], "x", where, -1000, 1000);
    cell.z = board.Float(cells[i], "z", where, -1000, 1000);
    cell.state = board.Enum<SlotState>(cells[i], "state", where);
    if (cell.state == SlotState::Busy) {
      cell.unitType = board.Enum<UnitType>(cells[i], "unitType", where);
      cell.unitLevel = board.Int(cells[i], "unitLevel", where, 1, MAX_WHOLE);
      if (cell.unitLevel > 6 || cell.unitType == UnitType::Null)
        board.Fail(engine::Format("{0}: a busy cell needs a unit type and a level from 1 to 6", where));
      players += cell.unitType == UnitType::Player;
    }
    b.cells.push_back(cell);
  }
  if (b.cells.empty()) board.Fail("'cells' is empty");
  if (players != 1) board.Fail("exactly one cell must start with the player's vehicle squad (unitType Player)");
  const Json& del = board.Field(board.json, "deleteCell", "board");
  b.deleteX = board.Float(del, "x", "deleteCell", -1000, 1000);
  b.deleteZ = board.Float(del, "z", "deleteCell", -1000, 1000);
  const Json& fx = board.Field(board.json, "spawnFx", "board");
  b.spawnFx.pool = board.Text(fx, "pool", "spawnFx");
  b.spawnFx.duration = board.Float(fx, "duration", "spawnFx", 0.05f, 30);
  b.spawnFx.prewarm = board.Int(fx, "prewarm", "spawnFx", 0, 500, b.spawnFx.prewarm);
  const Json& cam = board.Field(board.json, "camera", "board");
  b.cameraX = board.Float(cam, "x", "camera", -1000, 1000);
  b.cameraY = board.Float(cam, "y", "camera", -1000, 1000);
  b.cameraZ = board.Float(cam, "z", "camera", -1000, 1000);
  b.cameraPitch = board.Float(cam, "pitch", "camera", -90, 90);
  b.fieldOfView = board.Float(cam, "fieldOfView", "camera", 10, 120);

  c.battle = std::make_shared<const BattleContent>(BattleContent::Load(folder, c.units, c));
  c.progression = ProgressionContent::Load(folder);
  c.vehicle = std::make_shared<const VehicleContent>(VehicleContent::Load(folder, c));
  c.bosses = std::make_shared<const BossContent>(BossContent::Load(folder, c));
  c.tutorial = TutorialContent::Load(folder);
  c.developer = DeveloperContent::Load(folder);
  return c;
}

// Returns the first match or null. The pointer leads into content.sounds and is valid only while
// that vector is unchanged.
const SoundSO* Content::Sound(const GameContent& content, std::string_view soundName) {
  for (auto& s : content.sounds)
    if (s.soundName == soundName) return &s;
  return nullptr;
}

// If Load throws, nothing has been stored yet, so the next call tries again. Later calls return
// the stored object without touching the files.
const GameContent& Content::Get() {
  if (!Loaded()) Loaded() = Load(DefaultFolder());
  return *Loaded();
}

// Called before the first Get, this avoids reading the default folder at all. Called later, it
// overwrites the stored object, so pointers into its old vectors, such as those from Sound, must
// not be used afterwards.
void Content::Set(GameContent content) { Loaded() = std::move(content); }

}  // namespace game
