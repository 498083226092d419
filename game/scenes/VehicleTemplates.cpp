#include "game/scenes/VehicleTemplates.h"

#include <algorithm>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Image.h"
#include "game/battle/fighters/AnimationManager.h"
#include "game/battle/level/BattleLayers.h"
#include "game/battle/targeting/PlayerTargetHolder.h"
#include "game/board/UnitGroup.h"
#include "game/camera/CameraHandler.h"
#include "game/camera/VirtualCamera.h"
#include "game/data/Content.h"
#include "game/data/VehicleContent.h"
#include "game/progression/SkinShop.h"
#include "game/ui/UiBuild.h"
#include "game/vehicle/GoldVehicleManager.h"
#include "game/ui/HudBars.h"
#include "game/vehicle/PlayerController.h"
#include "game/vehicle/PlayerModel.h"
#include "game/vehicle/PlayerTierManager.h"
#include "game/bosses/BonusKaiju.h"
#include "game/vehicle/PlayerWeapon.h"
#include "game/vehicle/UpgradeBar.h"
#include "game/vehicle/UpgradeMenu.h"

namespace game {

namespace {

constexpr const char* BONUS_GUN_SOUND = "BonusGunShot";

using engine::GameObject;
using engine::Vector3;

engine::MeshRenderer& Part(GameObject& parent, const std::string& name, Vector3 at, const std::string& material) {
  auto& g = parent.CreateChild(name);
  g.transform().SetLocalPosition(at);
  auto& r = g.AddComponent<engine::MeshRenderer>();
  r.SetMaterial(engine::Material(material));
  return r;
}

SoundSO SoundOf(const std::vector<SoundSO>& sounds, const std::string& name) {
  for (const auto& s : sounds)
    if (!name.empty() && s.soundName == name) return s;
  return {};
}

// A tier body wears the shop's skin on every part painted in its body colour,
// and on the guards over its tracks (the second slot of the tracks' skinned mesh).
void AddSkinSlots(GameObject& root, const VehicleBodyInfo& b, const TankMeshSwapper& swapper) {
  auto& skins = root.AddComponent<SkinManager>();
  std::vector<engine::MeshRenderer*> painted;
  auto paint = [&](engine::MeshRenderer* renderer) {
    if (!renderer || std::find(painted.begin(), painted.end(), renderer) != painted.end()) return;
    painted.push_back(renderer);
    auto& slot = renderer->gameObject().AddComponent<SkinMR>();
    slot.meshRenderer = renderer;
    skins.skins.emplace_back(&slot);
  };
  for (const auto* list : {&swapper.meshes, &swapper.damageMeshes, &swapper.healthMeshes})
    for (const auto& r : *list) paint(dynamic_cast<engine::MeshRenderer*>(r.get()));
  auto& tracks = root.CreateChild("Tracks");
  tracks.transform().SetLocalPosition({0, b.size.y * 0.2f, 0});
  auto& trackMesh = tracks.AddComponent<engine::SkinnedMeshRenderer>();
  trackMesh.SetMaterials({engine::Material("Tracks"), engine::Material(b.material)});
  auto& guards = tracks.AddComponent<SkinSMR>();
  guards.SMRenderer = &trackMesh;
  guards.materialID = 1;
  skins.skins.emplace_back(&guards);
}

// A body: hull, armour plates (the health meshes), a turret with its guns.
std::unique_ptr<GameObject> BuildBody(const VehicleBodyInfo& b, const VehicleContent& v, const std::vector<SoundSO>& sounds,
                                      bool gold, int goldType) {
  auto root = std::make_unique<GameObject>(b.name);
  auto& hull = Part(*root, "Hull", {0, b.size.y * 0.5f, 0}, b.material);
  auto& barPos = root->CreateChild("HealthBarPos");
  barPos.transform().SetLocalPosition({0, b.healthBarHeight, 0});
  root->AddComponent<HealthBarPosSet>().healthBarPos = &barPos.transform();

  auto& turret = root->CreateChild("Turret");
  turret.transform().SetLocalPosition({0, b.size.y, 0});
  auto& turretLook = turret.AddComponent<engine::MeshRenderer>();
  turretLook.SetMaterial(engine::Material(b.material));
  TowerRotater& rotater = gold ? turret.AddComponent<GoldTowerRotater>() : turret.AddComponent<TowerRotater>();

  std::vector<engine::Ref<engine::Renderer>> damageMeshes{&turretLook};
  for (int i = 1; i < 3; ++i) damageMeshes.emplace_back(&Part(turret, engine::Format("GunMount{0}", i), {0, 0.3f * i, -0.4f * i}, b.material));
  auto& manager = root->AddComponent<WeaponManager>();
  for (std::size_t i = 0; i < b.guns.size(); ++i) {
    const VehicleGunInfo& g = b.guns[i];
    auto& gunObject = turret.CreateChild(engine::Format("Gun{0}", i));
    PlayerWeapon* weapon = nullptr;
    if (g.isDouble) {
      auto& dw = gunObject.AddComponent<DoubleWeapon>();
      auto& second = gunObject.CreateChild("SecondMuzzle");
      second.transform().SetLocalPosition(g.secondMuzzle - Vector3(0, b.size.y, 0));
      dw.secondShootPoint = &second.transform();
      weapon = &dw;
    } else {
      weapon = &gunObject.AddComponent<PlayerWeapon>();
    }
    auto& muzzle = gunObject.CreateChild("Muzzle");
    muzzle.transform().SetLocalPosition(g.muzzle - Vector3(0, b.size.y, 0));
    weapon->shootPoint = &muzzle.transform();
    weapon->projectilePool = g.projectile;
    weapon->shootSound = SoundOf(sounds, g.sound);
    weapon->shootCount = g.shootCount;
    weapon->meshRenderer = damageMeshes[static_cast<std::size_t>(gold ? 0 : g.damageMesh)];
    manager.weapons.emplace_back(weapon);
    manager.damageModifier.push_back(g.damageModifier);
  }
  // The hand-fired gun of the bonus level, on a barrel that pitches with the aim.
  auto& barrel = turret.CreateChild("Barrel");
  auto& bonusGun = barrel.AddComponent<BonusLevelWeapon>();
  bonusGun.projectilePool = b.guns.empty() ? std::string() : b.guns.front().projectile;
  bonusGun.shootSound = SoundOf(sounds, BONUS_GUN_SOUND);
  auto& bonusMuzzle = barrel.CreateChild("Muzzle");
  bonusMuzzle.transform().SetLocalPosition({0, 0.3f, b.size.z * 0.6f});
  bonusGun.shootPoint = &bonusMuzzle.transform();
  turret.AddComponent<WeaponLookAt>().weaponTransform = &barrel.transform();
  manager.bonusWeapon = &bonusGun;

  engine::Material dead(v.deadMaterial);
  std::vector<engine::Ref<engine::Renderer>> meshes{&hull, &turretLook};
  if (gold) {
    auto& swapper = root->AddComponent<GoldTankMeshSwapper>();
    swapper.meshes = meshes;
    swapper.deadMaterial = dead;
    auto& animator = root->AddComponent<engine::Animator>();
    animator.SetController(b.controller);
    if (goldType == static_cast<int>(GoldVehicleType::Helicopter))
      root->AddComponent<HelicopterAnimHandler>().towerRotater = &rotater;
    else
      root->AddComponent<MechaAnimHandler>().animator = &animator;
  } else {
    auto& swapper = root->AddComponent<TankMeshSwapper>();
    swapper.damageMeshes = damageMeshes;
    for (int i = 0; i < 3; ++i)
      swapper.healthMeshes.emplace_back(
          &Part(*root, engine::Format("Armour{0}", i), {0, b.size.y * 0.5f, b.size.z * (0.3f * i - 0.3f)}, b.material));
    swapper.meshes = meshes;
    swapper.deadMaterial = dead;
    AddSkinSlots(*root, b, swapper);
  }
  return root;
}

// The health bar over the vehicle: a world-space slider and its number.
void BuildHealthBar(GameObject& anchor) {
  auto& bar = anchor.CreateChild("HealthBar");
  bar.AddComponent<engine::CanvasGroup>();
  auto& content = bar.CreateChild("Content");
  auto& group = content.AddComponent<engine::CanvasGroup>();
  auto& slider = content.CreateChild("Slider").AddComponent<engine::Slider>();
  slider.SetMinValue(0);
  auto& text = content.CreateChild("Health").AddComponent<engine::Text>();
  auto& hb = bar.AddComponent<HealthBar>();
  hb.canvasGroup = &group;
  hb.healthText = &text;
}

std::unique_ptr<GameObject> BuildPlayerSquad(const std::string& squadName, const VehicleContent& v,
                                             const PlayerSquadLook& look) {
  auto root = std::make_unique<GameObject>(squadName);
  auto& group = root->AddComponent<UnitGroup>();
  group.unitType = UnitType::Player;
  group.isPlayer = true;

  auto& car = root->CreateChild("PlayerVehicle");
  car.AddComponent<engine::Animator>().SetController(v.controller);
  car.AddComponent<AnimationManager>();
  auto& model = car.AddComponent<PlayerModel>();
  model.unitData = v.unitData;
  model.healthSO = v.health;
  model.damageSO = v.damage;
  auto& fx = car.CreateChild("UpgradeFX").AddComponent<engine::ParticleSystem>();
  fx.playOnAwake = false;
  fx.loop = false;
  model.upgradeFx = &fx;
  auto& rb = car.AddComponent<engine::Rigidbody>();
  rb.useGravity = false;
  rb.mass = 20;
  rb.constraints = engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation;
  auto& box = car.AddComponent<engine::BoxCollider>();
  box.size = v.body;
  box.center = {0, v.body.y * 0.5f, 0};
  auto& agent = car.AddComponent<engine::NavMeshAgent>();
  agent.updatePosition = true;  // it follows the body; the crowd steers around it
  agent.updateRotation = false;
  agent.radius = v.body.x * 0.5f;
  car.AddComponent<PlayerNavMeshManager>();

  auto& aim = car.CreateChild("TargetPoint");
  aim.transform().SetLocalPosition({0, v.body.y * 0.5f, 0});
  auto& boom = car.CreateChild("ExplosionFX").AddComponent<engine::ParticleSystem>();
  boom.playOnAwake = false;
  boom.loop = false;

  auto& ram = car.CreateChild("Ram");
  ram.layer = BATTLE_TRIGGER_LAYER;
  auto& ramVolume = ram.AddComponent<engine::SphereCollider>();
  ramVolume.isTrigger = true;
  ramVolume.radius = v.body.z * 0.55f;
  ramVolume.center = {0, v.body.y * 0.5f, 0};
  ram.AddComponent<Ram>();

  auto& tiersObject = car.CreateChild("TierManager");
  auto& anchor = tiersObject.CreateChild("SpawnAnchor");
  auto& barAnchor = tiersObject.CreateChild("HealthBarAnchor");
  barAnchor.transform().SetLocalPosition({0, 3.5f, 0});
  auto& holderObject = tiersObject.CreateChild("TargetHolder");
  holderObject.layer = BATTLE_TRIGGER_LAYER;
  holderObject.AddComponent<engine::SphereCollider>().radius = static_cast<float>(v.unitData.attackDistance);
  auto& holder = holderObject.AddComponent<PlayerTargetHolder>();
  auto& tiers = tiersObject.AddComponent<PlayerTierManager>();
  for (const auto& t : v.tiers) tiers.tiers.push_back(t.name);
  for (const auto& g : v.goldBodies) tiers.goldTiers.push_back(g.name);
  tiers.spawnParent = &anchor.transform();
  tiers.healthBarTransform = &barAnchor.transform();
  tiers.targetHolder = &holder;
  BuildHealthBar(barAnchor);

  auto& controller = car.AddComponent<PlayerController>();
  controller.targetPos = &aim.transform();
  controller.layerMask = 1 << v.obstacleLayer;
  controller.targetHolder = &holder;
  controller.explosionFx = &boom;
  group.playerController = &controller;
  if (look) look(*root, car);
  return root;
}

}  // namespace

void RegisterVehicleTemplates(const GameContent& content, PlayerSquadLook look) {
  std::shared_ptr<const VehicleContent> v = content.vehicle;
  if (!v) return;
  for (const auto& controller : v->animators) engine::AnimatorControllers::Register(controller);
  engine::Templates::Register(content.units.playerSquad, [v, name = content.units.playerSquad, look] {
    return BuildPlayerSquad(name, *v, look);
  });
  for (const auto& body : v->tiers)
    engine::Templates::Register(body.name, [body, v, sounds = content.sounds] { return BuildBody(body, *v, sounds, false, 0); });
  for (std::size_t i = 0; i < v->goldBodies.size(); ++i)
    engine::Templates::Register(v->goldBodies[i].name, [body = v->goldBodies[i], v, sounds = content.sounds, i] {
      return BuildBody(body, *v, sounds, true, static_cast<int>(i));
    });
}

void BuildUpgradeWindow(GameObject& page, const GameContent& content) {
  const VehicleContent& v = *content.vehicle;
  auto& menu = page.AddComponent<UpgradeMenu>();
  menu.tierSaveKey = v.tierSaveKey;
  menu.healthSO = v.health;
  menu.damageSO = v.damage;
  menu.economicSO = content.economy;
  int row = 0;
  for (UpgradeType type : {UpgradeType::Health, UpgradeType::Damage}) {
    const std::string name = type == UpgradeType::Health ? "HealthBar" : "DamageBar";
    auto& barObject = ui::CreateChild(page, name + "Upgrade", ui::Centered({900, 220}, {0, 300.0f - 280 * row++}));
    auto& bar = barObject.AddComponent<UpgradeBar>();
    bar.upgradeType = type;
    bar.slider = &ui::CreateChild(barObject, "Slider", ui::Centered({500, 60}, {-150, 0})).AddComponent<engine::Slider>();
    bar.levelText = &ui::CreateChild(barObject, "Level", ui::Centered({120, 60}, {-150, 60})).AddComponent<engine::Text>();
    auto& pressable = ui::CreateButton(barObject, name + "Button", ui::Centered({260, 180}, {300, 0}), "Upgrade");
    auto& look = pressable.gameObject().AddComponent<UpgradeBarButton>();
    look.button = &pressable;
    for (const char* state : {"GemLook", "VideoLook", "MaxLook"}) {
      auto& obj = ui::CreateChild(pressable.gameObject(), state, ui::Stretch());
      auto& label = obj.AddComponent<engine::Text>();
      label.raycastTarget = false;
      if (obj.name() == "GemLook") bar.priseText = &label;
      if (obj.name() == "VideoLook") label.text = "AD";
      if (obj.name() == "MaxLook") label.text = "MAX";
      look.stateObjects.emplace_back(&obj);
    }
    look.ChangeButtonState(ButtonStates::STANDARD);
    bar.button = &look;
  }
  auto& panelObject = ui::CreateChild(page, "TierPanel", ui::Centered({700, 260}, {0, -320}));
  panelObject.AddComponent<engine::CanvasGroup>();
  auto& panel = panelObject.AddComponent<UpgradeTierPanel>();
  ui::CreateButton(panelObject, "TierUpgradeButton", ui::Centered({520, 200}, {0, 0}), "Next tier");
  panel.upgradePriseText = &ui::CreateChild(panelObject, "TierPrise", ui::Centered({200, 60}, {0, -130})).AddComponent<engine::Text>();
  panel.ButtonCanvasGroup(0, false, 0);
  menu.tierButton = &panel;
}

CameraServices BuildCameras(engine::Scene& scene, const GameContent& content, engine::GameObject& mainCamera) {
  const VehicleContent& v = *content.vehicle;
  auto& rig = scene.CreateGameObject("Cameras");
  auto& target = scene.CreateGameObject("CameraTarget").AddComponent<CameraTarget>();
  auto& handler = rig.AddComponent<CameraHandler>();
  handler.cameraTarget = &target;
  handler.gain = v.shakeGain;
  // Before the attack the target rests on the board's middle.
  auto& rest = rig.CreateChild("BoardCentre");
  target.target = &rest.transform();
  for (const CameraInfo& info : v.cameras) {
    auto& g = rig.CreateChild(engine::Format("{0}", info.type));
    auto& cam = g.AddComponent<VirtualCamera>();
    cam.fieldOfView = info.fieldOfView;
    g.transform().SetRotation(engine::Euler(info.pitch, 0, 0));
    if (info.follow == "none") {
      g.transform().SetPosition(info.position);
    } else {
      cam.followOffset = info.position;
      if (info.follow == "target") {
        cam.follow = &target.transform();
        cam.lookAt = &target.transform();
      }
    }
    handler.cameras.emplace_back(&cam);
  }
  if (VirtualCamera* follow = handler.cameras[static_cast<std::size_t>(CameraType::FollowDefault)].get()) {
    auto& manager = follow->gameObject().AddComponent<CameraManager>();
    manager.bodyFromPos = v.bodyFromPos;
    manager.bodyToPos = v.bodyToPos;
  }
  auto& projectileTarget = scene.CreateGameObject("ProjectileTarget").AddComponent<ProjectileTarget>();
  projectileTarget.transform().SetPosition({0, 0, 60});
  auto& brain = mainCamera.AddComponent<CameraBrain>();
  brain.blendTime = v.cameraBlend;
  brain.cameras = handler.cameras;
  auto& gold = scene.CreateGameObject("GoldVehicleManager").AddComponent<GoldVehicleManager>();
  return {&handler, &target, &projectileTarget, &gold};
}

}  // namespace game
