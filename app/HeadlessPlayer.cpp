#include "app/HeadlessPlayer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/battle/BaseUnit.h"
#include "game/board/Slot.h"
#include "game/bosses/BonusKaiju.h"
#include "game/bosses/Live.h"
#include "game/camera/CameraHandler.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/board/SlotManager.h"
#include "game/core/MoneyWallet.h"
#include "game/core/UnitManager.h"
#include "game/core/UnitModel.h"
#include "game/vehicle/PlayerController.h"
#include "game/vehicle/PlayerModel.h"
#include "game/vehicle/UpgradeMenu.h"

namespace app {

namespace {
// How the bonus-level aim is dragged: each frame some pixels per metre of
// miss (up for farther, sideways for the side), at most so many; let go when
// near enough or after a while; then a pause for the view to settle and the
// gun to re-arm.
constexpr float AIM_GAIN = 2.5f;     // pixels per metre of miss
constexpr float AIM_MAX_STEP = 40;   // pixels per frame
constexpr float AIM_TOLERANCE = 1.5f;  // metres
constexpr int AIM_MAX_FRAMES = 240;
constexpr int AIM_SETTLE_FRAMES = 45;

// The active objects of each name, in the order a search of the active
// scene and then the persistent one meets them; built once per look at the
// screen (BeforeFrame), since the player asks for many names each time.
std::unordered_map<std::string, std::vector<engine::GameObject*>> index;
bool indexStale = true;

const std::vector<engine::GameObject*>& FindAllActive(const std::string& name) {
  engine::Engine& e = engine::Engine::Current();
  if (indexStale) {
    index.clear();
    indexStale = false;
    std::vector<engine::GameObject*> stack;
    for (engine::Scene* s : {&e.persistentScene(), &e.activeScene()})
      for (auto it = s->roots().rbegin(); it != s->roots().rend(); ++it) stack.push_back(it->get());
    // Pre-order, first the active scene's roots in order: the stack pops them first.
    while (!stack.empty()) {
      engine::GameObject* g = stack.back();
      stack.pop_back();
      if (!g->activeInHierarchy()) continue;
      index[g->name()].push_back(g);
      const auto& children = g->children();
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
    }
  }
  static const std::vector<engine::GameObject*> none;
  auto found = index.find(name);
  return found == index.end() ? none : found->second;
}

engine::GameObject* FindActive(const std::string& name) {
  const auto& all = FindAllActive(name);
  return all.empty() ? nullptr : all.front();
}

// What a person sees of the board: the cells and what stands on them.
game::SlotManager* VisibleBoard() {
  auto* board = engine::FindFirstObjectOfType<game::SlotManager>();
  return board && board->Loaded() ? board : nullptr;
}

engine::Vector2 OnScreen(const engine::Transform& t) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return {0, 0};
  engine::Vector3 p = cam->WorldToScreenPoint(t.position());
  return {p.x, p.y};
}

// What the unit card tells a person of a squad's type: its units' data.
const game::UnitData* DataOf(const game::UnitGroup& g) {
  for (const auto& unit : g.Units())
    if (unit)
      if (const auto* model = unit->GetComponent<game::Model>()) return &model->GetUnitData();
  return nullptr;
}

// A squad's fighting worth: its units' health times damage, summed.
double Strength(const game::UnitData& data, int level) {
  const game::UnitStats s = game::UnitModel::StatsFor(data, level);
  return static_cast<double>(game::UnitGroup::SquadSize(level)) * s.healthPoints * s.damagePoints;
}

// The squads a person may move: everything on the board but the vehicle's,
// with their units made.
std::vector<const game::Slot*> OwnSquads(const game::SlotManager& board) {
  std::vector<const game::Slot*> out;
  for (const auto& slot : board.BusySlots())
    if (slot && slot->Group() && !slot->Group()->IsPlayer() && DataOf(*slot->Group())) out.push_back(slot.get());
  return out;
}
}  // namespace

engine::GameObject* HeadlessPlayer::FindUnique(const std::string& name) {
  engine::Ref<engine::GameObject>& slot = unique_[name];
  if (!slot) slot = FindActive(name);
  engine::GameObject* g = slot.get();
  return g && g->activeInHierarchy() ? g : nullptr;
}

namespace {
bool Pressable(engine::GameObject* g, engine::Vector2& at);
}  // namespace

bool HeadlessPlayer::FindUniqueButton(const std::string& name, engine::Vector2& at) {
  return Pressable(FindUnique(name), at);
}

// Several windows may carry a button of the same name; the one a person sees counts.
bool HeadlessPlayer::FindButton(const std::string& name, engine::Vector2& at) {
  for (engine::GameObject* g : FindAllActive(name))
    if (Pressable(g, at)) return true;
  return false;
}

namespace {
bool Pressable(engine::GameObject* g, engine::Vector2& at) {
  if (!g) return false;
  auto* button = g->GetComponent<engine::Button>();
  auto* rect = g->GetComponent<engine::RectTransform>();
  if (!button || !rect || !button->IsInteractable()) return false;
  engine::Rect r = rect->ScreenRect();
  at = {r.x + r.width / 2, r.y + r.height / 2};
  // Only what a person could press: the button must be the top-most thing there.
  for (engine::GameObject* t = engine::EventSystem::RaycastUI(at); t; t = t->parent())
    if (t == g) return true;
  return false;
}
}  // namespace

bool HeadlessPlayer::LookShown(const std::string& buttonName, const std::string& look) {
  engine::GameObject* g = FindActive(buttonName);
  if (!g) return false;
  for (auto& child : g->children())
    if (child->name() == look) return child->activeSelf();
  return false;
}

bool HeadlessPlayer::BoardHasEmptyCell() {
  auto* board = VisibleBoard();
  return board && !board->EmptySlots().empty();
}

bool HeadlessPlayer::BoardHasLockedCell() {
  auto* board = VisibleBoard();
  return board && !board->LockedSlots().empty();
}

// Two equal squads merge only when the one they make outfights the two: two
// squads of level 3 make one gold-rank figure, which is weaker.
bool HeadlessPlayer::FindMerge(engine::Vector2& from, engine::Vector2& to) {
  auto* board = VisibleBoard();
  if (!board) return false;
  const auto squads = OwnSquads(*board);
  for (std::size_t i = 0; i < squads.size(); ++i)
    for (std::size_t j = i + 1; j < squads.size(); ++j) {
      const game::UnitGroup& a = *squads[i]->Group();
      const game::UnitGroup& b = *squads[j]->Group();
      if (a.unitType != b.unitType || a.currentLevel != b.currentLevel || a.currentLevel >= a.maxLevel) continue;
      const game::UnitData& data = *DataOf(a);
      if (Strength(data, a.currentLevel + 1) <= 2 * Strength(data, a.currentLevel)) continue;
      from = OnScreen(squads[i]->transform());
      to = OnScreen(squads[j]->transform());
      return true;
    }
  return false;
}

// On a full board, a first-level squad of a clearly weaker type than another
// one on the board makes room for a new purchase, which may bring the better
// type (each purchase raises the price, so only for a clear gain).
bool HeadlessPlayer::FindDeletion(engine::Vector2& from, engine::Vector2& to) {
  auto* board = VisibleBoard();
  engine::GameObject* deleteCell = FindActive("DeleteCell");
  if (!board || !deleteCell) return false;
  const auto squads = OwnSquads(*board);
  double best = 0;
  for (const auto* s : squads) best = std::max(best, Strength(*DataOf(*s->Group()), 1));
  const game::Slot* weakest = nullptr;
  double weakestStrength = 0;
  for (const auto* s : squads) {
    const game::UnitGroup& g = *s->Group();
    if (g.currentLevel != 1) continue;
    const double strength = Strength(*DataOf(g), 1);
    bool partner = false;  // an equal squad to merge with later
    for (const auto* o : squads)
      partner |= o != s && o->Group()->unitType == g.unitType && o->Group()->currentLevel == 1;
    if (partner || strength * 1.5 > best) continue;
    if (!weakest || strength < weakestStrength) {
      weakest = s;
      weakestStrength = strength;
    }
  }
  if (!weakest) return false;
  from = OnScreen(weakest->transform());
  to = OnScreen(deleteCell->transform());
  return true;
}

void HeadlessPlayer::Tap(engine::Vector2 at) { script_ = {{0, at}, {2, at}}; }

void HeadlessPlayer::Drag(engine::Vector2 from, engine::Vector2 to) {
  script_ = {{0, from}, {1, from}, {1, (from + to) * 0.5f}, {1, to}, {1, to}, {2, to}};
}

std::optional<LevelOutcome> HeadlessPlayer::TakeOutcome() { return std::exchange(outcome_, std::nullopt); }

void HeadlessPlayer::BeforeFrame() {
  indexStale = true;
  if (!script_.empty()) {
    auto [op, at] = script_.front();
    script_.erase(script_.begin());
    if (op == 0) engine::Pointer::Press(at);
    if (op == 1) engine::Pointer::MoveTo(at);
    if (op == 2) engine::Pointer::Release();
    wait_ = std::max(wait_, 6);  // let the screen settle after each gesture
    return;
  }
  if (wait_ > 0) {
    --wait_;
    return;
  }
  engine::Vector2 at;
  // Either terms screen: the game's own, or the services layer's panel.
  if (options_.acceptTerms && (FindButton("TermsAcceptButton", at) || FindButton("AcceptButton", at))) return Tap(at);
  if (options_.play) Play();
}

void HeadlessPlayer::ReleaseStick() {
  if (!steering_) return;
  steering_ = false;
  engine::Pointer::Release();
}

bool HeadlessPlayer::Steer() {
  engine::GameObject* area = FindUnique("Joystick");
  auto* rect = area ? area->GetComponent<engine::RectTransform>() : nullptr;
  game::PlayerController* car = game::PlayerController::Instance();
  game::UnitManager* units = game::UnitManager::Instance();
  if (!rect || !car || car->IsDead() || !units) return false;
  engine::Rect r = rect->ScreenRect();
  engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
  if (!steering_) {
    // Only while the battle screen shows the stick.
    bool onTop = false;
    for (engine::GameObject* t = engine::EventSystem::RaycastUI(centre); t; t = t->parent()) onTop = onTop || t == area;
    if (!onTop) return false;
  }
  // Towards the nearest living enemy, as it looks on screen.
  const engine::Vector2 self = OnScreen(car->transform());
  engine::Vector2 best{0, 0};
  float bestDistance = -1;
  for (const auto& e : units->EnemyUnits()) {
    if (!e || e->IsDead() || !e->SceneObject().activeInHierarchy()) continue;
    engine::Vector2 d = OnScreen(e->TargetTransform()) - self;
    float len = engine::Magnitude(d);
    if (bestDistance < 0 || len < bestDistance) {
      bestDistance = len;
      best = d;
    }
  }
  if (bestDistance < 0) {
    ReleaseStick();
    return false;
  }
  if (!steering_) {
    steering_ = true;
    stickAt_ = centre;
    engine::Pointer::Press(centre);
    return true;
  }
  // Hold off a little when close, so the guns do the work.
  engine::Vector2 push = bestDistance > 60 ? engine::Normalized(best) * 100.0f : engine::Vector2(0, 0);
  engine::Pointer::MoveTo(stickAt_ + push);
  return true;
}

bool HeadlessPlayer::Upgrade() {
  engine::Vector2 at;
  if (!FindUniqueButton("TierUpgradeButton", at) && !FindUniqueButton("HealthBarButton", at)) return false;
  if (FindUniqueButton("TierUpgradeButton", at)) return Tap(at), true;
  for (const char* bar : {"HealthBarButton", "DamageBarButton"}) {
    // The gem look and enough gems for the price it shows.
    game::UpgradeMenu* menu = game::UpgradeMenu::Instance();
    auto* wallet = engine::FindFirstObjectOfType<game::MoneyWallet>();
    if (!menu || !wallet || !LookShown(bar, "GemLook") || !FindUniqueButton(bar, at)) continue;
    auto type = std::string(bar) == "HealthBarButton" ? game::UpgradeType::Health : game::UpgradeType::Damage;
    if (wallet->GemCount() >= menu->CheckPrise(type)) return Tap(at), true;
  }
  if (FindUniqueButton("CloseButton", at)) return Tap(at), true;
  return false;
}

bool HeadlessPlayer::Aim() {
  game::LevelManager* levels = game::LevelManager::Instance();
  game::GameStateManager* state = game::GameStateManager::Instance();
  auto* monster = engine::FindFirstObjectOfType<game::BonusLevelKaiju>();
  auto* aim = engine::FindFirstObjectOfType<game::ProjectileTarget>();
  const game::Live* live = monster ? monster->GetLive() : nullptr;
  game::CameraHandler* cameras = game::CameraHandler::Instance();
  const bool fighting = levels && levels->IsBonusLevel() && state && state->CurrentState() == game::GameState::Battle &&
                        aim && live && !live->IsDead() && cameras;
  if (!fighting) {
    if (aiming_) engine::Pointer::Release();
    aiming_ = false;
    return false;
  }
  // Only in the aiming view, once it has settled after a shell's flight.
  if (cameras->CurrentCameraType() != game::CameraType::FollowBonusLevel) {
    aimWait_ = AIM_SETTLE_FRAMES;
    return true;
  }
  if (aimWait_ > 0) return --aimWait_, true;
  game::PlayerController* car = game::PlayerController::Instance();
  if (!car) return true;
  // The miss as the player judges it: how far short or long the landing
  // point is of the monster, and how far to the side.
  const engine::Vector3 from = car->transform().position();
  const engine::Vector3 goal = live->TargetTransform().position(), landing = aim->transform().position();
  auto flat = [&](engine::Vector3 p) { return engine::Magnitude(engine::Vector2(p.x - from.x, p.z - from.z)); };
  const engine::Vector2 error{goal.x - landing.x, flat(goal) - flat(landing)};
  if (!aiming_) {
    aiming_ = true;
    aimFrames_ = 0;
    // Above the stick's half of the screen, so the vehicle stays put.
    aimAt_ = {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.8f};
    engine::Pointer::Press(aimAt_);
    return true;
  }
  // Drag the landing point onto the monster, then let go: the release fires.
  ++aimFrames_;
  if ((std::fabs(error.x) <= AIM_TOLERANCE && std::fabs(error.y) <= AIM_TOLERANCE) || aimFrames_ >= AIM_MAX_FRAMES) {
    engine::Pointer::Release();
    aiming_ = false;
    aimWait_ = AIM_SETTLE_FRAMES;
    return true;
  }
  engine::Vector2 step = error * AIM_GAIN;
  const float length = engine::Magnitude(step);
  if (length > AIM_MAX_STEP) step = step * (AIM_MAX_STEP / length);
  aimAt_ = aimAt_ + step;
  engine::Pointer::MoveTo(aimAt_);
  return true;
}

void HeadlessPlayer::Play() {
  engine::Vector2 at, to;
  // A finished level: note the result once, then answer what is asked.
  bool won = FindButton("NextLevelButton", at);
  bool lost = FindButton("RestartButton", to);
  if ((won || lost) && !sawResult_) {
    sawResult_ = true;
    visitedUpgrade_ = false;
    LevelOutcome seen{won};
    if (game::PlayerModel* model = game::PlayerModel::Instance()) seen.health = model->HealthPoints();
    if (game::UpgradeMenu* menu = game::UpgradeMenu::Instance()) seen.tier = menu->TierStats().tier;
    outcome_ = seen;
  }
  if (won || lost) ReleaseStick();
  if (Steer() || Aim()) return;
  if (FindButton("RateNotVeryButton", at)) return Tap(at);
  // After a mini-boss level: the bonus level is worth a try.
  if (FindButton("BonusLevelButton", at)) return Tap(at);
  if (FindButton("GetUnitButton", at)) return Tap(at);
  if (won && FindButton("NextLevelButton", at)) {
    Tap(at);
    wait_ = 60;  // the curtain closes and the next level loads
    return;
  }
  if (lost && FindButton("RestartButton", at)) {
    Tap(at);
    wait_ = 60;
    return;
  }
  if (Upgrade()) return;
  if (!FindButton("AttackButton", at)) return;
  if (sawResult_) deletions_ = 0;  // a new level's preparation
  sawResult_ = false;
  // The preparation screen: keep the board full, merge where it makes the army
  // stronger, buy cells when the board is full, make room for better squads,
  // then attack.
  const bool canBuyUnit = LookShown("BuyUnitButton", "DollarLook") && FindButton("BuyUnitButton", to);
  if (BoardHasEmptyCell() && canBuyUnit) return Tap(to);
  engine::Vector2 from;
  if (FindMerge(from, to)) return Drag(from, to);
  if (!BoardHasEmptyCell() && BoardHasLockedCell() && LookShown("BuyCellButton", "DollarLook") &&
      FindButton("BuyCellButton", to))
    return Tap(to);
  if (!BoardHasEmptyCell() && canBuyUnit && deletions_ < MAX_DELETIONS && FindDeletion(from, to)) {
    ++deletions_;
    return Drag(from, to);
  }
  if (!visitedUpgrade_ && FindButton("UpgradeButton", to)) {
    visitedUpgrade_ = true;
    return Tap(to);
  }
  // The bonus level has no board: straight to the battle.
  game::LevelManager* levels = game::LevelManager::Instance();
  if (VisibleBoard() || (levels && levels->IsBonusLevel())) Tap(at);
}

}  // namespace app
