#pragma once
// Where every possible target stands this frame, for the target holders'
// nearest-target search.
//
// Once per frame, after the fixed steps and before Update, one pass reads the
// aim point (TargetTransform) of every fighter that some list holds, and sorts
// the live ones into uniform grids over the battlefield: one grid per registry
// list (the enemies, the player's fighters) and one per side for fighters that
// holders list themselves.  A holder then searches from its own position:
// with a bound already (its last answer), only the rows of cells within it,
// nearest first; without one, outwards ring of cells by ring, until no nearer
// cell is left.  A set of no more than LIST_MAX entries gets no cells; its
// search reads the whole list.
//
// What a frame's answers see: the aim points as they stood at that pass.  A
// fighter newly listed during the frame makes the next question run the pass
// again; one that dies during the frame is skipped at once.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/battle/fighters/IAlive.h"

namespace game {

class TargetGrid : public engine::EngineSystem {
 public:
  TargetGrid() = default;
  TargetGrid(const TargetGrid&) = delete;
  TargetGrid& operator=(const TargetGrid&) = delete;

  /// The running engine's grid (its module, the one owner), made on first use.
  static TargetGrid& Current();
  /// The same, or null when no engine runs (or it is shutting down).
  static TargetGrid* TryCurrent();

  static constexpr std::uint64_t NOT_LISTED = std::numeric_limits<std::uint64_t>::max();
  /// Up to this many entries a set has no cells: a search reads them all,
  /// which costs less than finding the cells would.
  static constexpr std::size_t LIST_MAX = 32;

  /// Which of the searchable sets an entry belongs to.
  enum class Set : std::uint8_t { RegistryEnemies, RegistrySupports, OwnSupport, OwnEnemy, Count };

  /// The registry lists `alive` in its enemy or support list at `order` (a key
  /// that grows with the list position), or takes it off (NOT_LISTED).  A
  /// fighter listed already keeps its earlier order.
  void SetRegistryOrder(IAlive& alive, bool enemyList, std::uint64_t order);
  /// A holder lists `alive` in its own list / takes one listing off.
  void TrackOwn(IAlive& alive);
  void UntrackOwn(IAlive& alive);

  /// The frame's one pass; also run when a question finds fighters newly listed.
  void Refresh();
  /// Runs the pass first when fighters were newly listed since the last one.
  void Prepare() {
    if (dirty_) Refresh();
  }
  void OnUpdateStart() override { Refresh(); }
  void OnSceneUnload() override;

  /// Changes whenever an answer found before may no longer hold: each pass and
  /// each change of what is listed.
  std::uint64_t stamp() const { return stamp_; }
  /// Changes whenever a pass finds an entry in a set that the pass before did
  /// not hold there (a fighter newly listed or placed, a slot used again).
  std::uint64_t generation() const { return generation_; }
  /// Grows at each pass by (at least) the farthest any entry that both passes
  /// hold in `set` moved since the one before: no entry of the set moved
  /// farther than it grew.  Each set has its own, so that a fast side does
  /// not cut short what the other side's searches keep.
  double drift(Set set) const { return drift_[static_cast<int>(set)]; }

  struct Entry {
    // Made in place in the grid's lists (a constructor, so every compiler we build with takes emplace_back).
    Entry() = default;
    Entry(IAlive* a, engine::Vector3 p, std::uint64_t o, int s) : alive(a), aim(p), order(o), slot(s) {}
    IAlive* alive;  // valid for the frame of the pass that placed it
    engine::Vector3 aim;
    std::uint64_t order;  // the registry order for the registry sets
    int slot;
  };
  struct Best {
    IAlive* alive = nullptr;
    engine::Vector3 aim{0, 0, 0};
    float distance = std::numeric_limits<float>::infinity();
    std::uint64_t key = NOT_LISTED;
    int slot = -1;  // the fighter's place in the grid's lists
    /// Becomes `e`, `d` away, with `k` as its key; written field by field, as
    /// a whole temporary would be stored and read back on every answer.
    void Take(const Entry& e, float d, std::uint64_t k) {
      alive = e.alive;
      aim = e.aim;
      distance = d;
      key = k;
      slot = e.slot;
    }
  };

  /// How far past the answer a search that is asked for its clearance looks.
  static constexpr double CLEARANCE_SPAN = 1;

  /// The nearest live entry of `set` from `from` whose key (`keyOf(entry)`,
  /// NOT_LISTED to leave it out) makes it better than `best`: nearer, or as
  /// near with a smaller key.  `hint` (a Best's slot, or -1) names a fighter
  /// likely to be near, such as the last answer: it is weighed first, so the
  /// search can pass over what lies farther; the answer is the same.
  /// With `clearance`, when there is an answer: how near any other entry of
  /// the set stands (dead, unlisted and left-out ones too), at most the
  /// answer's distance plus CLEARANCE_SPAN.
  template <class KeyOf>
  void Nearest(Set set, engine::Vector3 from, KeyOf&& keyOf, Best& best, int hint = -1, double* clearance = nullptr);

  /// What a search found, kept to be checked again in later passes (its
  /// fighter only compared with what a later pass placed, never followed).
  struct Found {
    Best best;
    engine::Vector3 from{0, 0, 0};
    double clearance = 0;  // 0: none known
    double drift = 0;
    std::uint64_t generation = 0;
  };
  /// Whether `found` is still the answer of the same search from `from` (no
  /// entry joined since, and none can have come as near as it is now); then
  /// `best` is that answer, measured in this pass.
  template <class KeyOf>
  bool StillNearest(Set set, engine::Vector3 from, KeyOf&& keyOf, const Found& found, Best& best);

  /// Whether the registry still lists that entry's fighter where the pass found it.
  bool StillListed(const Entry& e, Set set) const {
    const Slot& s = slots_[static_cast<std::size_t>(e.slot)];
    return (set == Set::RegistryEnemies ? s.enemyOrder : s.supportOrder) == e.order;
  }

 private:
  struct Slot {
    engine::Ref<IAlive> alive;
    const IAlive* key = nullptr;
    int ownRefs = 0;
    std::uint64_t enemyOrder = NOT_LISTED;
    std::uint64_t supportOrder = NOT_LISTED;
    // The sets it is listed for, by bit, kept with the listings above; the
    // own-list set by the side the fighter had when first tracked (a side is
    // fixed once a fighter is built).
    std::uint8_t listed = 0;
    std::uint8_t placed = 0;  // the sets the last pass placed it in, by bit
    // Found dead by a pass: a fighter never comes back to life, so later
    // passes leave it out without asking it again.
    bool dead = false;
    engine::Vector3 placedAim{0, 0, 0};
  };
  struct Grid {
    float minX = 0, minZ = 0, cell = 1;
    int nx = 0, nz = 0;  // no cells (0): the entries are read as one list
    std::vector<int> start;  // nx * nz + 1 offsets into entries
    std::vector<Entry> entries;  // as the pass found them, then by cell
    std::vector<int> entryOfSlot;  // by slot: its index in entries, or -1
    // Kept only so that each pass reuses their memory.
    std::vector<Entry> sorted;
    std::vector<int> cellOfEntry, fill;
    /// Empties the lists for a pass over `slotCount` slots.
    void Clear(std::size_t slotCount);
    void Add(IAlive* alive, engine::Vector3 aim, std::uint64_t order, int slot) {
      entryOfSlot[static_cast<std::size_t>(slot)] = static_cast<int>(entries.size());
      entries.emplace_back(alive, aim, order, slot);
    }
    /// Sorts the entries into cells when there are enough of them.
    void Build();
  };

  Slot& SlotFor(IAlive& alive);
  void Release(int index);

  std::vector<Slot> slots_;
  /// The pass's fighters to place, with the transform of each aim point
  /// (filled and emptied within the pass; the list keeps its memory).
  struct Live {
    IAlive* alive;
    const engine::Transform* aim;
    int slot;
    std::uint8_t before;  // the sets the pass before placed it in
  };
  std::vector<Live> live_;
  std::vector<int> freeSlots_;
  std::unordered_map<const IAlive*, int> index_;
  Grid grids_[static_cast<int>(Set::Count)];
  std::uint64_t stamp_ = 1;
  std::uint64_t generation_ = 1;
  double drift_[static_cast<int>(Set::Count)] = {};
  bool dirty_ = true;
};

template <class KeyOf>
void TargetGrid::Nearest(Set set, engine::Vector3 from, KeyOf&& keyOf, Best& best, int hint, double* clearance) {
  Prepare();
  const Grid& g = grids_[static_cast<int>(set)];
  if (g.entries.empty()) return;
  // With a clearance asked for, everything within the span past the best so
  // far is weighed, and the two nearest entries (of any kind) are kept.
  const double span = clearance ? CLEARANCE_SPAN : 0;
  double nearSq[2] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  int nearSlot[2] = {-1, -1};
  // Squared distances only sort out what is surely farther than the best so
  // far (the bound keeps a margin for rounding); whatever may be as near is
  // measured exactly, so ties are decided as before.
  // What lies within `wide` (the reach plus the span) is read.
  double reach = std::numeric_limits<double>::infinity(), wide = reach;
  auto setReach = [&] {
    const double d = static_cast<double>(best.distance), w = d + span;
    reach = d * d * (1 + 1e-5) + 1e-6;
    wide = w * w * (1 + 1e-5) + 1e-6;
  };
  setReach();
  auto measure = [&](const Entry& e) {
    const float d = engine::Distance(e.aim, from);
    if (!(d <= best.distance) || d == std::numeric_limits<float>::infinity()) return;
    if (e.alive->IsDead()) return;
    const std::uint64_t key = keyOf(e);
    if (key == NOT_LISTED) return;
    if (d < best.distance || key < best.key) {
      best.Take(e, d, key);
      setReach();
    }
  };
  // Every entry is weighed here, so that this loop is the one place the
  // cheap test is made.
  auto weighRun = [&](int first, int last) {
    for (int i = first; i < last; ++i) {
      const Entry& e = g.entries[static_cast<std::size_t>(i)];
      const engine::Vector3 v = e.aim - from;
      const double sq =
          static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y + static_cast<double>(v.z) * v.z;
      if (clearance && sq < nearSq[1] && e.slot != nearSlot[0] && e.slot != nearSlot[1]) {
        if (sq < nearSq[0]) {
          nearSq[1] = nearSq[0];
          nearSlot[1] = nearSlot[0];
          nearSq[0] = sq;
          nearSlot[0] = e.slot;
        } else {
          nearSq[1] = sq;
          nearSlot[1] = e.slot;
        }
      }
      if (!(sq > reach)) measure(e);
    }
  };
  // Everything not weighed lies beyond the wide reach; the answer's own
  // entry does not count.
  auto done = [&] {
    if (!clearance || !best.alive) return;
    const double cap = static_cast<double>(best.distance) + span;
    const double other = nearSlot[0] == best.slot ? nearSq[1] : nearSq[0];
    *clearance = std::min(cap, std::sqrt(other));
  };
  // The nearest is the least by distance, then key, whatever the order the
  // entries are weighed in; the hint only sets a bound early.
  if (hint >= 0 && static_cast<std::size_t>(hint) < g.entryOfSlot.size())
    if (const int i = g.entryOfSlot[static_cast<std::size_t>(hint)]; i >= 0) weighRun(i, i + 1);
  if (g.nx == 0) {
    // Too few entries for cells to pay: the whole list, in one run.
    weighRun(0, static_cast<int>(g.entries.size()));
    return done();
  }
  auto cellOf = [&](float v, float min, float& frac) {
    float c = (v - min) / g.cell;
    if (!(c > -1e6f)) c = -1e6f;  // also NaN
    if (c > 1e6f) c = 1e6f;
    float f = std::floor(c);
    frac = c - f;
    return static_cast<int>(f);
  };
  float fz = 0;
  const int cz = cellOf(from.z, g.minZ, fz);
  if (best.distance != std::numeric_limits<float>::infinity()) {
    // With a bound already (the hint, mostly), only the rows of cells that
    // reach within it are read, nearest rows first, each as one run of
    // entries (a row's cells lie side by side in the entry list).
    const double fromX = static_cast<double>(from.x) - g.minX, fromZ = from.z;
    auto row = [&](int z) {
      const double z0 = static_cast<double>(g.minZ + static_cast<float>(z) * g.cell);
      const double dz = std::max(z0 - fromZ, fromZ - (z0 + g.cell)) - 1e-3;
      const double gapZ = dz > 0 ? dz : 0;
      if (gapZ * gapZ > wide) return false;
      // The widest a cell's distance across may be and still come within
      // reach, with the same rounding margin as the rows'.
      const double across = std::sqrt(wide - gapZ * gapZ) + 2e-3;
      const double left = (fromX - across) / g.cell, right = (fromX + across) / g.cell;
      if (right < 0 || left >= static_cast<double>(g.nx)) return true;
      // Both lie within the row now, where truncation is the floor.
      const int xa = left > 0 ? static_cast<int>(left) : 0;
      const int xb = right < static_cast<double>(g.nx - 1) ? static_cast<int>(right) : g.nx - 1;
      weighRun(g.start[static_cast<std::size_t>(z * g.nx + xa)], g.start[static_cast<std::size_t>(z * g.nx + xb + 1)]);
      return true;
    };
    const int z = std::clamp(cz, 0, g.nz - 1);
    row(z);
    bool up = true, down = true;
    for (int d = 1; up || down; ++d) {
      if (up) up = z + d < g.nz && row(z + d);
      if (down) down = z - d >= 0 && row(z - d);
    }
    return done();
  }
  float fx = 0;
  const int cx = cellOf(from.x, g.minX, fx);
  // The nearest a cell of ring r can be (less a margin for rounding).
  const float edge = std::min(std::min(fx, 1 - fx), std::min(fz, 1 - fz));
  const int rMax = std::max(std::max(std::abs(cx), std::abs(cx - (g.nx - 1))),
                            std::max(std::abs(cz), std::abs(cz - (g.nz - 1))));
  auto visit = [&](int x, int z) {
    const int c = z * g.nx + x;
    const int first = g.start[c], n = g.start[c + 1];
    if (first == n) return;
    if (wide != std::numeric_limits<double>::infinity()) {
      // The nearest the cell's square can be, on the ground plane, less the
      // margin an entry placed by rounding may stand outside it.
      const float x0 = g.minX + static_cast<float>(x) * g.cell, z0 = g.minZ + static_cast<float>(z) * g.cell;
      const double dx = std::max({0.0, static_cast<double>(x0 - from.x), static_cast<double>(from.x - (x0 + g.cell))});
      const double dz = std::max({0.0, static_cast<double>(z0 - from.z), static_cast<double>(from.z - (z0 + g.cell))});
      const double gap = std::max(0.0, std::sqrt(dx * dx + dz * dz) - 1e-3);
      if (gap * gap > wide) return;
    }
    weighRun(first, n);
  };
  for (int r = 0; r <= rMax; ++r) {
    if (r > 0 && static_cast<double>((static_cast<float>(r - 1) + edge) * g.cell - 1e-3f) >
                     static_cast<double>(best.distance) + span)
      break;
    const int x0 = std::max(cx - r, 0), x1 = std::min(cx + r, g.nx - 1);
    if (x0 > x1) continue;
    for (int dz : {-r, r}) {
      const int z = cz + dz;
      if (z >= 0 && z < g.nz)
        for (int x = x0; x <= x1; ++x) visit(x, z);
      if (r == 0) break;
    }
    const int z0 = std::max(cz - r + 1, 0), z1 = std::min(cz + r - 1, g.nz - 1);
    if (r > 0)
      for (int z = z0; z <= z1; ++z) {
        if (cx - r >= 0) visit(cx - r, z);
        if (cx + r < g.nx) visit(cx + r, z);
      }
  }
  done();
}

template <class KeyOf>
bool TargetGrid::StillNearest(Set set, engine::Vector3 from, KeyOf&& keyOf, const Found& found, Best& best) {
  Prepare();
  if (!found.best.alive || found.generation != generation_ || !(found.clearance > 0)) return false;
  const Grid& g = grids_[static_cast<int>(set)];
  const auto slot = static_cast<std::size_t>(found.best.slot);
  if (slot >= g.entryOfSlot.size() || g.entryOfSlot[slot] < 0) return false;
  const Entry& e = g.entries[static_cast<std::size_t>(g.entryOfSlot[slot])];
  if (e.alive != found.best.alive) return false;
  // Every other entry stood at least the clearance away; since then neither
  // end moved farther than its own way and the drift.
  const engine::Vector3 m = from - found.from;
  const double moved =
      std::sqrt(static_cast<double>(m.x) * m.x + static_cast<double>(m.y) * m.y + static_cast<double>(m.z) * m.z);
  const double room = found.clearance - moved - (drift(set) - found.drift);
  const float d = engine::Distance(e.aim, from);
  // Surely nearer than any other, whatever the rounding of their distances.
  if (!(static_cast<double>(d) * (1 + 1e-5) + 1e-4 < room)) return false;
  if (e.alive->IsDead()) return false;
  const std::uint64_t key = keyOf(e);
  if (key == NOT_LISTED) return false;
  best.Take(e, d, key);
  return true;
}

}  // namespace game
