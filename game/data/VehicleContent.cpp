/*
 * Reads vehicle.json into a VehicleContent and stops at the first entry that is malformed, out of
 * range or refers to something that does not exist. Load drives the work through a local File,
 * whose helpers parse one kind of entry each and build a path such as "tiers[2].guns[0]" for the
 * error text. The projectiles, sounds and animator controllers in the GameContent passed in are
 * looked up along the way, so they have to be loaded before this runs. Within the file, the
 * animators are read before anything that names a controller.
 */
#include "game/data/VehicleContent.h"

#include <initializer_list>
#include <string_view>

#include "game/data/BattleContent.h"
#include "game/data/ContentFile.h"
#include "game/data/UnitContent.h"

namespace game {

namespace {

// Points and sizes lie within -SPAN..SPAN metres.
constexpr float SPAN = 1000;

using Json = ContentFile::Json;

// Adds the vehicle's own parsers to ContentFile's field readers. The code after a failed check
// relies on Fail not returning: Controller, for one, dereferences `found` straight after it.
struct File : ContentFile {
  // Held by reference, so a File must not outlive the GameContent it was given; Load keeps it as a
  // local.
  const GameContent& game;

  std::vector<engine::AnimatorController> Animators() const {
    std::vector<engine::AnimatorController> out;
    const Json& list = List(json, "animators", "file");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = engine::Format("animators[{0}]", i);
      if (!list[i].is_object()) Fail(where + " must be an object");
      std::string error;
      // The entry is turned back into text because FromJson parses a string; its reason for a
      // failure comes back in `error`.
      auto c = engine::AnimatorController::FromJson(list[i].dump(), error);
      if (!c) Fail(engine::Format("{0}: {1}", where, error));
      // An empty string means the controller is ready; otherwise the text says what is wrong, and
      // it goes into the error after the entry's path.
      const std::string problem = c->Prepare();
      if (!problem.empty()) Fail(engine::Format("{0}: {1}", where, problem));
      for (const auto& seen : out)
        if (seen.name == c->name) Fail(engine::Format("{0}: the name '{1}' is used twice", where, c->name));
      // One registry holds every controller by name.
      for (const auto& unit : game.units.controllers)
        if (unit.name == c->name) Fail(engine::Format("{0}: the name '{1}' is a controller of animators.json", where, c->name));
      // Moved in last, since the checks above still read c->name.
      out.push_back(std::move(*c));
    }
    return out;
  }

  // One of `animators` that has every state the code plays.
  std::string Controller(const Json& obj, const std::string& where, const std::vector<engine::AnimatorController>& animators,
                         std::initializer_list<std::string_view> states) const {
    const std::string name = Text(obj, "controller", where);
    const engine::AnimatorController* found = nullptr;
    // No break is needed: Animators() refused repeated names, so at most one entry matches.
    for (const auto& c : animators)
      if (c.name == name) found = &c;
    if (!found) Fail(engine::Format("{0}: no controller named '{1}' in 'animators'", where, name));
    // Checked at load, so a missing state is reported here with its name instead of showing up
    // when the code tries to play it.
    for (std::string_view state : states) {
      bool has = false;
      for (const auto& s : found->states) has = has || s.name == state;
      if (!has) Fail(engine::Format("{0}: the controller '{1}' has no state '{2}'", where, name, state));
    }
    return name;
  }

  UpgradeSO Upgrade(const Json& obj, const char* key) const {
    const Json& e = Field(obj, key, "upgrades");
    const std::string where = std::string("upgrades.") + key;
    // The values are positional and must keep UpgradeSO's field order.
    return {Text(e, "saveKey", where), Int(e, "startPrise", where, 1, 1000000),
            Int(e, "statUpgradeAmount", where, 0, 100000)};
  }

  VehicleGunInfo Gun(const Json& e, const std::string& where) const {
    VehicleGunInfo g;
    // The presence of the key alone makes the gun double; the position itself is read further
    // down, and a single gun keeps the default secondMuzzle.
    g.isDouble = e.contains("secondMuzzle");
    g.projectile = Text(e, "projectile", where);
    if (!game.battle->FindProjectile(g.projectile)) Fail(engine::Format("{0}: no projectile '{1}'", where, g.projectile));
    if (const Json* s = Optional(e, "sound")) {
      g.sound = s->is_string() ? s->get<std::string>() : "";
      if (!Content::Sound(game, g.sound)) Fail(engine::Format("{0}: no sound '{1}'", where, g.sound));
    }
    g.shootCount = Int(e, "shootCount", where, 1, 20);
    // The weapon list and its modifiers come together, so an index cannot miss.
    g.damageModifier = Float(e, "damageModifier", where, 0, 1);
    g.muzzle = Vector(e, "muzzle", where, -SPAN, SPAN);
    if (g.isDouble) g.secondMuzzle = Vector(e, "secondMuzzle", where, -SPAN, SPAN);
    // Optional: a gun without it sits on mesh 0.
    g.damageMesh = Optional(e, "damageMesh") ? Int(e, "damageMesh", where, 0, 2) : 0;
    return g;
  }

  // Serves both "tiers" and "goldBodies". The controller stays empty here, because only gold
  // bodies have one and Load fills it in afterwards.
  std::vector<VehicleBodyInfo> Bodies(const char* key) const {
    std::vector<VehicleBodyInfo> out;
    const Json& list = List(json, key, "file");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = engine::Format("{0}[{1}]", key, i);
      const Json& e = list[i];
      if (!e.is_object()) Fail(where + " must be an object");
      VehicleBodyInfo b;
      b.name = Text(e, "name", where);
      b.size = Vector(e, "size", where, -SPAN, SPAN);
      b.material = Text(e, "material", where);
      b.healthBarHeight = Float(e, "healthBarHeight", where, 0, 50);
      const Json& guns = List(e, "guns", where);
      if (guns.empty()) Fail(where + ": 'guns' is empty");
      for (std::size_t k = 0; k < guns.size(); ++k) b.guns.push_back(Gun(guns[k], engine::Format("{0}.guns[{1}]", where, k)));
      out.push_back(std::move(b));
    }
    return out;
  }
};

}  // namespace

VehicleContent VehicleContent::Load(const std::filesystem::path& folder, const GameContent& game) {
  // The braces fill the ContentFile base first, then the `game` reference.
  File f{ContentFile::Read(folder, "vehicle.json"), game};
  VehicleContent c;
  const Json& v = f.Field(f.json, "vehicle", "file");
  c.unitData.healthPoints = f.Int(v, "healthPoints", "vehicle", 1, 1000000);
  c.unitData.damagePoints = f.Int(v, "damagePoints", "vehicle", 0, 1000000);
  c.unitData.attackDistance = f.Int(v, "attackDistance", "vehicle", 1, 500);
  c.unitData.moveSpeed = f.Float(v, "moveSpeed", "vehicle", 0.1, 100);
  c.unitData.fractionSide = FractionSide::Support;
  c.body = f.Vector(v, "body", "vehicle", -SPAN, SPAN);
  c.obstacleLayer = f.Int(v, "obstacleLayer", "vehicle", 0, 31);
  c.deadMaterial = f.Text(v, "deadMaterial", "vehicle");
  // Must come before the Controller calls, here and for the gold bodies, which search this list.
  c.animators = f.Animators();
  c.controller = f.Controller(v, "vehicle", c.animators, {"Walk", "Distance Attack", "Victory"});
  const Json& up = f.Field(f.json, "upgrades", "file");
  c.tierSaveKey = f.Text(up, "tierSaveKey", "upgrades");
  c.health = f.Upgrade(up, "health");
  c.damage = f.Upgrade(up, "damage");
  // Compares all three pairs, so no two records can share a save key and overwrite each other.
  if (c.health.saveKey == c.damage.saveKey || c.health.saveKey == c.tierSaveKey || c.damage.saveKey == c.tierSaveKey)
    f.Fail("upgrades: the three records need three different file names");
  c.tiers = f.Bodies("tiers");
  if (c.tiers.size() != BODY_COUNT) f.Fail(engine::Format("'tiers' must hold {0} bodies, tier 1 first", BODY_COUNT));
  c.goldBodies = f.Bodies("goldBodies");
  // The bodies are indexed by the enum's value below, so the count has to match before the loop
  // runs.
  if (c.goldBodies.size() != static_cast<std::size_t>(EnumCount<GoldVehicleType>()))
    f.Fail("'goldBodies' must hold one body per gold vehicle type: Helicopter, then Mecha");
  // Each gold body's look plays its own states.
  for (GoldVehicleType type : {GoldVehicleType::Helicopter, GoldVehicleType::Mecha}) {
    const auto i = static_cast<std::size_t>(type);
    const bool heli = type == GoldVehicleType::Helicopter;
    // The at() calls cannot miss: Bodies has read this same list and its length was checked above.
    // The JSON entry is needed again because VehicleBodyInfo does not keep the controller's name
    // until now.
    c.goldBodies[i].controller = f.Controller(f.json.at("goldBodies").at(i), engine::Format("goldBodies[{0}]", i), c.animators,
                                              heli ? std::initializer_list<std::string_view>{"Idle", "FlyMotion"}
                                                   : std::initializer_list<std::string_view>{"Move", "Idle"});
  }

  const Json& cams = f.Field(f.json, "cameras", "file");
  c.cameraBlend = f.Float(cams, "blend", "cameras", 0, 10);
  c.shakeGain = f.Float(cams, "shakeGain", "cameras", 0, 100);
  c.bodyFromPos = f.Vector(cams, "bodyFromPos", "cameras", -SPAN, SPAN);
  c.bodyToPos = f.Vector(cams, "bodyToPos", "cameras", -SPAN, SPAN);
  const Json& list = f.List(cams, "list", "cameras");
  // Together with the position check in the loop, this leaves no camera type missing or repeated.
  if (list.size() != static_cast<std::size_t>(EnumCount<CameraType>()))
    f.Fail(engine::Format("cameras: 'list' holds {0} cameras; one per camera type ({1}) is needed", list.size(),
                          EnumCount<CameraType>()));
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = engine::Format("cameras.list[{0}]", i);
    CameraInfo cam;
    cam.type = f.Enum<CameraType>(list[i], "type", where);
    // Entry i must be the type with value i, so `cameras` can be indexed by CameraType. Swapping
    // the first two entries, for example, fails at i = 0.
    if (static_cast<std::size_t>(cam.type) != i) f.Fail(engine::Format("{0} must be the camera {1}", where, static_cast<CameraType>(i)));
    cam.follow = f.Text(list[i], "follow", where);
    if (cam.follow != "none" && cam.follow != "target" && cam.follow != "player")
      f.Fail(where + ": 'follow' must be none, target or player");
    cam.position = f.Vector(list[i], "position", where, -SPAN, SPAN);
    cam.pitch = f.Float(list[i], "pitch", where, -90, 90);
    cam.fieldOfView = f.Float(list[i], "fieldOfView", where, 10, 120);
    // Derived, not read: a "none" camera is placed and keeps its own angle, while "target" and
    // "player" cameras look at what they follow. Yaw is not read either and stays 0.
    cam.look = cam.follow != "none";
    c.cameras.push_back(cam);
  }
  return c;
}

}  // namespace game
