#include "game/data/BattleContent.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/log/Format.h"
#include "engine/storage/FileIO.h"
#include "game/data/ContentFile.h"

namespace game {

namespace {

using Json = nlohmann::ordered_json;

// The shared readers of content files.
using File = ContentFile;

// Speeds and distances stay within what a battlefield of a few hundred
// metres needs; beyond them a value is a slip.
constexpr float MAX_SPEED = 1000;
constexpr float MAX_DISTANCE = 1000;
// A shot must come down on its target: the height curve ends near 0.
constexpr float LANDING_TOLERANCE = 0.01f;

// Builds the height curve over flight time 0 to 1, either from the short form 'arcHeight' or from
// explicit keys. Giving both is refused, since the arc would otherwise win silently.
std::vector<TrajectoryKey> ReadTrajectory(const File& f, const Json& e, const std::string& where) {
  std::vector<TrajectoryKey> keys;
  if (const Json* arc = f.Optional(e, "arcHeight")) {
    if (f.Optional(e, "trajectory")) f.Fail(where + ": give either 'arcHeight' or 'trajectory', not both");
    // The curve is 4h * t * (1 - t), with slope 4h at the start, 0 in the middle and -4h at the
    // end; those are the tangents below. With h = 2 the keys are (0, 0) with slope 8, (0.5, 2)
    // with slope 0 and (1, 0) with slope -8.
    float h = f.Number(*arc, where, "arcHeight", 0, 100);
    // A parabola: up from 0, highest at the middle, back to 0 at the end.
    return {{0, 0, 4 * h, 4 * h}, {0.5f, h, 0, 0}, {1, 0, -4 * h, -4 * h}};
  }
  const Json& list = f.List(e, "trajectory", where);
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string at = engine::Format("{0}: trajectory[{1}]", where, i);
    const Json& k = list[i];
    if (!k.is_array() || k.size() != 4)
      f.Fail(at + " must be [time, height, in-tangent, out-tangent]");
    TrajectoryKey key{f.Number(k[0], at, "time", 0, 1), f.Number(k[1], at, "height", -100, 100),
                      f.Number(k[2], at, "in-tangent", -10000, 10000), f.Number(k[3], at, "out-tangent", -10000, 10000)};
    // Times must rise strictly: 0.5 followed by 0.5 is refused like 0.5 followed by 0.4. This
    // keeps the span between neighbouring keys above zero and makes the last key the latest, which
    // the landing test relies on.
    if (!keys.empty() && !(key.time > keys.back().time)) f.Fail(at + ": the keys' times must rise");
    keys.push_back(key);
  }
  // Must precede the landing test, because back() on an empty vector is undefined. One key is
  // enough if its height is within 0.01 of 0.
  if (keys.empty()) f.Fail(where + ": 'trajectory' needs at least one key");
  // Key times lie in 0..1, so from the last key on the curve holds its value.
  if (std::fabs(keys.back().value) > LANDING_TOLERANCE)
    f.Fail(where + ": the trajectory must end at height 0 at time 1, or the shot lands beside its target");
  return keys;
}

// Hit particles are read before projectiles because a projectile's 'hitParticle' is looked up
// among those already stored. Guns depend only on the unit templates.
void ReadWeapons(BattleContent& c, const std::filesystem::path& folder, const UnitContent& units) {
  File f = File::Read(folder, "weapons.json");

  const Json& particles = f.List(f.json, "hitParticles", "file");
  for (std::size_t i = 0; i < particles.size(); ++i) {
    std::string where = engine::Format("hitParticles[{0}]", i);
    const Json& e = f.Object(particles[i], where);
    HitParticleInfo h;
    h.name = f.Text(e, "name", where);
    h.duration = f.Float(e, "duration", where, 0.05f, 30);
    h.prewarm = f.Int(e, "prewarm", where, 0, 500, h.prewarm);
    for (auto& seen : c.hitParticles)
      if (seen.name == h.name) f.Fail(engine::Format("{0}: the name '{1}' is used twice", where, h.name));
    c.hitParticles.push_back(std::move(h));
  }

  const Json& shots = f.List(f.json, "projectiles", "file");
  for (std::size_t i = 0; i < shots.size(); ++i) {
    std::string where = engine::Format("projectiles[{0}]", i);
    const Json& e = f.Object(shots[i], where);
    ProjectileTemplateInfo p;
    p.name = f.Text(e, "name", where);
    const ProjectileInfo* known = nullptr;
    for (auto& q : units.projectiles)
      if (q.name == p.name) known = &q;
    if (!known) f.Fail(engine::Format("{0}: no projectile named '{1}' in projectiles.json", where, p.name));
    if (c.FindProjectile(p.name)) f.Fail(engine::Format("{0}: the name '{1}' is used twice", where, p.name));
    // The gameplay data is copied from the unit content, so no pointer into it is kept. This
    // relies on Fail not returning when known is null.
    p.data = known->data;
    p.kind = f.Enum<ProjectileKind>(e, "kind", where);
    // The kind and the splash flag come from two files and must agree both ways: a
    // FireballProjectile without splash damage fails here, a plain Projectile with it fails in the
    // next check.
    if (p.kind != ProjectileKind::Projectile && !p.data.isHasSplashDamage)
      f.Fail(engine::Format("{0}: '{1}' explodes, but projectiles.json gives it no splash damage", where, p.name));
    if (p.kind == ProjectileKind::Projectile && p.data.isHasSplashDamage)
      f.Fail(engine::Format("{0}: '{1}' has splash damage in projectiles.json; its kind must be an explosive one", where,
                            p.name));
    p.minSpeed = f.Float(e, "minSpeed", where, 0.1f, MAX_SPEED);
    p.maxSpeed = f.Float(e, "maxSpeed", where, 0.1f, MAX_SPEED);
    if (p.maxSpeed < p.minSpeed) f.Fail(where + ": 'maxSpeed' must be at least 'minSpeed'");
    p.maxSpeedDistance = f.Float(e, "maxSpeedDistance", where, 0, MAX_DISTANCE);
    p.trajectory = ReadTrajectory(f, e, where);
    p.yFlyWeigth = f.Float(e, "yFlyWeigth", where, -100, 100, p.yFlyWeigth);
    p.radius = f.Float(e, "radius", where, 0.01f, 5, p.radius);
    if (const Json* hit = f.Optional(e, "hitParticle")) {
      p.hitParticle = f.TextValue(*hit, where, "hitParticle");
      bool found = false;
      for (auto& h : c.hitParticles) found = found || h.name == p.hitParticle;
      if (!found) f.Fail(engine::Format("{0}: no hit particle named '{1}' in 'hitParticles'", where, p.hitParticle));
    }
    p.supportColor = f.Colour(e, "supportColor", where, p.supportColor);
    p.enemyColor = f.Colour(e, "enemyColor", where, p.enemyColor);
    p.trailTime = f.Float(e, "trailTime", where, 0, 10, p.trailTime);
    p.trailWidth = f.Float(e, "trailWidth", where, 0, 5, p.trailWidth);
    p.splashBuffer = f.Int(e, "splashBuffer", where, 1, 1024, p.splashBuffer);
    p.prewarm = f.Int(e, "prewarm", where, 0, 500, p.prewarm);
    c.projectiles.push_back(std::move(p));
  }
  // The reverse of the lookup above: that one refuses flights for unknown projectiles, this one
  // refuses projectiles without a flight. Together they make both files hold the same set of
  // names.
  for (auto& q : units.projectiles)
    if (!c.FindProjectile(q.name))
      f.Fail(engine::Format("'projectiles' has no entry for '{0}' of projectiles.json: every shot needs its flight",
                            q.name));

  if (const Json* guns = f.Optional(f.json, "guns")) {
    if (!guns->is_array()) f.Fail("'guns' must be a list");
    for (std::size_t i = 0; i < guns->size(); ++i) {
      std::string where = engine::Format("guns[{0}]", i);
      const Json& e = f.Object((*guns)[i], where);
      GunInfo g;
      g.unit = f.Text(e, "unit", where);
      if (!units.FindUnit(g.unit)) f.Fail(engine::Format("{0}: no unit template named '{1}' in units.json", where, g.unit));
      // GunFor returns the first match, so a second entry for the same unit could never take
      // effect; it is refused instead.
      if (c.GunFor(g.unit)) f.Fail(engine::Format("{0}: the unit '{1}' has a gun already", where, g.unit));
      g.kind = f.Enum<GunKind>(e, "kind", where);
      const Json& muzzles = f.List(e, "muzzles", where);
      for (std::size_t k = 0; k < muzzles.size(); ++k)
        g.muzzles.push_back(f.VectorValue(muzzles[k], engine::Format("{0}: muzzles[{1}]", where, k), "muzzles", -30, 30));
      if (g.muzzles.empty()) f.Fail(where + ": a gun needs at least one muzzle");
      // UnitWeapon and TowerUnitWeapon need exactly one muzzle, MultipleWeapon takes one or more.
      // Empty lists were refused just above, so a size other than 1 means at least two here.
      if (g.kind != GunKind::MultipleWeapon && g.muzzles.size() != 1)
        f.Fail(engine::Format("{0}: a {1} has one muzzle; only a MultipleWeapon has several", where,
                              engine::EnumName(g.kind)));
      g.isBossGun = f.Bool(e, "isBossGun", where, false);
      c.guns.push_back(std::move(g));
    }
  }
}

void ReadLayouts(BattleContent& c, const std::filesystem::path& folder, const GameContent& game) {
  File f = File::Read(folder, "level_layouts.json");
  const Json& list = f.List(f.json, "layouts", "file");
  // Every layout's edges carry walls of one size.
  const Json& edges = f.Object(f.Field(f.json, "edges", "file"), "'edges'");
  const float edgeHeight = f.Float(edges, "height", "edges", 0.5f, 100);
  const float edgeThickness = f.Float(edges, "thickness", "edges", 0.1f, 100);
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string where = engine::Format("layouts[{0}]", i);
    const Json& e = f.Object(list[i], where);
    LevelLayoutInfo l;
    l.name = f.Text(e, "name", where);
    if (c.FindLayout(l.name)) f.Fail(engine::Format("{0}: the name '{1}' is used twice", where, l.name));
    l.finishZ = f.Float(e, "finishZ", where, -MAX_DISTANCE, MAX_DISTANCE);
    const Json& ground = f.Object(f.Field(e, "ground", where), where + ": 'ground'");
    l.groundCenter = f.Vector(ground, "center", where + ": ground", -MAX_DISTANCE, MAX_DISTANCE);
    l.groundSize = f.Vector(ground, "size", where + ": ground", 0.1f, 2 * MAX_DISTANCE);
    l.edgeHeight = edgeHeight;
    l.edgeThickness = edgeThickness;
    const Json& spawns = f.List(e, "enemySpawns", where);
    for (std::size_t k = 0; k < spawns.size(); ++k) {
      std::string at = engine::Format("{0}: enemySpawns[{1}]", where, k);
      const Json& s = f.Object(spawns[k], at);
      SpawnPointInfo p{f.Vector(s, "position", at, -MAX_DISTANCE, MAX_DISTANCE), f.Float(s, "yaw", at, -360, 360, 0)};
      if (!(p.position.z < l.finishZ))
        f.Fail(engine::Format("{0}: it stands at or beyond the finish line (z {1}); the player's units would run past "
                              "it",
                              at, l.finishZ));
      l.enemySpawns.push_back(p);
    }
    // A level without enemy groups can never be won.
    if (l.enemySpawns.empty()) f.Fail(where + ": a layout needs at least one enemy spawn point");
    c.layouts.push_back(std::move(l));
  }
  if (c.layouts.empty()) f.Fail("'layouts' is empty");

  auto layoutName = [&](const Json& v, const std::string& where, const char* key) {
    std::string name = f.TextValue(v, where, key);
    if (!c.FindLayout(name)) f.Fail(engine::Format("{0}: no layout named '{1}'", where, name));
    return name;
  };
  const Json& byDifficulty = f.Object(f.Field(f.json, "byDifficulty", "file"), "'byDifficulty'");
  for (const auto& d : engine::EnumValues<LevelDifficulty>())
    c.byDifficulty[static_cast<std::size_t>(d.value)] =
        layoutName(f.Field(byDifficulty, std::string(d.name).c_str(), "byDifficulty"), "byDifficulty",
                   std::string(d.name).c_str());

  if (const Json* levels = f.Optional(f.json, "levels")) {
    if (!levels->is_object()) f.Fail("'levels' must map level template names to layout names");
    for (auto it = levels->begin(); it != levels->end(); ++it) {
      bool known = false;
      for (const auto* group : {&game.levels, &game.bonusLevels})
        for (const auto& level : *group) known = known || level.name == it.key();
      if (!known) f.Fail(engine::Format("levels: '{0}' is no level template of levels.json", it.key()));
      c.levelLayouts.emplace_back(it.key(), layoutName(it.value(), engine::Format("levels: '{0}'", it.key()), "levels"));
    }
  }
}

}  // namespace

BattleContent BattleContent::Load(const std::filesystem::path& folder, const UnitContent& units,
                                  const GameContent& game) {
  BattleContent c;
  ReadWeapons(c, folder, units);
  ReadLayouts(c, folder, game);
  return c;
}

// Tries the level's own layout, then its difficulty's, then the first in the list. The static NONE
// covers an object without layouts, such as one built without Load, and outlives the call, so the
// returned reference stays valid.
const LevelLayoutInfo& BattleContent::LayoutFor(const LevelTemplateInfo& level) const {
  static const LevelLayoutInfo NONE;
  for (const auto& [name, layout] : levelLayouts)
    if (name == level.name)
      if (const LevelLayoutInfo* l = FindLayout(layout)) return *l;
  auto d = static_cast<std::size_t>(level.values.difficulty);
  // Guards the array against values outside the enum; a negative one turns into a huge size_t and
  // fails the test too.
  if (d < byDifficulty.size())
    if (const LevelLayoutInfo* l = FindLayout(byDifficulty[d])) return *l;
  return layouts.empty() ? NONE : layouts.front();
}

const LevelLayoutInfo* BattleContent::FindLayout(std::string_view name) const {
  for (const auto& l : layouts)
    if (l.name == name) return &l;
  return nullptr;
}

// Null is a normal answer here, because a unit template need not have a gun entry.
const GunInfo* BattleContent::GunFor(std::string_view unitTemplate) const {
  for (const auto& g : guns)
    if (g.unit == unitTemplate) return &g;
  return nullptr;
}

const ProjectileTemplateInfo* BattleContent::FindProjectile(std::string_view name) const {
  for (const auto& p : projectiles)
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace game
