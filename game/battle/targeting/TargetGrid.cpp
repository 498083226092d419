#include "game/battle/targeting/TargetGrid.h"

#include <bit>

#include "engine/core/Engine.h"
#include "engine/core/Prefetch.h"
namespace game {

namespace {
constexpr float MIN_CELL = 4.0f;
constexpr std::uint8_t Bit(TargetGrid::Set set) { return static_cast<std::uint8_t>(1u << static_cast<int>(set)); }
}  // namespace

TargetGrid& TargetGrid::Current() { return engine::Engine::Current().Module<TargetGrid>(); }

TargetGrid* TargetGrid::TryCurrent() {
  engine::Engine* e = engine::Engine::TryCurrent();
  return e ? &e->Module<TargetGrid>() : nullptr;
}

TargetGrid::Slot& TargetGrid::SlotFor(IAlive& alive) {
  auto [it, added] = index_.try_emplace(&alive, 0);
  if (!added) {
    Slot& s = slots_[static_cast<std::size_t>(it->second)];
    // The index is keyed by address, which a new fighter may share with a destroyed one. Only a
    // reference that still resolves proves it is the same; otherwise the slot is reset, so that
    // old orders and counts are not inherited.
    if (s.alive.get() == &alive) return s;
    s = Slot{};  // a destroyed fighter's memory, used again
  } else if (!freeSlots_.empty()) {
    it->second = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    it->second = static_cast<int>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[static_cast<std::size_t>(it->second)];
  s.alive = &alive;
  // The plain address outlives the reference, so Release can still find the index entry of a
  // destroyed fighter. A null key marks a free slot.
  s.key = &alive;
  return s;
}

void TargetGrid::Release(int index) {
  Slot& s = slots_[static_cast<std::size_t>(index)];
  index_.erase(s.key);
  s = Slot{};
  freeSlots_.push_back(index);
}

void TargetGrid::SetRegistryOrder(IAlive& alive, bool enemyList, std::uint64_t order) {
  if (order == NOT_LISTED && !index_.contains(&alive)) return;
  Slot& s = SlotFor(alive);
  std::uint64_t& field = enemyList ? s.enemyOrder : s.supportOrder;
  if (field == order || (order != NOT_LISTED && field != NOT_LISTED)) return;
  if (order != NOT_LISTED) dirty_ = true;  // not in the grids yet
  field = order;
  const std::uint8_t bit = Bit(enemyList ? Set::RegistryEnemies : Set::RegistrySupports);
  s.listed = order != NOT_LISTED ? s.listed | bit : s.listed & ~bit;
  ++stamp_;
}

void TargetGrid::TrackOwn(IAlive& alive) {
  Slot& s = SlotFor(alive);
  if (s.ownRefs++ == 0) {
    s.listed |= Bit(alive.GetFractionSide() == FractionSide::Enemy ? Set::OwnEnemy : Set::OwnSupport);
    dirty_ = true;
  }
  ++stamp_;
}

void TargetGrid::UntrackOwn(IAlive& alive) {
  auto it = index_.find(&alive);
  if (it == index_.end()) return;
  Slot& s = slots_[static_cast<std::size_t>(it->second)];
  if (s.alive.get() != &alive || s.ownRefs == 0) return;
  if (--s.ownRefs == 0) s.listed &= ~(Bit(Set::OwnEnemy) | Bit(Set::OwnSupport));
  ++stamp_;
}

void TargetGrid::OnSceneUnload() {
  slots_.clear();
  freeSlots_.clear();
  index_.clear();
  for (Grid& g : grids_) {
    g.entries.clear();
    g.start.clear();
    g.entryOfSlot.clear();
    g.nx = g.nz = 0;
  }
  dirty_ = true;
  ++stamp_;
  ++generation_;
}

void TargetGrid::Refresh() {
  for (Grid& g : grids_) g.Clear(slots_.size());
  bool joined = false;
  double farthest[static_cast<int>(Set::Count)] = {};
  // First who stands to be placed and where its aim point is kept, then
  // every aim point: each fighter's objects are read in one run, without
  // waiting on the last fighter's.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    // The fighters lie apart on the heap: those a few slots on are asked for
    // while this one is read.
    if (i + engine::PREFETCH_AHEAD < slots_.size())
      if (const Slot& ahead = slots_[i + engine::PREFETCH_AHEAD]; ahead.key && !ahead.dead) ahead.alive.PrefetchTarget();
    Slot& s = slots_[i];
    if (!s.key) continue;  // free
    IAlive* a = s.alive.get();
    if (!a || s.listed == 0) {
      Release(static_cast<int>(i));
      continue;
    }
    const std::uint8_t before = s.placed;
    s.placed = 0;
    if (s.dead) continue;
    if (a->IsDead()) {
      s.dead = true;
      continue;
    }
    live_.push_back({a, &a->TargetTransform(), static_cast<int>(i), before});
  }
  for (std::size_t i = 0; i < live_.size(); ++i) {
    if (i + engine::PREFETCH_AHEAD < live_.size()) live_[i + engine::PREFETCH_AHEAD].aim->PrefetchPose();
    const Live& l = live_[i];
    const engine::Vector3 aim = l.aim->position();
    if (!std::isfinite(aim.x) || !std::isfinite(aim.y) || !std::isfinite(aim.z)) continue;
    Slot& s = slots_[static_cast<std::size_t>(l.slot)];
    const std::uint8_t sets = s.listed;
    // One place that writes entries, so that it stays in the loop.
    for (unsigned bits = sets; bits != 0; bits &= bits - 1) {
      const auto set = static_cast<Set>(std::countr_zero(bits));
      const std::uint64_t order =
          set == Set::RegistryEnemies ? s.enemyOrder : set == Set::RegistrySupports ? s.supportOrder : 0;
      grids_[static_cast<int>(set)].Add(l.alive, aim, order, l.slot);
    }
    s.placed = sets;
    if (s.placed & ~l.before) joined = true;
    if (const std::uint8_t kept = s.placed & l.before) {
      const engine::Vector3 m = aim - s.placedAim;
      const double sq =
          static_cast<double>(m.x) * m.x + static_cast<double>(m.y) * m.y + static_cast<double>(m.z) * m.z;
      for (unsigned bits = kept; bits != 0; bits &= bits - 1) {
        double& f = farthest[std::countr_zero(bits)];
        f = std::max(f, sq);
      }
    }
    s.placedAim = aim;
  }
  live_.clear();  // nothing of it outlives the pass
  for (Grid& g : grids_) g.Build();
  if (joined) ++generation_;
  // A margin over the rounding of the root.
  for (int set = 0; set < static_cast<int>(Set::Count); ++set)
    drift_[set] += std::sqrt(farthest[set]) * (1 + 1e-6) + 1e-6;
  dirty_ = false;
  ++stamp_;
}

void TargetGrid::Grid::Clear(std::size_t slotCount) {
  entries.clear();
  entryOfSlot.assign(slotCount, -1);
}

void TargetGrid::Grid::Build() {
  start.clear();
  nx = nz = 0;
  if (entries.size() > LIST_MAX) {
    float maxX = entries.front().aim.x, maxZ = entries.front().aim.z;
    minX = maxX;
    minZ = maxZ;
    for (const Entry& e : entries) {
      minX = std::min(minX, e.aim.x);
      maxX = std::max(maxX, e.aim.x);
      minZ = std::min(minZ, e.aim.z);
      maxZ = std::max(maxZ, e.aim.z);
    }
    // Cells of at least MIN_CELL, no more of them than a few per entry.
    const double limit = 4.0 * static_cast<double>(entries.size()) + 64;
    cell = MIN_CELL;
    while ((std::floor((maxX - minX) / cell) + 1) * (std::floor((maxZ - minZ) / cell) + 1) > limit) cell *= 2;
    nx = static_cast<int>((maxX - minX) / cell) + 1;
    nz = static_cast<int>((maxZ - minZ) / cell) + 1;
    start.assign(static_cast<std::size_t>(nx) * static_cast<std::size_t>(nz) + 1, 0);
    cellOfEntry.resize(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const Entry& e = entries[i];
      const int x = std::min(static_cast<int>((e.aim.x - minX) / cell), nx - 1);
      const int z = std::min(static_cast<int>((e.aim.z - minZ) / cell), nz - 1);
      cellOfEntry[i] = z * nx + x;
      ++start[static_cast<std::size_t>(cellOfEntry[i]) + 1];
    }
    for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    fill.assign(start.begin(), start.end() - 1);
    sorted.resize(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
      sorted[static_cast<std::size_t>(fill[static_cast<std::size_t>(cellOfEntry[i])]++)] = entries[i];
    entries.swap(sorted);
    for (std::size_t i = 0; i < entries.size(); ++i)
      entryOfSlot[static_cast<std::size_t>(entries[i].slot)] = static_cast<int>(i);
  }
}

}  // namespace game
