#include "game/data/BossContent.h"

#include "game/data/BattleContent.h"
#include "game/data/ContentFile.h"

namespace game {

namespace {

// Points and sizes lie within -SPAN..SPAN metres.
constexpr float SPAN = 1000;

using Json = ContentFile::Json;

struct File : ContentFile {
  // Held by reference for the name lookups, so a File must not outlive the GameContent it was made
  // with.
  const GameContent& game;

  /// A fighter's stats; `health` false for a boss whose health is the vehicle's.
  UnitData Stats(const Json& e, const std::string& where, bool health) const {
    // Fields not read below keep their UnitData defaults, healthPoints among them when health is
    // false.
    UnitData d;
    d.fractionSide = FractionSide::Enemy;
    if (health) d.healthPoints = Int(e, "healthPoints", where, 1, 10000000);
    d.damagePoints = Int(e, "damagePoints", where, 0, 1000000);
    d.attackDistance = Int(e, "attackDistance", where, 1, 500);
    d.attackSpeed = Float(e, "attackSpeed", where, 0.05, 20);
    d.projectilePool = Text(e, "projectile", where);
    // Dereferences game.battle without a test, so the battle content must be loaded before the
    // bosses.
    if (!game.battle->FindProjectile(d.projectilePool))
      Fail(engine::Format("{0}: no projectile '{1}' in projectiles.json", where, d.projectilePool));
    if (const Json* s = Optional(e, "sound")) {
      d.shootSound = s->is_string() ? s->get<std::string>() : "";
      if (!Content::Sound(game, d.shootSound)) Fail(engine::Format("{0}: no sound '{1}'", where, d.shootSound));
    }
    return d;
  }

  // Only checks, stores nothing. The first controller of that name must have all the listed
  // states, and further states do no harm; leaving the outer loop means that no controller
  // matched.
  void Controller(const char* name, std::initializer_list<std::string_view> states) const {
    for (const auto& c : game.units.controllers)
      if (c.name == name) {
        for (std::string_view state : states) {
          bool has = false;
          for (const auto& s : c.states) has = has || s.name == state;
          if (!has) Fail(engine::Format("the animator controller '{0}' lacks the state '{1}' (animators.json)", name, state));
        }
        return;
      }
    Fail(engine::Format("no animator controller '{0}' in animators.json", name));
  }

  // The caller sets the lower bound for soldiers: the camp passes 1, the bonus level 0, so a tower
  // there may stand without any. An empty list gives an empty result.
  std::vector<BossTowerInfo> Towers(const Json& obj, const std::string& where, int minSoldiers) const {
    std::vector<BossTowerInfo> out;
    const Json& list = List(obj, "towers", where);
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string at = engine::Format("{0}.towers[{1}]", where, i);
      BossTowerInfo t;
      t.position = Vector(list[i], "position", at, -SPAN, SPAN);
      t.data = Stats(list[i], at, true);
      t.soldiers = Int(list[i], "soldiers", at, minSoldiers, 6);
      out.push_back(t);
    }
    return out;
  }
};

}  // namespace

BossContent BossContent::Load(const std::filesystem::path& folder, const GameContent& game) {
  File f{ContentFile::Read(folder, "bosses.json"), game};
  BossContent c;

  const Json& camp = f.Field(f.json, "camp", "file");
  f.Controller(CAMP_CONTROLLER, {"Idle", "Distance Attack"});
  c.camp.position = f.Vector(camp, "position", "camp", -SPAN, SPAN);
  c.camp.data = f.Stats(camp, "camp", true);
  c.camp.shooters = f.Int(camp, "shooters", "camp", 1, 12);
  c.camp.debris = f.Int(camp, "debris", "camp", 0, 40);
  c.camp.towers = f.Towers(camp, "camp", 1);

  const Json& kaiju = f.Field(f.json, "kaiju", "file");
  f.Controller(KAIJU_CONTROLLER, {"Idle", "Distance Attack", "Start", "Death"});
  c.kaijuPosition = f.Vector(kaiju, "position", "kaiju", -SPAN, SPAN);
  const Json& templates = f.List(kaiju, "templates", "kaiju");
  for (std::size_t i = 0; i < templates.size(); ++i)
    c.kaijus.push_back(f.Stats(templates[i], engine::Format("kaiju.templates[{0}]", i), true));
  // The fixed early picks and the random later ones must all exist.
  if (c.kaijus.size() <= static_cast<std::size_t>(BossContent::KAIJU_FIRST_RANDOM))
    f.Fail(engine::Format("kaiju: 'templates' holds {0}; at least {1} are needed (indices 1 to 3 serve levels 9, 14 "
                          "and 19, from {2} on the random picks after level {3})",
                          c.kaijus.size(), BossContent::KAIJU_FIRST_RANDOM + 1, BossContent::KAIJU_FIRST_RANDOM,
                          BossContent::KAIJU_FIXED_UNTIL_LEVEL));

  const Json& mini = f.Field(f.json, "miniBoss", "file");
  c.miniBoss.data = f.Stats(mini, "miniBoss", false);
  c.miniBoss.data.moveSpeed = f.Float(mini, "moveSpeed", "miniBoss", 0.1, 50);
  c.miniBoss.cooldown = f.Float(mini, "cooldown", "miniBoss", 0.05, 120);
  c.miniBoss.minCooldown = f.Float(mini, "minCooldown", "miniBoss", 0, 60);
  c.miniBoss.maxCooldown = f.Float(mini, "maxCooldown", "miniBoss", 0, 60);
  if (c.miniBoss.maxCooldown < c.miniBoss.minCooldown) f.Fail("miniBoss: 'maxCooldown' is below 'minCooldown'");
  c.miniBoss.position = f.Vector(mini, "position", "miniBoss", -SPAN, SPAN);
  const Json& zones = f.List(mini, "zones", "miniBoss");
  if (zones.empty()) f.Fail("miniBoss: 'zones' is empty; the tank needs at least one patrol zone");
  for (std::size_t i = 0; i < zones.size(); ++i) {
    const std::string where = engine::Format("miniBoss.zones[{0}]", i);
    if (!zones[i].is_array() || zones[i].empty())
      f.Fail(where + ": a patrol zone must be a list of at least one point");
    std::vector<engine::Vector3> points;
    for (std::size_t k = 0; k < zones[i].size(); ++k) {
      Json holder = Json::object();
      holder["point"] = zones[i][k];
      points.push_back(f.Vector(holder, "point", engine::Format("{0}[{1}]", where, k), -SPAN, SPAN));
    }
    c.miniBoss.zones.push_back(std::move(points));
  }

  const Json& bonus = f.Field(f.json, "bonus", "file");
  f.Controller(BONUS_KAIJU_CONTROLLER, {"Idle", "Move", "Melee Attack", "Death"});
  c.bonus.position = f.Vector(bonus, "position", "bonus", -SPAN, SPAN);
  c.bonus.vehiclePosition = f.Vector(bonus, "vehiclePosition", "bonus", -SPAN, SPAN);
  c.bonus.moveSpeed = f.Float(bonus, "moveSpeed", "bonus", 0.1, 50);
  c.bonus.attackDistance = f.Float(bonus, "attackDistance", "bonus", 1, 100);
  c.bonus.towers = f.Towers(bonus, "bonus", 0);
  return c;
}

}  // namespace game
