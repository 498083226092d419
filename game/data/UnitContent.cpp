#include "game/data/UnitContent.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/log/Format.h"
#include "engine/storage/FileIO.h"
#include "game/data/ContentFile.h"
#include "game/data/Content.h"
#include "game/data/UnitTypes.h"

namespace game {

namespace {

using Json = nlohmann::ordered_json;

// The shared readers of content files.
using File = ContentFile;

// Health and damage stay far below the int limits, so stats with six squad
// levels and the vehicle's upgrades never overflow.
constexpr int MAX_POINTS = 1000000;

// Names must be unique because units refer to a material by name, and a second one of the same
// name could not be told apart.
std::vector<MaterialInfo> ReadMaterials(const File& f) {
  std::vector<MaterialInfo> out;
  const Json& list = f.List(f.json, "materials", "file");
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string where = engine::Format("materials[{0}]", i);
    const Json& e = f.Object(list, i, where);
    MaterialInfo m{f.Text(e, "name", where), {}};
    const Json& c = f.Field(e, "color", where);
    if (!c.is_array() || (c.size() != 3 && c.size() != 4))
      f.Fail(where + ": 'color' must be a list of three or four numbers in 0..1");
    // Alpha keeps its 1 when only three channels are given. The size test above keeps the loop
    // within these four slots.
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t k = 0; k < c.size(); ++k) {
      if (!c[k].is_number() || !(c[k].get<double>() >= 0 && c[k].get<double>() <= 1))
        f.Fail(where + ": 'color' must be a list of three or four numbers in 0..1");
      ch[k] = c[k].get<float>();
    }
    m.color = engine::Color(ch[0], ch[1], ch[2], ch[3]);
    for (auto& seen : out)
      if (seen.name == m.name) f.Fail(engine::Format("{0}: the name '{1}' is used twice", where, m.name));
    out.push_back(std::move(m));
  }
  return out;
}

// What a unit may refer to. These are references, so the lists must be complete before ReadUnit
// runs and must outlive this struct.
struct UnitChecks {
  const std::vector<SoundSO>& sounds;
  const std::vector<ProjectileInfo>& projectiles;
  const std::vector<MaterialInfo>& materials;
  const std::vector<engine::AnimatorController>& controllers;
};

// Each look is a set of meshes, and a bare string is short for a set of one: ["a", ["b", "c"]]
// gives {{"a"}, {"b", "c"}}. Empty names and empty inner lists fail; the number of looks is left
// to ReadUnit.
std::vector<std::vector<std::string>> ReadLooks(const File& f, const Json& e, const std::string& where) {
  std::vector<std::vector<std::string>> looks;
  const Json& list = f.List(e, "looks", where);
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string at = engine::Format("{0}: looks[{1}]", where, i);
    std::vector<std::string> set;
    if (list[i].is_string()) {
      set.push_back(f.TextValue(list[i], at, "looks"));
    } else if (list[i].is_array() && !list[i].empty()) {
      for (const Json& mesh : list[i]) set.push_back(f.TextValue(mesh, at, "looks"));
    } else {
      f.Fail(at + " must be a mesh name or a list of mesh names");
    }
    looks.push_back(std::move(set));
  }
  return looks;
}

// The pointer leads into `list` and holds only until that vector changes; null when the name is
// unknown.
const engine::AnimatorController* FindController(const std::vector<engine::AnimatorController>& list,
                                                 std::string_view name) {
  for (auto& c : list)
    if (c.name == name) return &c;
  return nullptr;
}

UnitTemplateInfo ReadUnit(const File& f, const Json& e, const std::string& where, FractionSide side,
                          const UnitChecks& checks) {
  UnitTemplateInfo u;
  u.name = f.Text(e, "template", where);
  u.kind = f.Enum<UnitKind>(e, "kind", where);
  UnitData& d = u.data;
  d.fractionSide = side;
  d.healthPoints = f.Int(e, "healthPoints", where, 1, MAX_POINTS);
  d.damagePoints = f.Int(e, "damagePoints", where, 1, MAX_POINTS);
  d.attackDistance = f.Int(e, "attackDistance", where, 1, 200);
  d.moveSpeed = f.Float(e, "moveSpeed", where, 0.1f, 50);
  d.attackSpeed = f.Float(e, "attackSpeed", where, 0.05f, 20);
  if (side == FractionSide::Support) {
    d.upgradeHealthAmount = f.Int(e, "upgradeHealthAmount", where, 0, MAX_POINTS);
    d.upgradeDamageAmount = f.Int(e, "upgradeDamageAmount", where, 0, MAX_POINTS);
  }

  d.projectilePool = f.Text(e, "projectile", where);
  bool known = false;
  for (auto& p : checks.projectiles) known = known || p.name == d.projectilePool;
  if (!known) f.Fail(engine::Format("{0}: no projectile named '{1}' in projectiles.json", where, d.projectilePool));

  for (auto [key, out] : {std::pair{"shootSound", &d.shootSound}, std::pair{"dieSound", &d.dieSound}}) {
    *out = f.OptionalText(e, key, where);
    if (out->empty()) continue;
    bool found = false;
    for (auto& s : checks.sounds) found = found || s.soundName == *out;
    if (!found) f.Fail(engine::Format("{0}: '{1}' names no sound of sounds.json: '{2}'", where, key, *out));
  }

  auto needController = [&](const char* key, bool withShot) {
    std::string name = f.Text(e, key, where);
    const engine::AnimatorController* c = FindController(checks.controllers, name);
    if (!c) f.Fail(engine::Format("{0}: no animator controller named '{1}' in animators.json", where, name));
    if (withShot) {
      bool shot = false;
      for (auto& s : c->states)
        if (s.name == UnitContent::ATTACK_STATE)
          for (auto& ev : s.events) shot = shot || ev.function == UnitContent::SHOOT_EVENT;
      if (!shot)
        f.Fail(engine::Format("{0}: the controller '{1}' never fires the gun: its '{2}' state has no '{3}' event",
                              where, name, UnitContent::ATTACK_STATE, UnitContent::SHOOT_EVENT));
    }
    return name;
  };
  u.controller = needController("controller", true);
  if (u.kind == UnitKind::Artillery) u.crewController = needController("crewController", false);

  u.looks = ReadLooks(f, e, where);
  bool figure = u.kind == UnitKind::Stickman;
  std::size_t wanted = side == FractionSide::Enemy ? 1
                       : figure                    ? static_cast<std::size_t>(UnitContent::STICKMAN_LOOKS)
                                                   : static_cast<std::size_t>(UnitContent::VEHICLE_LOOKS);
  if (u.looks.size() != wanted)
    f.Fail(engine::Format("{0}: 'looks' holds {1} entries; a {2} {3} needs {4}", where, u.looks.size(),
                          side == FractionSide::Enemy ? "enemy" : "player's", figure ? "figure" : "vehicle", wanted));
  if (figure) {
    u.weapon = f.Text(e, "weapon", where);
    if (side == FractionSide::Support) u.goldWeapon = f.Text(e, "goldWeapon", where);
  }

  for (auto [key, out] : {std::pair{"material", &u.material}, std::pair{"deadMaterial", &u.deadMaterial}}) {
    *out = f.Text(e, key, where);
    bool found = false;
    for (auto& m : checks.materials) found = found || m.name == *out;
    if (!found) f.Fail(engine::Format("{0}: '{1}' names no material of the 'materials' list: '{2}'", where, key, *out));
  }

  if (figure) {
    engine::Vector3 body = f.Vector(e, "body", where, 0, 10);
    if (body.x < 0.1f || body.y < 2 * body.x)
      f.Fail(where + ": 'body' must be [radius, height, 0] with a radius of at least 0.1 and a height of at least twice it");
    u.body = {body.x, body.y, 0};
  } else {
    u.body = f.Vector(e, "body", where, 0.2f, 30);
    const Json& parts = f.List(e, "parts", where);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      std::string at = engine::Format("{0}: parts[{1}]", where, i);
      const Json& p = f.Object(parts, i, at);
      u.parts.push_back({f.Text(p, "mesh", at), f.Vector(p, "position", at, -30, 30), f.Vector(p, "size", at, 0.05f, 30)});
    }
  }
  return u;
}

std::vector<ProjectileInfo> ReadProjectiles(const File& f) {
  std::vector<ProjectileInfo> out;
  const Json& list = f.List(f.json, "projectiles", "file");
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string where = engine::Format("projectiles[{0}]", i);
    const Json& e = f.Object(list, i, where);
    ProjectileInfo p;
    p.name = f.Text(e, "name", where);
    p.data.isHasSplashDamage = f.Bool(e, "isHasSplashDamage", where);
    p.data.splashDamageRadius = f.Float(e, "splashDamageRadius", where, 0, 50);
    p.data.checkRadius = f.Float(e, "checkRadius", where, 0, 50);
    // The radius is required even without splash damage, where 0 is accepted; with splash damage 0
    // would reach nothing.
    if (p.data.isHasSplashDamage && p.data.splashDamageRadius <= 0)
      f.Fail(where + ": a splash projectile needs a 'splashDamageRadius' above 0");
    for (auto& seen : out)
      if (seen.name == p.name) f.Fail(engine::Format("{0}: the name '{1}' is used twice", where, p.name));
    out.push_back(std::move(p));
  }
  // Tested here because every unit must name a projectile, so an empty list could not serve any of
  // them.
  if (out.empty()) f.Fail("'projectiles' is empty");
  return out;
}

std::vector<engine::AnimatorController> ReadControllers(const File& f) {
  std::vector<engine::AnimatorController> out;
  const Json& list = f.List(f.json, "controllers", "file");
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string where = engine::Format("controllers[{0}]", i);
    std::string error;
    // FromJson takes text, so the entry is written back to a string; on failure it returns nothing
    // and explains itself in `error`.
    auto c = engine::AnimatorController::FromJson(f.Object(list, i, where).dump(), error);
    if (!c) f.Fail(engine::Format("{0}: {1}", where, error));
    // An empty text from Prepare means the controller is usable.
    std::string problem = c->Prepare();
    if (!problem.empty()) f.Fail(engine::Format("{0}: {1}", where, problem));
    // Every unit plays these four states through its animation wrapper.
    for (std::string_view state : {"Idle", "Walk", "Distance Attack", "Victory"}) {
      bool has = false;
      for (auto& s : c->states) has = has || s.name == state;
      if (!has) f.Fail(engine::Format("{0} ('{1}'): the state '{2}' is missing", where, c->name, state));
    }
    // The limits are strict: an event at 0.4 passes, one at exactly 0 or 1 does not. Events with
    // other functions are not tested here.
    for (auto& s : c->states)
      for (auto& ev : s.events)
        if (ev.function == UnitContent::SHOOT_EVENT && !(ev.normalizedTime > 0 && ev.normalizedTime < 1))
          f.Fail(engine::Format("{0} ('{1}'): the '{2}' event of '{3}' must lie inside the clip, between 0 and 1",
                                where, c->name, ev.function, s.name));
    // Looks among the controllers already accepted, so it has to run before this one is added.
    if (FindController(out, c->name)) f.Fail(engine::Format("{0}: the name '{1}' is used twice", where, c->name));
    // Moves the controller out, so `c` must not be used after this.
    out.push_back(std::move(*c));
  }
  return out;
}

}  // namespace

// Sounds come from the caller and must be read beforehand, since units are checked against them.
// The result is built in a local and returned only when everything has passed, so a failure leaves
// no half-filled content behind.
UnitContent UnitContent::Load(const std::filesystem::path& folder, const std::vector<SoundSO>& sounds) {
  UnitContent c;

  File projectiles = File::Read(folder, "projectiles.json");
  c.projectiles = ReadProjectiles(projectiles);

  File animators = File::Read(folder, "animators.json");
  c.controllers = ReadControllers(animators);

  File units = File::Read(folder, "units.json");
  c.materials = ReadMaterials(units);
  // Built only now that the three lists of `c` are full; they are not changed again, so the
  // references stay good.
  UnitChecks checks{sounds, c.projectiles, c.materials, c.controllers};
  std::set<std::string> names;
  // One set of names covers unit templates, squads, the player's squad, enemies and enemy groups,
  // across both files. A group may therefore not be called like a unit, nor a squad like its own
  // unit.
  auto claim = [&](const File& f, const std::string& name, const std::string& where) {
    if (!names.insert(name).second) f.Fail(engine::Format("{0}: the template name '{1}' is used twice", where, name));
  };

  const Json& support = units.List(units.json, "support", "file");
  // Sized up front with one slot per board type, so entries may stand in any order in the file and
  // `slot` below stays a valid reference.
  c.support.resize(static_cast<std::size_t>(unit_types::COUNT));
  for (std::size_t i = 0; i < support.size(); ++i) {
    std::string where = engine::Format("support[{0}]", i);
    const Json& e = units.Object(support, i, where);
    UnitType type = units.Enum<UnitType>(e, "type", where);
    auto index = unit_types::IndexOf(type);
    // Known names outside the board's range, such as Player, have no index and end here.
    if (!index)
      units.Fail(engine::Format("{0}: '{1}' is not a unit type of the board ({2} to {3})", where,
                                engine::EnumName(type), engine::EnumName(unit_types::FIRST),
                                engine::EnumName(unit_types::LAST)));
    auto& slot = c.support[*index];
    // A type other than Null marks a slot that is already filled.
    if (slot.type != UnitType::Null)
      units.Fail(engine::Format("{0}: the type {1} is described twice", where, engine::EnumName(type)));
    // This replaces the whole slot, so type and squad have to be set after it; setting them
    // earlier would lose them.
    slot = ReadUnit(units, e, where, FractionSide::Support, checks);
    slot.type = type;
    slot.squad = units.Text(e, "squad", where);
    claim(units, slot.name, where);
    claim(units, slot.squad, where);
  }
  // Repeats were refused above, so this finds the types left out. Once it passes, every slot is
  // filled.
  for (UnitType type : unit_types::All()) {
    if (c.support[*unit_types::IndexOf(type)].type == UnitType::Null)
      units.Fail(engine::Format("'support' has no entry for the type {0}: one per type from {1} to {2} is needed",
                                engine::EnumName(type), engine::EnumName(unit_types::FIRST),
                                engine::EnumName(unit_types::LAST)));
  }

  c.playerSquad = units.Text(units.json, "playerSquad", "file");
  claim(units, c.playerSquad, "playerSquad");

  const Json& enemies = units.List(units.json, "enemies", "file");
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    std::string where = engine::Format("enemies[{0}]", i);
    c.enemies.push_back(ReadUnit(units, units.Object(enemies, i, where), where, FractionSide::Enemy, checks));
    claim(units, c.enemies.back().name, where);
  }
  // Checked before the groups are read, so an empty list is reported as such and not as an unknown
  // unit in some group.
  if (c.enemies.empty()) units.Fail("'enemies' is empty");

  File tiers = File::Read(folder, "enemy_tiers.json");
  const Json& groups = tiers.List(tiers.json, "groups", "file");
  for (std::size_t i = 0; i < groups.size(); ++i) {
    std::string where = engine::Format("groups[{0}]", i);
    const Json& e = tiers.Object(groups, i, where);
    EnemyGroupInfo g{tiers.Text(e, "name", where), {}};
    claim(tiers, g.name, where);
    const Json& members = tiers.List(e, "units", where);
    for (std::size_t k = 0; k < members.size(); ++k) {
      std::string at = engine::Format("{0}: units[{1}]", where, k);
      const Json& m = tiers.Object(members, k, at);
      // The yaw starts at 180 and is replaced only when the entry gives its own.
      GroupMemberInfo member{tiers.Text(m, "unit", at), tiers.Vector(m, "position", at, -100, 100), 180};
      if (tiers.Optional(m, "yaw")) member.yaw = tiers.Float(m, "yaw", at, -360, 360);
      // Only enemies are searched, so a support unit's name fails here even though it is a valid
      // template.
      bool enemy = false;
      for (auto& u : c.enemies) enemy = enemy || u.name == member.unit;
      if (!enemy) tiers.Fail(engine::Format("{0}: '{1}' is no enemy unit of units.json", at, member.unit));
      g.members.push_back(std::move(member));
    }
    if (g.members.empty()) tiers.Fail(where + ": a group needs at least one unit");
    c.enemyGroups.push_back(std::move(g));
  }

  const Json& tierList = tiers.List(tiers.json, "tiers", "file");
  for (std::size_t i = 0; i < tierList.size(); ++i) {
    std::string where = engine::Format("tiers[{0}]", i);
    const Json& list = tierList[i];
    // Each tier needs a group, so that a random choice from it has something to pick.
    if (!list.is_array() || list.empty()) tiers.Fail(where + " must be a list of at least one group name");
    EnemyTierList tier;
    for (const Json& name : list) {
      std::string group = tiers.TextValue(name, where, "tiers");
      // An empty 'groups' list needs no test of its own: the tiers must name at least one group,
      // and that lookup would then fail.
      bool found = false;
      for (auto& g : c.enemyGroups) found = found || g.name == group;
      if (!found) tiers.Fail(engine::Format("{0}: no group named '{1}'", where, group));
      tier.enemyGroups.push_back(std::move(group));
    }
    c.enemyTiers.enemyTierLists.push_back(std::move(tier));
  }
  // Together with the test on each tier, this means that loaded content always gives
  // EnemyTierData::GetRandomGroup a group to return.
  if (c.enemyTiers.enemyTierLists.empty()) tiers.Fail("'tiers' is empty: the spawn points need at least one tier");
  return c;
}

// The order is that of unit_types::IndexOf, not of the file, because Load places each support unit
// by its type.
std::vector<std::string> UnitContent::UnitTemplateNames() const {
  std::vector<std::string> out;
  for (auto& u : support) out.push_back(u.name);
  return out;
}

std::vector<std::string> UnitContent::SquadTemplateNames() const {
  std::vector<std::string> out;
  for (auto& u : support) out.push_back(u.squad);
  // The registry's table runs on to the vehicle's squad (unit_types::TableIndex).
  out.resize(*unit_types::TableIndex(UnitType::Player) + 1);
  // The resize leaves empty names at any indexes between the last support squad and the vehicle's,
  // and the vehicle's squad takes the final place.
  out.back() = playerSquad;
  return out;
}

// Searches support units, then enemies; squad and group names are not found. Load keeps names
// unique, so at most one unit matches. The pointer leads into this object and lasts only while its
// lists are unchanged; an unknown name gives null.
const UnitTemplateInfo* UnitContent::FindUnit(std::string_view templateName) const {
  for (auto* list : {&support, &enemies})
    for (auto& u : *list)
      if (u.name == templateName) return &u;
  return nullptr;
}

}  // namespace game
