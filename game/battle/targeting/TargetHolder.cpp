#include "game/battle/targeting/TargetHolder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log/Debug.h"
#include "game/core/GameStateManager.h"
#include "game/battle/fighters/Model.h"
#include "game/battle/fighters/UnitManager.h"

namespace game {

void TargetHolder::Inject(engine::Container& c) {
  unitManager = c.Resolve<UnitManager>();
  stateManager = c.Resolve<GameStateManager>();
}

void TargetHolder::Awake() {
  unit = gameObject().GetComponentInParent<IAlive>();
  model = gameObject().GetComponentInParent<Model>();
  if (!unit)
    engine::Debug::LogError(engine::Format("Target holder on '{0}': no fighter at or above it", gameObject().name()));
  InitTrigger();
}

void TargetHolder::Start() {
  if (GameStateManager* state = stateManager.get())
    state->AttackStarted.Subscribe(*this, [this] { AddTargets(); });
  kaiju = IBoss::Find(BossKind::Kaiju);
  camp = IBoss::Find(BossKind::Camp);
  SubscribeOnBoss();
}

void TargetHolder::SubscribeOnBoss() {
  // Each reveal multiplies the current radius, so two reveals at factor 2 take 25 to 50 and then
  // to 100.
  for (IBoss* boss : {kaiju.get(), camp.get()})
    if (boss) boss->Revealed().Subscribe(*this, [this](IAlive&) { radius *= BossRangeFactor(); });
}

void TargetHolder::OnDisable() {
  if (IBoss* k = kaiju.get()) UnSubscribe(*k);
  if (IBoss* c = camp.get()) UnSubscribe(*c);
}

FractionSide TargetHolder::CurrentFractionSide() const {
  IAlive* u = unit.get();
  return u ? u->GetFractionSide() : FractionSide::Support;
}

// Points at the registry's own vector, not a copy, so changes there show here at once. Null means
// there is no shared list to read.
const std::vector<engine::Ref<IAlive>>* TargetHolder::RegistryList() const {
  const UnitManager* registry = unitManager.get();
  if (!registry || shared == SharedList::None) return nullptr;
  return shared == SharedList::Enemies ? &registry->EnemyUnits() : &registry->SupportUnits();
}

bool TargetHolder::Dropped(const IAlive& alive) const {
  return std::any_of(dropped.begin(), dropped.end(), [&](const engine::Ref<IAlive>& d) { return d.get() == &alive; });
}

// Walks the registry's entries first, then the holder's own, so a fighter present in both is
// visited twice. The action runs inside the loops and must not add or remove targets.
template <class F>
void TargetHolder::ForEachTarget(F&& action) const {
  if (const auto* list = RegistryList())
    for (const auto& entry : *list)
      if (IAlive* a = entry.get(); a && !Dropped(*a)) action(*a);
  for (const Target& t : targets)
    if (IAlive* a = t.alive.get()) action(*a);
}

int TargetHolder::TargetsCount() const {
  int n = 0;
  ForEachTarget([&](IAlive&) { ++n; });
  return n;
}

std::vector<IAlive*> TargetHolder::Targets() const {
  std::vector<IAlive*> out;
  ForEachTarget([&](IAlive& a) { out.push_back(&a); });
  return out;
}

namespace {
// Own listings come after the registry's in list order.
constexpr std::uint64_t OWN_LISTING = std::uint64_t{1} << 62;
bool Finite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

const TargetGrid::Best& TargetHolder::NearestLiveTarget() {
  TargetGrid& grid = TargetGrid::Current();
  grid.Prepare();
  const engine::Vector3 from = transform().position();
  if (answer.stamp == grid.stamp() && answer.epoch == epoch && answer.from == from &&
      (!answer.best.alive || !answer.best.alive->IsDead()))
    return answer.best;
  // Last frame's target is most likely near again.
  const int hint = answer.best.alive ? answer.best.slot : -1;
  // The search writes the new answer in place.
  TargetGrid::Best& best = answer.best;
  best = {};
  if (Finite(from)) {
    const bool readsRegistry = shared != SharedList::None && unitManager;
    const bool readsOwn = !firstListing.empty();
    // A holder that reads one set only keeps what it searched out, with how
    // far off everything else stood then, and searches again only when the
    // grid cannot vouch for it any more.
    const bool one = readsRegistry != readsOwn;
    if (one && searchedEpoch != epoch) searched = {};
    auto find = [&](TargetGrid::Set set, auto&& keyOf) {
      if (!one) return grid.Nearest(set, from, keyOf, best, hint);
      if (grid.StillNearest(set, from, keyOf, searched, best)) return;
      double clearance = 0;
      grid.Nearest(set, from, keyOf, best, hint, &clearance);
      searched = {};
      if (clearance > 0) searched = {best, from, clearance, grid.drift(set), grid.generation()};
      searchedEpoch = epoch;
    };
    if (readsRegistry) {
      const auto set =
          shared == SharedList::Enemies ? TargetGrid::Set::RegistryEnemies : TargetGrid::Set::RegistrySupports;
      find(set, [&](const TargetGrid::Entry& e) {
        if (!grid.StillListed(e, set) || (!dropped.empty() && Dropped(*e.alive))) return TargetGrid::NOT_LISTED;
        return e.order;
      });
    }
    if (readsOwn) {
      // Fighters of the owner's own side are never listed.
      const auto set =
          CurrentFractionSide() == FractionSide::Enemy ? TargetGrid::Set::OwnSupport : TargetGrid::Set::OwnEnemy;
      find(set, [&](const TargetGrid::Entry& e) {
        const Target* t = FirstListing(*e.alive);
        return t ? OWN_LISTING + t->order : TargetGrid::NOT_LISTED;
      });
    }
  }
  answer.stamp = grid.stamp();
  answer.epoch = epoch;
  answer.from = from;
  return best;
}

bool TargetHolder::EnemyInRange() { return TargetHolder::Look().enemyInRange; }

engine::Vector3 TargetHolder::GetNearestEnemy() { return TargetHolder::Look().nearestEnemy; }

ITargetHolder::Sight TargetHolder::Look() {
  const TargetGrid::Best& nearest = NearestLiveTarget();
  if (!nearest.alive) return {};
  const bool inRange = (bossAttack && BossAttackSkipsDistance()) || nearest.distance <= radius;
  return {inRange, nearest.aim};
}

void TargetHolder::SubsrideTarget(IAlive& alive) {
  if (alive.GetFractionSide() == CurrentFractionSide()) return;
  // Its death was announced already, so it would never leave the list.
  if (alive.IsDead()) return;
  // nextOrder only grows and new listings are appended, so targets stays sorted by order, which
  // the binary search in FirstListing relies on.
  Target t{engine::Ref<IAlive>(&alive), {}, nextOrder++};
  t.dead = alive.DeadEvent().Subscribe(*this, [this](IAlive& a) { UnSubscribe(a); });
  // FirstListing also checks the fighter itself, so a stale key left by a destroyed one at this
  // address is overwritten here.
  if (!FirstListing(alive)) firstListing[&alive] = t.order;
  targets.push_back(std::move(t));
  TargetGrid::Current().TrackOwn(alive);
  ++epoch;
}

void TargetHolder::UnSubscribe(IAlive& alive) {
  auto it = std::find_if(targets.begin(), targets.end(), [&](const Target& t) { return t.alive.get() == &alive; });
  if (it != targets.end()) {
    it->dead.Disconnect();
    it = targets.erase(it);
    // A second listing of the same fighter now comes first.
    auto next = std::find_if(it, targets.end(), [&](const Target& t) { return t.alive.get() == &alive; });
    // With listings 3 and 7 of one fighter, the first call erases 3 and stores 7 here; the second
    // call erases the key.
    if (next != targets.end())
      firstListing[&alive] = next->order;
    else
      firstListing.erase(&alive);
    if (TargetGrid* grid = TargetGrid::TryCurrent()) grid->UntrackOwn(alive);
    ++epoch;
    return;
  }
  // Reached only when the holder has no listing of its own for this fighter. The Dropped test
  // keeps one entry from being noted twice.
  if (const auto* list = RegistryList()) {
    bool listed = std::any_of(list->begin(), list->end(), [&](const engine::Ref<IAlive>& r) { return r.get() == &alive; });
    if (listed && !Dropped(alive)) {
      dropped.emplace_back(&alive);
      ++epoch;
    }
  }
}

const TargetHolder::Target* TargetHolder::FirstListing(const IAlive& alive) const {
  auto it = firstListing.find(&alive);
  if (it == firstListing.end()) return nullptr;
  // The list stays in listing order; a fighter destroyed while listed may have
  // left its address to another.
  auto t = std::lower_bound(targets.begin(), targets.end(), it->second,
                            [](const Target& x, std::uint64_t order) { return x.order < order; });
  return t != targets.end() && t->order == it->second && t->alive.get() == &alive ? &*t : nullptr;
}

void TargetHolder::OnDestroy() {
  // TrackOwn ran once per listing, so each remaining listing is untracked once. The grid may
  // already be gone at this point, hence TryCurrent.
  if (TargetGrid* grid = TargetGrid::TryCurrent())
    for (const Target& t : targets)
      if (IAlive* a = t.alive.get()) grid->UntrackOwn(*a);
}

}  // namespace game
