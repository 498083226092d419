#include "app/HeadlessPlayer.h"

#include "app/SceneSearch.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/battle/fighters/BaseUnit.h"
#include "game/board/Slot.h"
#include "game/bosses/BonusKaiju.h"
#include "game/bosses/Live.h"
#include "game/camera/CameraHandler.h"
#include "game/core/GameStateManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/board/SlotManager.h"
#include "game/services/AdsManager.h"
#include "engine/log/Format.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/MoneyWallet.h"
#include "game/battle/fighters/UnitManager.h"
#include "game/battle/fighters/UnitModel.h"
#include "game/vehicle/PlayerController.h"
#include "game/vehicle/PlayerModel.h"
#include "game/vehicle/PlayerTierManager.h"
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

// The band of distances, as parts of the vehicle's reach, in which the player
// holds the vehicle still against the nearest enemy.
constexpr float STANDOFF_FAR = 0.9f;
constexpr float STANDOFF_NEAR = 0.7f;

// What a person sees of the board: the cells and what stands on them.
game::SlotManager* VisibleBoard() {
  auto* board = ShownService<game::SlotManager>();
  return board && board->Loaded() ? board : nullptr;
}

engine::Vector2 OnScreen(const engine::Camera* cam, const engine::Transform& t) {
  if (!cam) return {0, 0};
  engine::Vector3 p = cam->WorldToScreenPoint(t.position());
  return {p.x, p.y};
}

engine::Vector2 OnScreen(const engine::Transform& t) { return OnScreen(engine::Camera::main(), t); }

// Every object of that name in tree order, active or not.
void CollectNamed(engine::GameObject& g, std::string_view name, std::vector<engine::Ref<engine::GameObject>>& out) {
  if (g.name() == name) out.emplace_back(&g);
  for (auto& child : g.children()) CollectNamed(*child, name, out);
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

void HeadlessPlayer::NoteScene() {
  // The handles found once serve the scene they were found in (its first root
  // object marks it), or until one of them is destroyed.
  const auto& roots = engine::Engine::Current().activeScene().roots();
  engine::GameObject* first = roots.empty() ? nullptr : roots.front().get();
  if (!sceneMark_ || sceneMark_.get() != first) {
    handles_.clear();
    sceneMark_ = first;
    ++scene_;
  }
}

HeadlessPlayer::Search& HeadlessPlayer::Named(std::string_view name) {
  NoteScene();
  auto it = handles_.find(name);
  if (it == handles_.end()) it = handles_.try_emplace(std::string(name)).first;
  return Refresh(it->second, it->first);
}

HeadlessPlayer::Search& HeadlessPlayer::Named(Look& look) {
  NoteScene();
  return Refresh(look.search, look.name);
}

HeadlessPlayer::Search& HeadlessPlayer::Refresh(Search& seen, std::string_view name) {
  // A search that found nothing is made again, over the trees that changed,
  // once the hierarchy has changed: what a person looks for may be made
  // later, as the services' terms panel is.  One that found something is made
  // again, whole, once one of its objects is destroyed.
  const bool added = seen.scene != scene_;
  const bool stale = !seen.found.empty() &&
                     std::any_of(seen.found.begin(), seen.found.end(), [](const auto& r) { return !r; });
  if (added || stale) seen.trees.Forget();
  if (added || stale || seen.found.empty()) {
    seen.scene = scene_;
    const bool changed = seen.trees.Update(engine::Engine::Current(), [name](engine::GameObject& root, auto& part) {
      CollectNamed(root, name, part);
    });
    if (changed) {
      seen.found.clear();
      seen.trees.ForEach([&](const auto& part) { seen.found.insert(seen.found.end(), part.begin(), part.end()); });
      seen.partsAt.Forget();
    }
  }
  return seen;
}

engine::GameObject* HeadlessPlayer::FindActive(std::string_view name) {
  for (const auto& r : Named(name).found)
    if (r->activeInHierarchy()) return r.get();
  return nullptr;
}

engine::GameObject* HeadlessPlayer::FindUnique(const std::string& name) { return FindUnique(unique_[name], name); }

engine::GameObject* HeadlessPlayer::FindUnique(engine::Ref<engine::GameObject>& slot, std::string_view name) {
  if (!slot) slot = FindActive(name);
  engine::GameObject* g = slot.get();
  return g && g->activeInHierarchy() ? g : nullptr;
}

namespace {
// Only what a person could press: an interactable button with a rect, the
// top-most thing at its centre.
bool Pressable(engine::GameObject& g, engine::Button* button, engine::RectTransform* rect, engine::Vector2& at) {
  if (!button || !rect || !button->IsInteractable()) return false;
  engine::Rect r = rect->ScreenRect();
  at = {r.x + r.width / 2, r.y + r.height / 2};
  for (engine::GameObject* t = engine::EventSystem::RaycastUI(at); t; t = t->parent())
    if (t == &g) return true;
  return false;
}

bool Pressable(engine::GameObject* g, engine::Vector2& at) {
  return g && Pressable(*g, g->GetComponent<engine::Button>(), g->GetComponent<engine::RectTransform>(), at);
}
}  // namespace

bool HeadlessPlayer::FindUniqueButton(const std::string& name, engine::Vector2& at) {
  return Pressable(FindUnique(name), at);
}

bool HeadlessPlayer::FindButton(std::string_view name, engine::Vector2& at) { return FindButton(Named(name), at); }

bool HeadlessPlayer::FindButton(Look& look, engine::Vector2& at) { return FindButton(Named(look), at); }

// Several windows may carry a button of the same name; the one a person sees counts.
bool HeadlessPlayer::FindButton(Search& seen, engine::Vector2& at) {
  const std::uint64_t version = engine::Engine::Current().hierarchyVersion();
  if (!seen.partsAt.Holds(version)) {
    seen.buttons.clear();
    seen.rects.clear();
    for (const auto& r : seen.found) {
      seen.buttons.emplace_back(r->GetComponent<engine::Button>());
      seen.rects.emplace_back(r->GetComponent<engine::RectTransform>());
    }
    seen.partsAt.Take(version);
  }
  for (std::size_t i = 0; i < seen.found.size(); ++i) {
    engine::GameObject& g = *seen.found[i];
    if (g.activeInHierarchy() && Pressable(g, seen.buttons[i].get(), seen.rects[i].get(), at)) return true;
  }
  return false;
}

bool HeadlessPlayer::LookShown(std::string_view buttonName, const std::string& look) {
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
  if (options_.acceptTerms && (FindButton(termsAccept_, at) || FindButton(accept_, at))) return Tap(at);
  if (options_.play) Play();
}

int HeadlessPlayer::ShownNumber(const std::string& counter) {
  engine::GameObject* g = FindActive(counter);
  auto* text = g ? g->GetComponentInChildren<engine::Text>() : nullptr;
  if (!text || text->text.empty()) return -1;
  try {
    return std::stoi(text->text);
  } catch (const std::exception&) {
    return -1;
  }
}

namespace {
// A video can play now (the ads service has one loaded).
bool VideoReady() {
  game::AdsRef ads = engine::Engine::Current().activeScene().container().Resolve<game::AdsManager>();
  return ads->HasLoadedAd(game::AdsManager::EAdType::REWARDED, false);
}

}  // namespace

bool HeadlessPlayer::PageShown(const std::string& name) {
  engine::GameObject* g = FindActive(name);
  auto* group = g ? g->GetComponent<engine::CanvasGroup>() : nullptr;
  return group && group->alpha() > 0.5f;
}

bool HeadlessPlayer::Affordable(const std::string& buyButton) {
  if (!LookShown(buyButton, "DollarLook")) return false;
  // The look follows the last dollar change, not a price rise: compare the numbers on screen.
  const int dollars = ShownNumber("MoneyCounter");
  engine::GameObject* look = FindActive(buyButton);
  int price = -1;
  if (look)
    for (auto& child : look->children())
      if (child->name() == "DollarLook")
        if (auto* text = child->GetComponent<engine::Text>()) price = std::atoi(text->text.c_str());
  return dollars < 0 || price < 0 || dollars >= price;
}

bool HeadlessPlayer::AnswerOffers() {
  engine::Vector2 at;
  for (const char* card : {"GemCardButton", "UnitCardButton", "SkinCardButton"})
    if (FindButton(card, at)) {
      roadCard_ = card[0] == 'G' ? "gems" : card[0] == 'U' ? "unit" : "skin";
      return Tap(at), true;
    }
  if (FindButton("BonusLevelButton", at)) {
    Tap(at);
    wait_ = 60;  // the curtain closes and the bonus level loads
    return true;
  }
  // Asked of the ads service only while the window is up: before the
  // mediation has made its ads, asking is an error of the service.
  for (const char* vehicle : {"GoldHelicopter", "GoldMecha"}) {
    if (!FindButton(std::string(vehicle) + "Cancel", at)) continue;
    const bool watch = VideoReady();
    if (!FindButton(std::string(vehicle) + (watch ? "Get" : "Cancel"), at)) continue;
    Tap(at);
    if (watch) {
      goldAsked_ = std::string(vehicle).substr(4);  // the name after "Gold"
      wait_ = 120;  // the video plays over the window
    }
    return true;
  }
  // The multiplier: taken when a video can play, else declined by moving on.
  if (!offerAnswered_ && FindButton(getReward_, at) && VideoReady()) {
    offerAnswered_ = true;
    Tap(at);
    wait_ = 150;  // the video plays, then the next level loads
    return true;
  }
  return false;
}

bool HeadlessPlayer::ShopSkins() {
  engine::Vector2 at;
  if (!FindButton("UpgradeTabButton", at)) return false;  // not in the upgrade window
  if (skinsDone_) {
    if (PageShown("SkinPage")) return Tap(at), true;  // back to the upgrades
    return false;
  }
  if (!PageShown("SkinPage")) {
    if (FindButton("SkinTabButton", at)) return Tap(at), true;
    return false;
  }
  const int spare = ShownNumber("UpgradeMoneyCounter") / 2;
  if (skinPicked_ >= 0) {
    skinPicked_ = -1;
    skinsDone_ = true;
    if (LookShown("SkinShopButton", "BuyForDollars") && FindButton("SkinShopButton", at)) return Tap(at), true;
    if (LookShown("SkinShopButton", "BuyWithVideo") && FindButton("SkinShopButton", at)) {
      Tap(at);
      wait_ = 120;  // the video plays over the shop
    }
    return true;
  }
  for (int i = 0;; ++i) {
    const std::string card = engine::Format("SkinCard{0}", i);
    engine::GameObject* g = FindActive(card);
    if (!g) break;
    // A video skin when a video can play (asked only when such a card is there).
    if (LookShown(card, "AdPanel") && FindButton(card, at) && VideoReady()) {
      skinPicked_ = i;
      return Tap(at), true;
    }
    if (!LookShown(card, "GoldPanel") || !FindButton(card, at)) continue;
    int price = -1;
    for (auto& child : g->children())
      if (child->name() == "GoldPanel")
        if (auto* text = child->GetComponentInChildren<engine::Text>()) price = std::atoi(text->text.c_str());
    if (price > 0 && price <= spare) {
      skinPicked_ = i;
      return Tap(at), true;
    }
  }
  // Nothing affordable here: look at the other pages once, then give up for this level.
  engine::Vector2 next;
  if (skinPagesSeen_ < 4 && FindButton("SkinNextPage", next)) {
    ++skinPagesSeen_;
    return Tap(next), true;
  }
  skinsDone_ = true;
  return true;
}

void HeadlessPlayer::ReleaseStick() {
  if (!steering_) return;
  steering_ = false;
  engine::Pointer::Release();
}

bool HeadlessPlayer::Steer() {
  engine::GameObject* area = FindUnique(joystick_, "Joystick");
  auto* rect = area ? area->GetComponent<engine::RectTransform>() : nullptr;
  game::PlayerController* car = car_.get();
  game::UnitManager* units = units_.get();
  if (!rect || !car || car->IsDead() || !units) return false;
  // The nearest living enemy, measured on the ground.
  const engine::Vector3 self = car->transform().position();
  game::IAlive* nearest = nullptr;
  float nearestDistance = -1;
  for (const auto& e : units->EnemyUnits()) {
    if (!e || e->IsDead() || !e->SceneObject().activeInHierarchy()) continue;
    const engine::Vector3 p = e->TargetTransform().position();
    const float d = engine::Magnitude(engine::Vector2(p.x - self.x, p.z - self.z));
    if (nearestDistance < 0 || d < nearestDistance) {
      nearestDistance = d;
      nearest = e.get();
    }
  }
  if (!nearest) {
    ReleaseStick();
    return false;
  }
  if (!steering_) {
    // Only while the battle screen shows the stick (looked at once there is
    // an enemy to drive at: the cheaper look first).
    engine::Rect r = rect->ScreenRect();
    engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    bool onTop = false;
    for (engine::GameObject* t = engine::EventSystem::RaycastUI(centre); t; t = t->parent()) onTop = onTop || t == area;
    if (!onTop) return false;
    steering_ = true;
    stickAt_ = centre;
    engine::Pointer::Press(centre);
    return true;
  }
  // Fight at the edge of the vehicle's reach: most enemies reach less far, so
  // they spend their shots on the army in front. Closer in it backs away; in
  // the band between it holds still and lets the guns work.
  const game::PlayerModel* model = car->GetPlayerModel();
  const float reach = model ? static_cast<float>(model->GetUnitData().attackDistance) : 0;
  const engine::Camera* cam = engine::Camera::main();
  const engine::Vector2 towards = OnScreen(cam, nearest->TargetTransform()) - OnScreen(cam, car->transform());
  engine::Vector2 push{0, 0};
  if (engine::Magnitude(towards) > 0.001f) {
    if (nearestDistance > reach * STANDOFF_FAR) push = engine::Normalized(towards) * 100.0f;
    if (nearestDistance < reach * STANDOFF_NEAR) push = engine::Normalized(towards) * -100.0f;
  }
  engine::Pointer::MoveTo(stickAt_ + push);
  return true;
}

bool HeadlessPlayer::Upgrade() {
  engine::Vector2 at;
  if (!FindUniqueButton("TierUpgradeButton", at) && !FindUniqueButton("HealthBarButton", at)) return false;
  game::UpgradeMenu* menu = Service<game::UpgradeMenu>();
  auto* wallet = ShownService<game::MoneyWallet>();
  // The next tier takes the damage bar's price in gems and has no video step:
  // pressed only when the gems cover it, else the window would hold the player.
  if (menu && wallet && FindUniqueButton("TierUpgradeButton", at) &&
      wallet->GemCount() >= menu->CheckPrise(game::UpgradeType::Damage))
    return Tap(at), true;
  for (const char* bar : {"HealthBarButton", "DamageBarButton"}) {
    // The gem look and enough gems for the price it shows.
    if (!menu || !wallet || !LookShown(bar, "GemLook") || !FindUniqueButton(bar, at)) continue;
    auto type = std::string(bar) == "HealthBarButton" ? game::UpgradeType::Health : game::UpgradeType::Damage;
    if (wallet->GemCount() >= menu->CheckPrise(type)) return Tap(at), true;
  }
  // Short of gems: a bar's video step, one a level, when a video can play.
  if (!videoUpgraded_)
    for (const char* bar : {"HealthBarButton", "DamageBarButton"})
      if (LookShown(bar, "VideoLook") && FindUniqueButton(bar, at) && VideoReady()) {
        videoUpgraded_ = true;
        Tap(at);
        wait_ = 120;  // the video plays and pays
        return true;
      }
  if (FindUniqueButton("CloseButton", at)) return Tap(at), true;
  return false;
}

bool HeadlessPlayer::Aim() {
  game::LevelManager* levels = levels_.get();
  game::GameStateManager* state = state_.get();
  // The monster and the aim are looked for only in the bonus battle: the
  // monster in the level the level manager runs.
  const bool bonusBattle =
      levels && levels->IsBonusLevel() && state && state->CurrentState() == game::GameState::Battle;
  const game::Level* level = bonusBattle ? levels->CurrentLevel() : nullptr;
  auto* monster = level ? level->gameObject().GetComponentInChildren<game::BonusLevelKaiju>() : nullptr;
  auto* aim = bonusBattle ? ShownService<game::ProjectileTarget>() : nullptr;
  const game::Live* live = monster ? monster->GetLive() : nullptr;
  game::CameraHandler* cameras = cameras_.get();
  const bool fighting = bonusBattle && aim && live && !live->IsDead() && cameras;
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
  game::PlayerController* car = car_.get();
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
    // Just above the stick's half of the screen, so the vehicle stays put and
    // the finger has most of the screen to drag over.
    aimAt_ = {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.55f};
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
  // A finger stays on the screen: past the aim's reach it rests at the edge.
  aimAt_ = {std::clamp(aimAt_.x + step.x, 0.0f, static_cast<float>(engine::Screen::width())),
            std::clamp(aimAt_.y + step.y, 0.0f, static_cast<float>(engine::Screen::height()))};
  engine::Pointer::MoveTo(aimAt_);
  return true;
}

bool HeadlessPlayer::FollowTutorial() {
  auto gesture = tutorial_.Next();
  if (!gesture) return false;
  if (gesture->kind == TutorialFollower::Gesture::Tap) Tap(gesture->from);
  if (gesture->kind == TutorialFollower::Gesture::Drag) Drag(gesture->from, gesture->to);
  return true;
}

void HeadlessPlayer::Play() {
  engine::Vector2 at, to;
  // A finished level: note the result once, then answer what is asked.
  bool won = FindButton(nextLevel_, at);
  bool lost = FindButton(restart_, to);
  // The complete window's multiplier shows before its next-level button.
  if ((won || lost || FindButton(getReward_, to)) && !sawResult_) {
    sawResult_ = true;
    won = !lost;
    skinsDone_ = false;
    skinPagesSeen_ = 0;
    visitedUpgrade_ = false;
    videoUpgraded_ = false;
    LevelOutcome seen;
    seen.won = won;
    game::PlayerController* car = car_.get();
    if (game::PlayerModel* model = car ? car->GetPlayerModel() : nullptr) seen.health = model->HealthPoints();
    if (game::UpgradeMenu* menu = Service<game::UpgradeMenu>()) seen.tier = menu->TierStats().tier;
    seen.road = std::exchange(roadCard_, "");
    // The gold body stands in for the tier body once the video paid.
    auto* tiers = car ? car->gameObject().GetComponentInChildren<game::PlayerTierManager>() : nullptr;
    if (tiers && tiers->CurrentBody() && tiers->CurrentBody() != tiers->CurrentTier()) seen.gold = goldAsked_;
    goldAsked_.clear();
    outcome_ = seen;
  }
  if (won || lost) ReleaseStick();
  if (Steer() || Aim()) return;
  if (FindButton("RateNotVeryButton", at)) return Tap(at);
  if (AnswerOffers()) return;
  if (FindButton("GetUnitButton", at)) return Tap(at);
  if (FollowTutorial()) return;
  if (won && FindButton(nextLevel_, at)) {
    offerAnswered_ = false;
    Tap(at);
    wait_ = 60;  // the curtain closes and the next level loads
    return;
  }
  if (lost && FindButton(restart_, at)) {
    Tap(at);
    wait_ = 60;
    return;
  }
  if (ShopSkins()) return;
  if (Upgrade()) return;
  if (FindButton("UpgradeTabButton", to) && FindButton("CloseButton", to)) return Tap(to);  // leave the upgrade window
  if (!FindButton("AttackButton", at)) return;
  if (sawResult_) deletions_ = 0;  // a new level's preparation
  sawResult_ = false;
  offerAnswered_ = false;
  // The preparation screen: keep the board full, merge where it makes the army
  // stronger, buy cells when the board is full, make room for better squads,
  // then attack.
  const bool canBuyUnit = Affordable("BuyUnitButton") && FindButton("BuyUnitButton", to);
  if (BoardHasEmptyCell() && canBuyUnit) return Tap(to);
  engine::Vector2 from;
  if (FindMerge(from, to)) return Drag(from, to);
  if (!BoardHasEmptyCell() && BoardHasLockedCell() && Affordable("BuyCellButton") &&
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
  game::LevelManager* levels = levels_.get();
  if (VisibleBoard() || (levels && levels->IsBonusLevel())) Tap(at);
}

}  // namespace app
