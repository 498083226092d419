#include "game/scenes/BattleTemplates.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/resources/Templates.h"
#include "game/battle/fighters/AnimationCurve.h"
#include "game/battle/level/BattleLayers.h"
#include "game/battle/level/BattlefieldNavigation.h"
#include "game/battle/level/EnemyGroup.h"
#include "game/battle/level/EnemyGroupTrigger.h"
#include "game/battle/level/EnemySpawnPoint.h"
#include "game/battle/targeting/EnemyTargetHolder.h"
#include "game/battle/weapons/ExplosionProjectile.h"
#include "game/battle/level/FinishPoint.h"
#include "game/battle/weapons/FireballProjectile.h"
#include "game/battle/level/Ground.h"
#include "game/battle/weapons/MultipleWeapon.h"
#include "game/battle/death/ParticleHandler.h"
#include "game/battle/targeting/SupportTargetHolder.h"
#include "game/battle/weapons/TowerUnitWeapon.h"
#include "game/battle/fighters/UnitPosition.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector3;

struct PoolEntry {
  std::string pool;
  std::string templateName;
  int prewarm = 0;
};

// The pools the registered templates fill, kept by the running engine.
struct PoolList {
  std::vector<PoolEntry> entries;
};
std::vector<PoolEntry>& Pools() { return engine::Engine::Current().Owned<PoolList>().entries; }

std::string HitParticleTemplateName(const std::string& particle) { return "Fx_Hit_" + particle; }

// The holder's own box: small, since nothing reads its contacts; the Kaiju
// and camp kinds stretch it.

// The army kinds carry no trigger box: nothing reads its contacts.
void FillTargetHolder(GameObject& holder, const UnitTemplateInfo& u) {
  holder.layer = BATTLE_TRIGGER_LAYER;
  if (u.data.fractionSide == FractionSide::Support)
    holder.AddComponent<SupportTargetHolder>();
  else
    holder.AddComponent<EnemyTargetHolder>();
}

Vector3 DefaultMuzzle(const UnitTemplateInfo& u) {
  if (u.kind == UnitKind::Stickman) return {u.body.x, u.body.y * 0.6f, u.body.x + 0.35f};
  return {0, u.body.y * 0.75f, u.body.z * 0.5f};
}

const SoundSO* FindSound(const std::vector<SoundSO>& sounds, const std::string& name) {
  if (name.empty()) return nullptr;
  for (const auto& s : sounds)
    if (s.soundName == name) return &s;
  return nullptr;
}

void AddGun(GameObject& root, const UnitTemplateInfo& u, const GunInfo* gun, const SoundSO* sound) {
  const GunKind kind = gun ? gun->kind : GunKind::UnitWeapon;
  UnitWeapon* weapon = nullptr;
  switch (kind) {
    case GunKind::MultipleWeapon:
      weapon = &root.AddComponent<MultipleWeapon>();
      break;
    case GunKind::TowerUnitWeapon:
      weapon = &root.AddComponent<TowerUnitWeapon>();
      break;
    default:
      weapon = &root.AddComponent<UnitWeapon>();
      break;
  }
  weapon->projectilePool = u.data.projectilePool;
  weapon->isBossGun = gun && gun->isBossGun;
  if (sound) weapon->shootSound = *sound;
  weapon->targetHolder = root.GetComponentInChildren<TargetHolder>(true);

  // The muzzles turn with the body.
  engine::Transform* body = root.transform().Find("Mesh");
  GameObject& parent = body ? body->gameObject() : root;
  std::vector<Vector3> muzzles = gun ? gun->muzzles : std::vector<Vector3>{DefaultMuzzle(u)};
  std::vector<engine::Ref<engine::Transform>> points;
  for (std::size_t i = 0; i < muzzles.size(); ++i) {
    auto& point = parent.CreateChild(muzzles.size() == 1 ? "ShootPoint" : "ShootPoint_" + std::to_string(i + 1));
    point.transform().SetLocalPosition(muzzles[i]);
    points.emplace_back(&point.transform());
  }
  weapon->shootPoint = points.front();
  if (auto* multiple = dynamic_cast<MultipleWeapon*>(weapon)) multiple->shootPoints = points;
}

void FillEnemyGroup(GameObject& group, const EnemyGroupInfo& info) {
  group.AddComponent<EnemyGroup>();
  if (info.members.empty()) return;
  Vector3 lo = info.members.front().position, hi = lo;
  for (const auto& m : info.members) {
    lo = {std::min(lo.x, m.position.x), 0, std::min(lo.z, m.position.z)};
    hi = {std::max(hi.x, m.position.x), 0, std::max(hi.z, m.position.z)};
  }
  auto& volume = group.CreateChild("WakeTrigger");
  volume.layer = BATTLE_TRIGGER_LAYER;
  // Its own body, so that fighters without one are reported.
  auto& body = volume.AddComponent<engine::Rigidbody>();
  body.isKinematic = true;
  body.useGravity = false;
  auto& box = volume.AddComponent<engine::BoxCollider>();
  box.isTrigger = true;
  box.center = {(lo.x + hi.x) * 0.5f, GROUP_WAKE_HEIGHT * 0.5f, (lo.z + hi.z) * 0.5f};
  box.size = {hi.x - lo.x + 2 * GROUP_WAKE_MARGIN, GROUP_WAKE_HEIGHT, hi.z - lo.z + 2 * GROUP_WAKE_MARGIN};
  volume.AddComponent<EnemyGroupTrigger>();
}

engine::Gradient TrailGradient(engine::Color c) {
  engine::Gradient g;
  g.SetKeys({{c, 0}, {c, 1}}, {{c.a, 0}, {0, 1}});
  return g;
}

std::unique_ptr<GameObject> BuildProjectile(const ProjectileTemplateInfo& info) {
  auto root = std::make_unique<GameObject>(ProjectileTemplateName(info.name));
  root->layer = PROJECTILE_LAYER;
  auto& body = root->AddComponent<engine::Rigidbody>();
  body.isKinematic = true;
  body.useGravity = false;
  auto& contact = root->AddComponent<engine::SphereCollider>();
  contact.radius = info.radius;
  contact.isTrigger = true;
  auto& trail = root->AddComponent<engine::TrailRenderer>();
  trail.time = info.trailTime;
  trail.startWidth = info.trailWidth;
  trail.endWidth = 0;

  Projectile* p = nullptr;
  switch (info.kind) {
    case ProjectileKind::FireballProjectile: {
      auto& fireball = root->AddComponent<FireballProjectile>();
      auto& flame = root->CreateChild("Fx").AddComponent<engine::ParticleSystem>();
      flame.playOnAwake = false;
      flame.loop = true;
      fireball.fx = &flame;
      p = &fireball;
      break;
    }
    case ProjectileKind::ExplosionProjectile:
      p = &root->AddComponent<ExplosionProjectile>();
      break;
    default:
      p = &root->AddComponent<Projectile>();
      break;
  }
  if (auto* shell = dynamic_cast<ExplosionProjectile*>(p)) {
    shell->collidersLength = info.splashBuffer;
    shell->layerMask = SPLASH_LAYERS;
  }
  p->projectileData = info.data;
  p->minSpeed = info.minSpeed;
  p->maxSpeed = info.maxSpeed;
  p->maxSpeedDistance = info.maxSpeedDistance;
  std::vector<Keyframe> keys;
  for (const auto& k : info.trajectory) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
  p->yFlyTrajectory = AnimationCurve(std::move(keys));
  p->yFlyWeigth = info.yFlyWeigth;
  p->supportGradient = TrailGradient(info.supportColor);
  p->enemyGradient = TrailGradient(info.enemyColor);
  p->hitParticle = info.hitParticle;
  return root;
}

std::unique_ptr<GameObject> BuildHitParticle(const HitParticleInfo& info) {
  auto root = std::make_unique<GameObject>(HitParticleTemplateName(info.name));
  auto& p = root->AddComponent<engine::ParticleSystem>();
  p.duration = info.duration;
  p.loop = false;
  p.playOnAwake = true;
  root->AddComponent<ParticleHandler>().poolName = info.name;
  return root;
}

}  // namespace

std::string ProjectileTemplateName(std::string_view projectile) { return "Projectile_" + std::string(projectile); }

UnitTemplateHooks MakeBattleHooks(const BattleContent& battle, const std::vector<SoundSO>& sounds) {
  UnitTemplateHooks hooks;
  hooks.targetHolder = FillTargetHolder;
  std::vector<GunInfo> guns = battle.guns;
  hooks.gun = [guns, sounds](GameObject& root, const UnitTemplateInfo& u) {
    const GunInfo* gun = nullptr;
    for (const auto& g : guns)
      if (g.unit == u.name) gun = &g;
    AddGun(root, u, gun, FindSound(sounds, u.data.shootSound));
  };
  hooks.formationPoint = [](GameObject& point) { point.AddComponent<UnitPosition>(); };
  hooks.enemyGroup = FillEnemyGroup;
  return hooks;
}

void RegisterBattleTemplates(const BattleContent& battle) {
  std::vector<PoolEntry>& pools = Pools();
  pools.clear();
  for (const auto& h : battle.hitParticles) {
    engine::Templates::Register(HitParticleTemplateName(h.name), [h] { return BuildHitParticle(h); });
    pools.push_back({h.name, HitParticleTemplateName(h.name), h.prewarm});
  }
  for (const auto& p : battle.projectiles) {
    engine::Templates::Register(ProjectileTemplateName(p.name), [p] { return BuildProjectile(p); });
    pools.push_back({p.name, ProjectileTemplateName(p.name), p.prewarm});
  }
  engine::Templates::Register(FORMATION_POINT_TEMPLATE, [] {
    auto root = std::make_unique<GameObject>(FORMATION_POINT_TEMPLATE);
    root->AddComponent<UnitPosition>();
    return root;
  });
}

void CreateProjectilePools() {
  for (const PoolEntry& p : Pools()) engine::ObjectPool::CreatePool(p.pool, p.templateName, p.prewarm);
  engine::Physics::IgnoreLayerCollision(PROJECTILE_LAYER, PROJECTILE_LAYER);
  engine::Physics::IgnoreLayerCollision(PROJECTILE_LAYER, BATTLE_TRIGGER_LAYER);
  engine::Physics::IgnoreLayerCollision(BATTLE_TRIGGER_LAYER, BATTLE_TRIGGER_LAYER);
}

void SetUpRemainsLayer(int edgeLayer) {
  for (int layer = 0; layer < engine::LayerMask::LAYER_COUNT; ++layer)
    engine::Physics::IgnoreLayerCollision(REMAINS_LAYER, layer, layer != GROUND_LAYER && layer != edgeLayer);
}

void FillLevelTemplate(GameObject& level, const LevelLayoutInfo& layout, int edgeLayer, std::size_t crowdCapacity) {
  auto& ground = level.CreateChild("Ground");
  ground.layer = GROUND_LAYER;
  ground.transform().SetLocalPosition(layout.groundCenter);
  ground.AddComponent<engine::BoxCollider>().size = layout.groundSize;
  ground.AddComponent<Ground>();
  // The units walk on the ground's top.
  auto& navigation = level.AddComponent<BattlefieldNavigation>();
  navigation.ground.push_back({layout.groundCenter, layout.groundSize, 0});
  navigation.crowdCapacity = crowdCapacity;

  // Walls just outside the ground, from its bottom to above its top, so that
  // nothing driven off the navigation mesh leaves the battlefield.  Shells
  // pass them: they are neither ground nor fighters.
  const engine::Vector3 c = layout.groundCenter, s = layout.groundSize;
  const float t = layout.edgeThickness, bottom = c.y - s.y / 2, top = c.y + s.y / 2 + layout.edgeHeight;
  const float y = (bottom + top) / 2, h = top - bottom;
  struct Edge {
    const char* name;
    engine::Vector3 at, size;
  };
  const Edge edges[] = {
      {"Edge_Left", {c.x - (s.x + t) / 2, y, c.z}, {t, h, s.z + 2 * t}},
      {"Edge_Right", {c.x + (s.x + t) / 2, y, c.z}, {t, h, s.z + 2 * t}},
      {"Edge_Back", {c.x, y, c.z - (s.z + t) / 2}, {s.x, h, t}},
      {"Edge_Front", {c.x, y, c.z + (s.z + t) / 2}, {s.x, h, t}},
  };
  for (const Edge& e : edges) {
    auto& wall = level.CreateChild(e.name);
    wall.layer = edgeLayer;
    wall.transform().SetLocalPosition(e.at);
    wall.AddComponent<engine::BoxCollider>().size = e.size;
  }

  auto& finish = level.CreateChild("FinishPoint");
  finish.transform().SetLocalPosition({0, 0, layout.finishZ});
  finish.AddComponent<FinishPoint>();

  for (std::size_t i = 0; i < layout.enemySpawns.size(); ++i) {
    const SpawnPointInfo& s = layout.enemySpawns[i];
    auto& point = level.CreateChild("EnemySpawnPoint_" + std::to_string(i + 1));
    point.transform().SetLocalPosition(s.position);
    point.transform().SetLocalRotation(engine::Euler(0, s.yaw, 0));
    point.AddComponent<EnemySpawnPoint>();
  }
}

}  // namespace game
