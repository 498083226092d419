/*
 * Keeps track of the fighters a unit may aim at, and answers which is nearest and whether it is in
 * range. Targets come from two places: a list read live from the unit manager, minus the entries
 * this holder has dropped, and a private list filled by SubsrideTarget. ForEachTarget joins the
 * two, and the count, the copy and the nearest search all go through it.
 */
#include "game/battle/TargetHolder.h"

#include <algorithm>
#include <limits>

#include "engine/log/Debug.h"
#include "game/core/GameStateManager.h"
#include "game/core/Model.h"
#include "game/core/UnitManager.h"

namespace game {

void TargetHolder::Awake() {
  unit = gameObject().GetComponentInParent<IAlive>();
  model = gameObject().GetComponentInParent<Model>();
  if (!unit)
    engine::Debug::LogError(engine::Format("Target holder on '{0}': no fighter at or above it", gameObject().name()));
  InitTrigger();
}

void TargetHolder::Start() {
  if (GameStateManager* state = GameStateManager::Instance())
    state->AttackStarted.Subscribe(*this, [this] { AddTargets(); });
  // Both bosses must be looked up before SubscribeOnBoss, which skips those that are null.
  kaiju = IBoss::Find(BossKind::Kaiju);
  camp = IBoss::Find(BossKind::Camp);
  SubscribeOnBoss();
}

void TargetHolder::SubscribeOnBoss() {
  // Each reveal multiplies the current radius, so the effects add up: with a factor of 2, a radius
  // of 5 becomes 10 after one boss and 20 after both.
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

// Null means there is no shared list to read, and callers then work with the private one alone.
const std::vector<engine::Ref<IAlive>>* TargetHolder::RegistryList() const {
  const UnitManager* registry = unitManager.get();
  if (!registry || shared == SharedList::None) return nullptr;
  return shared == SharedList::Enemies ? &registry->EnemyUnits() : &registry->SupportUnits();
}

bool TargetHolder::Dropped(const IAlive& alive) const {
  return std::any_of(dropped.begin(), dropped.end(), [&](const engine::Ref<IAlive>& d) { return d.get() == &alive; });
}

// The action must not add or remove targets, as that would invalidate the iterators of these
// loops. Fighters that no longer exist read as null and are skipped.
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

// A separate copy, so a caller may change the lists while going through it.
std::vector<IAlive*> TargetHolder::Targets() const {
  std::vector<IAlive*> out;
  ForEachTarget([&](IAlive& a) { out.push_back(&a); });
  return out;
}

IAlive* TargetHolder::NearestLiveTarget() const {
  const engine::Vector3 from = transform().position();
  IAlive* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  // Dead fighters are passed over here, though TargetsCount still includes them while they are
  // listed. On a tie the first one found stays.
  ForEachTarget([&](IAlive& a) {
    if (a.IsDead()) return;
    float d = engine::Distance(a.TargetTransform().position(), from);
    if (d < bestDistance) {
      bestDistance = d;
      best = &a;
    }
  });
  return best;
}

bool TargetHolder::InRange(bool allowBossAttack) const {
  IAlive* nearest = NearestLiveTarget();
  if (!nearest) return false;
  // A boss attack ignores distance but still needs a live target, hence the order of these checks.
  if (allowBossAttack && bossAttack) return true;
  return engine::Distance(transform().position(), nearest->TargetTransform().position()) <= radius;
}

bool TargetHolder::EnemyInRange() { return InRange(true); }

engine::Vector3 TargetHolder::GetNearestEnemy() {
  IAlive* nearest = NearestLiveTarget();
  // With no live target the result is the origin, which looks the same as a target standing there.
  return nearest ? nearest->TargetTransform().position() : engine::Vector3(0, 0, 0);
}

void TargetHolder::SubsrideTarget(IAlive& alive) {
  if (alive.GetFractionSide() == CurrentFractionSide()) return;
  // Its death was announced already, so it would never leave the list.
  if (alive.IsDead()) return;
  Target t{engine::Ref<IAlive>(&alive), {}};
  // The connection is stored with the target so that UnSubscribe can cut it when the fighter
  // leaves before dying.
  t.dead = alive.DeadEvent().Subscribe(*this, [this](IAlive& a) { UnSubscribe(a); });
  targets.push_back(std::move(t));
}

void TargetHolder::UnSubscribe(IAlive& alive) {
  auto it = std::find_if(targets.begin(), targets.end(), [&](const Target& t) { return t.alive.get() == &alive; });
  if (it != targets.end()) {
    it->dead.Disconnect();
    targets.erase(it);
    return;
  }
  // The shared list belongs to the unit manager and serves other readers, so the fighter is hidden
  // from this holder instead of being erased.
  if (const auto* list = RegistryList()) {
    bool listed = std::any_of(list->begin(), list->end(), [&](const engine::Ref<IAlive>& r) { return r.get() == &alive; });
    if (listed && !Dropped(alive)) dropped.emplace_back(&alive);
  }
}

}  // namespace game
