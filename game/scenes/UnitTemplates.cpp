#include "game/scenes/UnitTemplates.h"

#include "game/scenes/BattleTemplates.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "game/battle/fighters/AnimationManager.h"
#include "game/battle/fighters/Artillery.h"
#include "game/battle/fighters/ArtilleryUnit.h"
#include "game/battle/fighters/CharacterMovement.h"
#include "game/battle/fighters/Disabler.h"
#include "game/battle/fighters/Helicopter.h"
#include "game/battle/fighters/HelicopterBlades.h"
#include "game/battle/death/ParticleHandler.h"
#include "game/battle/death/RagdollController.h"
#include "game/battle/death/StickmanMaterialSwapper.h"
#include "game/battle/death/StickmanMeshManager.h"
#include "game/battle/fighters/StickmanUnit.h"
#include "game/battle/death/VehicleMaterialSwapper.h"
#include "game/battle/death/VehicleMeshManager.h"
#include "game/battle/death/VehiclePart.h"
#include "game/battle/death/VehiclePartManager.h"
#include "game/board/RandomPositionHandler.h"
#include "game/board/UnitGroup.h"
#include "game/battle/fighters/UnitModel.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector3;

// Where a squad's units stand, relative to the squad's cell: the first in
// front, the others behind it to each side.
const Vector3 FORMATION[] = {{0, 0, 0.6f}, {-1.1f, 0, -0.6f}, {1.1f, 0, -0.6f}};
const Vector3 WEAPON_SIZE{0.08f, 0.08f, 0.7f};

std::vector<Vector3> BoxCorners(Vector3 size, Vector3 center = {0, 0, 0}) {
  Vector3 h = size * 0.5f;
  std::vector<Vector3> out;
  for (int i = 0; i < 8; ++i)
    out.push_back(center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
  return out;
}

void RegisterMesh(const std::string& name, Vector3 size) {
  if (!engine::Mesh::Has(name)) engine::Mesh::Register(engine::Mesh(name, BoxCorners(size, {0, size.y * 0.5f, 0})));
}

engine::MeshRenderer& AddMesh(GameObject& object, const std::string& mesh, const std::string& material) {
  object.AddComponent<engine::MeshFilter>().mesh = engine::Mesh::Find(mesh);
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.SetMaterial(engine::Material::Find(material));
  return renderer;
}

// The parts every army unit has on its root, in creation order: the model
// and animation before the fighter that reads them.
void AddFighterBase(GameObject& root, const UnitTemplateInfo& u) {
  root.AddComponent<engine::Animator>().SetController(u.controller);
  root.AddComponent<UnitModel>().unitData = u.data;
  root.AddComponent<AnimationManager>();
  root.AddComponent<CharacterMovement>();
}

void AddAgent(GameObject& root, float radius, float height, const UnitData& data) {
  auto& agent = root.AddComponent<engine::NavMeshAgent>();
  agent.radius = radius;
  agent.height = height;
  agent.speed = data.moveSpeed;
  agent.acceleration = std::max(8.0f, data.moveSpeed * 3);
  agent.stoppingDistance = 0.1f;
}

// Hips, chest and head: one body (the hips, with the chest and head as its
// children), so the figure falls and is thrown as one; without colliders until
// it dies.
RagdollController& AddRagdoll(GameObject& figure, float radius, float height, engine::Collider& living) {
  auto& ragdoll = figure.CreateChild("Ragdoll");
  struct Bone {
    const char* name;
    float at;  // share of the height
    float mass;
  };
  const Bone bones[] = {{"Hips", 0.5f, 10}, {"Chest", 0.73f, 8}, {"Head", 0.95f, 3}};
  GameObject* hips = nullptr;
  float mass = 0;
  for (const Bone& b : bones) {
    auto& bone = hips ? hips->CreateChild(b.name) : ragdoll.CreateChild(b.name);
    bone.transform().SetLocalPosition({0, height * (hips ? b.at - bones[0].at : b.at), 0});
    auto& shape = bone.AddComponent<engine::CapsuleCollider>();
    shape.radius = radius * 0.5f;
    shape.height = std::max(height * 0.2f, shape.radius * 2);
    if (!hips) hips = &bone;
    mass += b.mass;
  }
  auto& body = hips->AddComponent<engine::Rigidbody>();
  body.mass = mass;
  body.isKinematic = true;
  auto& controller = ragdoll.AddComponent<RagdollController>();
  controller.mainRb = &body;
  controller.capsuleCollider = &living;
  return controller;
}

engine::ParticleSystem& AddEffect(GameObject& object, float duration, bool loop) {
  auto& p = object.AddComponent<engine::ParticleSystem>();
  p.duration = duration;
  p.loop = loop;
  p.playOnAwake = true;
  return p;
}

void AddTargetParts(GameObject& root, engine::Transform& aimParent, float aimHeight, const UnitTemplateInfo& u,
                    const UnitTemplateHooks& hooks, BaseUnit& unit) {
  auto& aim = aimParent.gameObject().CreateChild("TargetPos");
  aim.transform().SetLocalPosition({0, aimHeight, 0});
  unit.targetPos = &aim.transform();
  auto& holder = root.CreateChild("TargetHolder");
  if (hooks.targetHolder) hooks.targetHolder(holder, u);
  if (hooks.gun) hooks.gun(root, u);
}

void BuildStickman(GameObject& root, const UnitTemplateInfo& u, const UnitTemplateHooks& hooks) {
  const float radius = u.body.x, height = u.body.y;
  auto& living = root.AddComponent<engine::CapsuleCollider>();
  living.radius = radius;
  living.height = height;
  living.center = {0, height * 0.5f, 0};
  AddAgent(root, radius, height, u.data);
  AddFighterBase(root, u);
  auto& unit = root.AddComponent<StickmanUnit>();
  unit.fractionSide = u.data.fractionSide;
  auto& disabler = root.AddComponent<Disabler>();

  auto& mesh = root.CreateChild("Mesh");
  unit.meshTransform = &mesh.transform();
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> models;
  for (std::size_t i = 0; i < u.looks.size(); ++i) {
    auto& model = mesh.CreateChild("Model_" + std::to_string(i + 1));
    auto& skin = model.AddComponent<engine::SkinnedMeshRenderer>();
    skin.sharedMesh = engine::Mesh::Find(u.looks[i].front());
    skin.SetMaterial(engine::Material::Find(u.material));
    models.emplace_back(&skin);
  }
  auto& weapon = mesh.CreateChild("Weapon");
  weapon.transform().SetLocalPosition({radius, height * 0.6f, radius});
  AddMesh(weapon, u.weapon, u.material);
  mesh.AddComponent<StickmanMaterialSwapper>().deadMaterial = engine::Material::Find(u.deadMaterial);
  if (u.data.fractionSide == FractionSide::Support) {
    auto& looks = mesh.AddComponent<StickmanMeshManager>();
    looks.meshes = models;
    looks.weapon = weapon.GetComponent<engine::MeshFilter>();
    looks.weaponMesh = engine::Mesh::Find(u.goldWeapon);
    looks.maxTier = UnitContent::STICKMAN_LOOKS;
  }

  RagdollController& ragdoll = AddRagdoll(root, radius, height, living);
  // The smoke rises where the body fell.
  disabler.unitTransform = &ragdoll.mainRb->transform();

  AddTargetParts(root, root.transform(), height * 0.6f, u, hooks, unit);
  auto& dust = root.CreateChild("Dust");
  unit.particle = &AddEffect(dust, 1, true);
  unit.particle->emission.rateOverTime = 0;
}

void BuildCrew(GameObject& crew, const UnitTemplateInfo& u) {
  const float radius = 0.35f, height = 1.7f;
  auto& living = crew.AddComponent<engine::CapsuleCollider>();
  living.radius = radius;
  living.height = height;
  living.center = {0, height * 0.5f, 0};
  crew.AddComponent<engine::Animator>().SetController(u.crewController);
  crew.AddComponent<AnimationManager>();
  auto& body = crew.CreateChild("Body");
  auto& skin = body.AddComponent<engine::SkinnedMeshRenderer>();
  skin.sharedMesh = engine::Mesh::Find(u.looks.front().front());
  skin.SetMaterial(engine::Material::Find(u.material));
  body.AddComponent<StickmanMaterialSwapper>().deadMaterial = engine::Material::Find(u.deadMaterial);
  AddRagdoll(crew, radius, height, living);
  crew.AddComponent<ArtilleryUnit>();
}

void BuildVehicle(GameObject& root, const UnitTemplateInfo& u, const UnitTemplateHooks& hooks) {
  const Vector3 size = u.body;
  const bool flies = u.kind == UnitKind::Helicopter;
  auto& box = root.AddComponent<engine::BoxCollider>();
  box.size = size;
  box.center = {0, size.y * 0.5f + (flies ? Helicopter::FLY_HEIGHT : 0.0f), 0};
  AddAgent(root, std::max(size.x, size.z) * 0.5f, size.y, u.data);
  AddFighterBase(root, u);
  BaseUnit* unit = nullptr;
  Artillery* artillery = nullptr;
  switch (u.kind) {
    case UnitKind::Artillery:
      unit = artillery = &root.AddComponent<Artillery>();
      break;
    case UnitKind::Helicopter:
      unit = &root.AddComponent<Helicopter>();
      break;
    default:
      unit = &root.AddComponent<VehicleUnit>();
      break;
  }
  unit->fractionSide = u.data.fractionSide;
  root.AddComponent<Disabler>().unitTransform = &root.transform();

  // The body, its looks and its wreck parts turn (and, for a helicopter, rise) together.
  auto& mesh = root.CreateChild("Mesh");
  unit->meshTransform = &mesh.transform();
  mesh.AddComponent<VehicleMaterialSwapper>().deadMaterial = engine::Material::Find(u.deadMaterial);
  std::vector<Meshes> sets;
  for (std::size_t i = 0; i < u.looks.size(); ++i) {
    auto& look = mesh.CreateChild("Look_" + std::to_string(i + 1));
    Meshes set;
    for (const auto& name : u.looks[i]) set.meshes.emplace_back(&AddMesh(look.CreateChild(name), name, u.material));
    sets.push_back(std::move(set));
  }
  if (u.data.fractionSide == FractionSide::Support) mesh.AddComponent<VehicleMeshManager>().meshes = sets;
  if (flies) {
    auto& rotor = mesh.CreateChild("Rotor");
    rotor.transform().SetLocalPosition({0, size.y, 0});
    rotor.AddComponent<HelicopterBlades>();
  }

  auto& parts = mesh.CreateChild("Parts");
  for (std::size_t i = 0; i < u.parts.size(); ++i) {
    const WreckPartInfo& info = u.parts[i];
    auto& part = parts.CreateChild("Part_" + std::to_string(i + 1));
    part.transform().SetLocalPosition(info.position);
    auto& body = part.AddComponent<engine::Rigidbody>();
    body.mass = 100;
    body.isKinematic = true;
    part.AddComponent<engine::MeshCollider>().SetConvexPoints(BoxCorners(info.size));
    part.AddComponent<Disabler>();
    part.AddComponent<VehiclePart>();
    AddMesh(part, info.mesh, u.material);
  }
  parts.AddComponent<VehiclePartManager>();

  if (artillery) {
    auto& crew = root.CreateChild("Crew");
    crew.transform().SetLocalPosition({0, 0, -size.z * 0.5f - 0.6f});
    BuildCrew(crew, u);
    artillery->artilleryUnit = crew.GetComponent<ArtilleryUnit>();
  }
  // A helicopter's aim point rises with its body.
  AddTargetParts(root, flies ? mesh.transform() : root.transform(), size.y * 0.5f, u, hooks, *unit);
}

void BuildUnit(GameObject& root, const UnitTemplateInfo& u, const UnitTemplateHooks& hooks) {
  if (u.kind == UnitKind::Stickman)
    BuildStickman(root, u, hooks);
  else
    BuildVehicle(root, u, hooks);
}

std::unique_ptr<GameObject> BuildSquad(const UnitTemplateInfo& u, const UnitTemplateHooks& hooks) {
  auto root = std::make_unique<GameObject>(u.squad);
  // A loaded or merged squad keeps this scale; a bought one grows into it.
  root->transform().SetLocalScale(Vector3(UnitGroup::BOARD_SCALE));
  UnitGroup& group =
      u.kind == UnitKind::Stickman ? root->AddComponent<UnitGroup>() : root->AddComponent<VehicleGroup>();
  group.unitType = u.type;
  for (std::size_t i = 0; i < std::size(FORMATION); ++i) {
    auto& point = root->CreateChild("Position_" + std::to_string(i + 1));
    point.transform().SetLocalPosition(FORMATION[i]);
    if (hooks.formationPoint) hooks.formationPoint(point);
    group.positions.emplace_back(&point.transform());
  }
  // Each unit walks to a point of its own that scatters from the squad's place.
  root->AddComponent<RandomPositionHandler>().positionTemplate = FORMATION_POINT_TEMPLATE;
  if (hooks.squad) hooks.squad(*root);
  return root;
}

void RegisterAssets(const UnitContent& content) {
  for (const auto& m : content.materials) {
    engine::Material material(m.name, "Standard");
    material.SetColor(m.color);
    engine::Material::Register(std::move(material));
  }
  for (const auto* list : {&content.support, &content.enemies})
    for (const auto& u : *list) {
      Vector3 size = u.kind == UnitKind::Stickman ? Vector3(u.body.x * 2, u.body.y, u.body.x * 2) : u.body;
      for (const auto& look : u.looks)
        for (const auto& mesh : look) RegisterMesh(mesh, size);
      for (const auto* weapon : {&u.weapon, &u.goldWeapon})
        if (!weapon->empty()) RegisterMesh(*weapon, WEAPON_SIZE);
      for (const auto& part : u.parts) RegisterMesh(part.mesh, part.size);
      engine::Resources::Register<UnitData>(u.name, u.data);
    }
  for (const auto& c : content.controllers) engine::AnimatorControllers::Register(c);
  for (const auto& p : content.projectiles) engine::Resources::Register<ProjectileData>(p.name, p.data);
  engine::Resources::Register<EnemyTierData>(ENEMY_TIERS, content.enemyTiers);
}

}  // namespace

std::unique_ptr<GameObject> BuildPooledEffect(const std::string& name, const std::string& pool, float duration) {
  auto root = std::make_unique<GameObject>(name);
  AddEffect(*root, duration, false);
  root->AddComponent<ParticleHandler>().poolName = pool;
  return root;
}

void RegisterUnitTemplates(const UnitContent& content, const UnitTemplateHooks& hooks) {
  RegisterAssets(content);
  for (const auto* list : {&content.support, &content.enemies})
    for (const auto& u : *list)
      engine::Templates::Register(u.name, [u, hooks] {
        auto root = std::make_unique<GameObject>(u.name);
        BuildUnit(*root, u, hooks);
        return root;
      });
  for (const auto& u : content.support)
    engine::Templates::Register(u.squad, [u, hooks] { return BuildSquad(u, hooks); });

  for (const auto& g : content.enemyGroups) {
    std::vector<UnitTemplateInfo> members;
    for (const auto& m : g.members)
      if (const UnitTemplateInfo* u = content.FindUnit(m.unit)) members.push_back(*u);
    engine::Templates::Register(g.name, [g, members, hooks] {
      auto root = std::make_unique<GameObject>(g.name);
      for (std::size_t i = 0; i < g.members.size() && i < members.size(); ++i) {
        auto& child = root->CreateChild(members[i].name);
        child.transform().SetLocalPosition(g.members[i].position);
        child.transform().SetLocalRotation(engine::Euler(0, g.members[i].yaw, 0));
        BuildUnit(child, members[i], hooks);
      }
      if (hooks.enemyGroup) hooks.enemyGroup(*root, g);
      return root;
    });
  }

  engine::Templates::Register(DEATH_POOF_TEMPLATE,
                              [] { return BuildPooledEffect(DEATH_POOF_TEMPLATE, Disabler::POOF_POOL, 1.0f); });
  engine::Templates::Register(EXPLOSION_TEMPLATE,
                              [] { return BuildPooledEffect(EXPLOSION_TEMPLATE, VehicleUnit::EXPLOSION_POOL, 1.5f); });
}

void CreateFighterPools() {
  engine::ObjectPool::CreatePool(Disabler::POOF_POOL, DEATH_POOF_TEMPLATE, 16);
  engine::ObjectPool::CreatePool(VehicleUnit::EXPLOSION_POOL, EXPLOSION_TEMPLATE, 4);
}

}  // namespace game
