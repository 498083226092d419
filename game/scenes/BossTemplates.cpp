#include "game/scenes/BossTemplates.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Templates.h"
#include "game/battle/fighters/AnimationManager.h"
#include "game/battle/level/BattleLayers.h"
#include "game/battle/targeting/CampTargetHolder.h"
#include "game/battle/fighters/Disabler.h"
#include "game/battle/level/EnemyGroup.h"
#include "game/battle/targeting/EnemyTargetHolder.h"
#include "game/battle/level/KaijuSpawnPoint.h"
#include "game/battle/targeting/KaijuTargetHolder.h"
#include "game/battle/level/MiniBossSpawnPoint.h"
#include "game/battle/death/RagdollController.h"
#include "game/battle/death/StickmanMaterialSwapper.h"
#include "game/battle/weapons/TowerUnitWeapon.h"
#include "game/battle/death/VehicleMaterialSwapper.h"
#include "game/battle/death/VehiclePart.h"
#include "game/battle/death/VehiclePartManager.h"
#include "game/bosses/BonusKaiju.h"
#include "game/bosses/Camp.h"
#include "game/bosses/Kaiju.h"
#include "game/bosses/Live.h"
#include "game/bosses/MiniBoss.h"
#include "game/camera/CameraHandler.h"
#include "game/data/Content.h"
#include "game/battle/fighters/UnitModel.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector3;

const char* const ENEMY_LOOK = "Army_Red";
const char* const FRIEND_LOOK = "Army_Green";
const char* const DEAD_LOOK = "Burnt";

std::vector<Vector3> Corners(Vector3 size) {
  Vector3 h = size * 0.5f;
  std::vector<Vector3> out;
  for (int i = 0; i < 8; ++i) out.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
  return out;
}

engine::MeshRenderer& Look(GameObject& parent, const std::string& name, Vector3 at, const char* material) {
  auto& g = parent.CreateChild(name);
  g.transform().SetLocalPosition(at);
  auto& r = g.AddComponent<engine::MeshRenderer>();
  r.SetMaterial(engine::Material(material));
  return r;
}

engine::BoxCollider& Body(GameObject& g, Vector3 size) {
  auto& box = g.AddComponent<engine::BoxCollider>();
  box.size = size;
  box.center = {0, size.y * 0.5f, 0};
  return box;
}

// A boss that walks the navigation mesh: placed facing the player, with its
// box body and its agent.
void WalkingBody(GameObject& g, Vector3 position, Vector3 size, float radius, float speed, float acceleration) {
  g.transform().SetLocalPosition(position);
  g.transform().SetLocalRotation(engine::Euler(0, 180, 0));
  Body(g, size);
  auto& agent = g.AddComponent<engine::NavMeshAgent>();
  agent.radius = radius;
  agent.height = size.y;
  agent.speed = speed;
  agent.acceleration = acceleration;
  agent.stoppingDistance = 0.1f;
}

engine::Transform& AimPoint(GameObject& g, float height) {
  auto& aim = g.CreateChild("TargetPos");
  aim.transform().SetLocalPosition({0, height, 0});
  return aim.transform();
}

template <class Holder>
Holder& AddHolder(GameObject& owner) {
  auto& holder = owner.CreateChild("TargetHolder");
  holder.layer = BATTLE_TRIGGER_LAYER;
  auto& box = holder.AddComponent<engine::BoxCollider>();
  box.size = {1, 2, 1};
  box.center = {0, 1, 0};
  box.isTrigger = true;
  return holder.AddComponent<Holder>();
}

UnitModel& AddModel(GameObject& g, const UnitData& data) {
  auto& model = g.AddComponent<UnitModel>();
  model.unitData = data;
  // Stats as given: the side is the fighter's own.
  model.unitData.fractionSide = FractionSide::Enemy;
  return model;
}

template <class Gun>
Gun& AddGun(GameObject& owner, const UnitData& data, TargetHolder& holder, Vector3 muzzle) {
  auto& gun = owner.AddComponent<Gun>();
  gun.projectilePool = data.projectilePool;
  gun.targetHolder = &holder;
  if (const SoundSO* s = Content::Sound(Content::Get(), data.shootSound)) gun.shootSound = *s;
  auto& point = owner.CreateChild("ShootPoint");
  point.transform().SetLocalPosition(muzzle);
  gun.shootPoint = &point.transform();
  return gun;
}

// Debris pieces, invisible until their structure breaks.
void AddDebris(GameObject& parent, int count, Vector3 area, const char* material, bool tower) {
  auto& parts = parent.CreateChild("Parts");
  for (int i = 0; i < count; ++i) {
    auto& piece = parts.CreateChild(engine::Format("Piece_{0}", i + 1));
    const float f = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) - 0.5f : 0;
    piece.transform().SetLocalPosition({area.x * f, area.y * 0.5f, 0});
    piece.AddComponent<engine::MeshRenderer>().SetMaterial(engine::Material(material));
    piece.AddComponent<engine::MeshCollider>().SetConvexPoints(Corners({1, 1, 1}));
    auto& rb = piece.AddComponent<engine::Rigidbody>();
    rb.mass = 20;
    piece.AddComponent<CampPart>();
  }
  parts.AddComponent<CampPartManager>().isTowerManager = tower;
}

// A figure with the given controller, a body look, a ragdoll and its dead look.
GameObject& Figure(GameObject& parent, const std::string& name, Vector3 at, const char* controller) {
  auto& fig = parent.CreateChild(name);
  fig.transform().SetLocalPosition(at);
  fig.AddComponent<engine::Animator>().SetController(controller);
  fig.AddComponent<AnimationManager>();
  auto& look = fig.CreateChild("Mesh");
  look.AddComponent<engine::SkinnedMeshRenderer>().SetMaterial(engine::Material::Find(ENEMY_LOOK));
  look.AddComponent<StickmanMaterialSwapper>().deadMaterial = engine::Material::Find(DEAD_LOOK);
  auto& ragdoll = fig.CreateChild("Ragdoll");
  auto& bone = ragdoll.CreateChild("Hips");
  bone.transform().SetLocalPosition({0, 0.9f, 0});
  bone.AddComponent<engine::Rigidbody>().mass = 10;
  auto& shape = bone.AddComponent<engine::CapsuleCollider>();
  shape.radius = 0.2f;
  shape.height = 0.8f;
  ragdoll.AddComponent<RagdollController>();
  return fig;
}

// A tower: its body, aim point, range test, soldiers and debris.
Tower& BuildTower(GameObject& parent, const std::string& name, const BossTowerInfo& t, FractionSide side,
                  bool friendly) {
  auto& obj = parent.CreateChild(name);
  obj.transform().SetLocalPosition(t.position);
  const Vector3 size{3, 6, 3};
  Body(obj, size);
  AddModel(obj, t.data);
  Tower& tower = friendly ? obj.AddComponent<FriendTower>() : obj.AddComponent<Tower>();
  tower.fractionSide = side;
  tower.towerMesh = &Look(obj, "Body", {0, size.y * 0.5f, 0}, side == FractionSide::Enemy ? ENEMY_LOOK : FRIEND_LOOK);
  tower.towerTarget = &AimPoint(obj, size.y * 0.6f);
  auto& holder = AddHolder<EnemyTargetHolder>(obj);
  if (side == FractionSide::Support) holder.SetEnabled(false);
  for (int i = 0; i < t.soldiers; ++i) {
    auto& soldier = Figure(obj, engine::Format("Soldier_{0}", i + 1), {-0.8f + 1.6f * static_cast<float>(i % 2), size.y, 0},
                           BossContent::CAMP_CONTROLLER);
    auto& unit = soldier.AddComponent<TowerUnit>();
    unit.targetHolder = &holder;
    AddGun<TowerUnitWeapon>(soldier, t.data, holder, {0.3f, 1.2f, 0.5f});
    tower.towerUnits.emplace_back(&unit);
  }
  AddDebris(obj, 4, size, side == FractionSide::Enemy ? ENEMY_LOOK : FRIEND_LOOK, true);
  return tower;
}

void BuildCamp(GameObject& level, const CampInfo& info) {
  auto& group = level.CreateChild("CampGroup");
  auto& camp = group.CreateChild("EnemyCamp");
  camp.transform().SetLocalPosition(info.position);
  const Vector3 size{14, 5, 8};
  Body(camp, size);
  AddModel(camp, info.data);
  auto& up = camp.AddComponent<UpCameraArea>();
  up.isCamp = true;
  auto& boss = camp.AddComponent<EnemyCamp>();
  boss.upCamera = &up;
  boss.targetTransform = &AimPoint(camp, size.y * 0.6f);
  Look(camp, "Walls", {0, size.y * 0.5f, 0}, ENEMY_LOOK);
  boss.forwardWall = &Look(camp, "ForwardWall", {0, size.y * 0.5f, -size.z * 0.5f}, ENEMY_LOOK);
  auto& holder = AddHolder<CampTargetHolder>(camp);
  boss.targetHolder = &holder;
  for (int i = 0; i < info.shooters; ++i) {
    const float x = info.shooters > 1 ? size.x * 0.7f * (static_cast<float>(i) / static_cast<float>(info.shooters - 1) - 0.5f) : 0;
    auto& shooter = Figure(camp, engine::Format("Shooter_{0}", i + 1), {x, size.y, -size.z * 0.3f}, BossContent::CAMP_CONTROLLER);
    shooter.AddComponent<CampUnit>();
    AddGun<UnitWeapon>(shooter, info.data, holder, {0.3f, 1.2f, 0.5f});
  }
  AddDebris(camp, info.debris, size, ENEMY_LOOK, false);
  for (std::size_t i = 0; i < info.towers.size(); ++i)
    BuildTower(group, engine::Format("Tower_{0}", i + 1), info.towers[i], FractionSide::Enemy, false);
  // The camp and its towers: one group, whose defeat counts towards the victory.
  group.AddComponent<EnemyGroup>();
}

std::unique_ptr<GameObject> BuildKaiju(std::size_t index, const UnitData& data) {
  auto root = std::make_unique<GameObject>(KaijuTemplateName(index));
  auto& monster = root->CreateChild("Kaiju");
  const Vector3 size{8, 12, 6};
  Body(monster, size);
  monster.AddComponent<engine::Animator>().SetController(BossContent::KAIJU_CONTROLLER);
  AddModel(monster, data);
  monster.AddComponent<KaijuAnimationManager>();
  auto& up = monster.AddComponent<UpCameraArea>();
  auto& mesh = monster.CreateChild("Mesh");
  auto& body = mesh.AddComponent<engine::SkinnedMeshRenderer>();
  body.SetMaterial(engine::Material::Find(ENEMY_LOOK));
  auto& holder = AddHolder<KaijuTargetHolder>(monster);
  auto& kaiju = monster.AddComponent<Kaiju>();
  kaiju.meshRenderer = &body;
  kaiju.meshTransform = &mesh.transform();
  kaiju.targetTransform = &AimPoint(monster, size.y * 0.5f);
  kaiju.targetHolder = &holder;
  kaiju.upCamera = &up;
  AddGun<UnitWeapon>(monster, data, holder, {0, size.y * 0.8f, size.z * 0.5f});
  // The monster's own group, so its fall counts towards the victory.
  root->AddComponent<EnemyGroup>();
  return root;
}

void BuildKaijuSpawn(GameObject& level, const BossContent& bosses) {
  auto& point = level.CreateChild("KaijuSpawnPoint");
  point.transform().SetLocalPosition(bosses.kaijuPosition);
  point.transform().SetLocalRotation(engine::Euler(0, 180, 0));
  auto& spawn = point.AddComponent<KaijuSpawnPoint>();
  for (std::size_t i = 0; i < bosses.kaijus.size(); ++i) spawn.kaijus.push_back(KaijuTemplateName(i));
}

void BuildMiniBoss(GameObject& level, const MiniBossInfo& info) {
  std::vector<engine::Ref<PatrolPositionManager>> zones;
  for (std::size_t z = 0; z < info.zones.size(); ++z) {
    auto& zone = level.CreateChild(engine::Format("PatrolZone_{0}", z + 1));
    for (std::size_t p = 0; p < info.zones[z].size(); ++p)
      zone.CreateChild(engine::Format("PatrolPosition_{0}", p + 1)).AddComponent<PatrolPosition>().transform().SetLocalPosition(
          info.zones[z][p]);
    zones.emplace_back(&zone.AddComponent<PatrolPositionManager>());
  }
  auto& point = level.CreateChild("MiniBossSpawnPoint");
  // The group wakes with its tank, so the tank is its member.
  auto& group = point.CreateChild("MiniBossGroup");
  group.SetActive(false);
  auto& tank = group.CreateChild("MiniBoss");
  const Vector3 size{3.4f, 2, 5};
  WalkingBody(tank, info.position, size, 2, info.data.moveSpeed, 8);
  AddModel(tank, info.data);
  auto& live = tank.AddComponent<Live>();
  live.isMiniBoss = true;
  live.targetPoint = &AimPoint(tank, size.y * 0.5f);
  auto& movement = tank.AddComponent<MinibossMovement>();
  movement.minCooldown = info.minCooldown;
  movement.maxCooldown = info.maxCooldown;
  tank.AddComponent<TankMiniBoss>().positionManagers = zones;
  auto& mesh = tank.CreateChild("Mesh");
  mesh.AddComponent<VehicleMaterialSwapper>().deadMaterial = engine::Material::Find(DEAD_LOOK);
  Look(mesh, "Hull", {0, size.y * 0.5f, 0}, ENEMY_LOOK);
  auto& parts = mesh.CreateChild("Parts");
  for (int i = 0; i < 3; ++i) {
    auto& part = parts.CreateChild(engine::Format("Part_{0}", i + 1));
    part.transform().SetLocalPosition({0, size.y, -1.0f + static_cast<float>(i)});
    auto& rb = part.AddComponent<engine::Rigidbody>();
    rb.mass = 100;
    rb.isKinematic = true;
    part.AddComponent<engine::MeshCollider>().SetConvexPoints(Corners({1, 0.5f, 1}));
    part.AddComponent<Disabler>();
    part.AddComponent<VehiclePart>();
    part.AddComponent<engine::MeshRenderer>().SetMaterial(engine::Material(ENEMY_LOOK));
  }
  parts.AddComponent<VehiclePartManager>();
  auto& turret = tank.CreateChild("Turret");
  turret.transform().SetLocalPosition({0, size.y, 0});
  auto& holder = AddHolder<EnemyTargetHolder>(turret);
  auto& tower = turret.AddComponent<MiniBossTankTower>();
  tower.targetHolder = &holder;
  tower.live = &live;
  tower.cooldown = info.cooldown;
  auto& gunObject = turret.CreateChild("Gun");
  AddGun<UnitWeapon>(gunObject, info.data, holder, {0, 0.4f, 3}).isBossGun = true;
  point.AddComponent<MiniBossSpawnPoint>().miniBoss = &group;
  group.AddComponent<EnemyGroup>();
}

void BuildBonus(GameObject& level, const BonusInfo& info) {
  auto& monster = level.CreateChild("BonusKaiju");
  const Vector3 size{7, 11, 6};
  WalkingBody(monster, info.position, size, 2.5f, info.moveSpeed, 6);
  monster.AddComponent<engine::Animator>().SetController(BossContent::BONUS_KAIJU_CONTROLLER);
  monster.AddComponent<BonusKaijuAnimator>();
  auto& live = monster.AddComponent<Live>();
  live.targetPoint = &AimPoint(monster, size.y * 0.5f);
  auto& kaiju = monster.AddComponent<BonusLevelKaiju>();
  kaiju.attackDistance = info.attackDistance;
  Look(monster, "Mesh", {0, size.y * 0.5f, 0}, ENEMY_LOOK);
  for (std::size_t i = 0; i < info.towers.size(); ++i) {
    Tower& tower = BuildTower(level, engine::Format("TowerPoint_{0}", i + 1), info.towers[i], FractionSide::Support, true);
    kaiju.towersPoints.emplace_back(&tower.gameObject().AddComponent<TowerPoint>());
  }
  auto& spawn = level.CreateChild("PlayerSpawnPoint");
  spawn.transform().SetLocalPosition(info.vehiclePosition);
  spawn.AddComponent<PlayerSpawnPoint>().squadTemplate = Content::Get().units.playerSquad;
  auto& player = spawn.AddComponent<TowerPoint>();
  player.standsForPlayer = true;
  kaiju.towersPoints.emplace_back(&player);
}

}  // namespace

std::string KaijuTemplateName(std::size_t index) { return engine::Format("Kaiju_{0}", index + 1); }

void RegisterBossTemplates(const BossContent& bosses) {
  for (std::size_t i = 0; i < bosses.kaijus.size(); ++i)
    engine::Templates::Register(KaijuTemplateName(i), [i, data = bosses.kaijus[i]] { return BuildKaiju(i, data); });
}

void FillBossLevel(GameObject& level, LevelType type, const BossContent& bosses) {
  switch (type) {
    case LevelType::CAMP:
      BuildCamp(level, bosses.camp);
      break;
    case LevelType::KAIJU:
      BuildKaijuSpawn(level, bosses);
      break;
    case LevelType::MINIBOSS:
      BuildMiniBoss(level, bosses.miniBoss);
      break;
    case LevelType::BONUS_KAIJU:
      BuildBonus(level, bosses.bonus);
      break;
    default:
      break;
  }
}

}  // namespace game
