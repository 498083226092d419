#pragma once
// What a walk of the scenes' trees found, kept per tree: the active scene's
// roots, then those of the scene kept across loads, in order.  When the
// hierarchy changed, only the trees whose root notes a change since
// (GameObject::treeVersion()), and roots that are new, are walked again; the
// other trees keep what they gave.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/HierarchyStamp.h"

namespace engine {

template <class Part>
class TreeParts {
 public:
  /// Brings the parts up to the scenes as they stand: `fill(root, part)` fills
  /// the (emptied) part of each tree that is new or changed.  True when any
  /// part was filled or a tree left or moved, so that what was made of the
  /// parts must be made again.
  template <class F>
  bool Update(Engine& engine, F&& fill) {
    if (at_.Holds(engine.hierarchyVersion())) return false;
    bool changed = false;
    next_.clear();
    std::size_t i = 0;
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
      for (const auto& root : scene->roots()) {
        const std::uint64_t id = root->GetInstanceID(), version = root->treeVersion();
        auto same = [&](const Tree& t) { return t.id == id && t.version == version; };
        auto old = i < trees_.size() && same(trees_[i]) ? trees_.begin() + static_cast<std::ptrdiff_t>(i)
                                                        : std::find_if(trees_.begin(), trees_.end(), same);
        if (old != trees_.end()) {
          changed |= old != trees_.begin() + static_cast<std::ptrdiff_t>(i);
          next_.push_back(std::move(*old));
          old->id = 0;  // taken (instance IDs start at 1)
        } else {
          changed = true;
          next_.push_back({id, version, Part{}});
          fill(*root, next_.back().part);
        }
        ++i;
      }
    changed |= next_.size() != trees_.size();
    trees_.swap(next_);
    at_.Take(engine.hierarchyVersion());
    return changed;
  }
  /// The next Update walks every tree again.
  void Forget() {
    trees_.clear();
    at_.Forget();
  }
  /// Calls f(part) for each tree's part, in the order of the trees.
  template <class F>
  void ForEach(F&& f) const {
    for (const Tree& t : trees_) f(t.part);
  }

 private:
  struct Tree {
    std::uint64_t id = 0;       // the root's instance ID
    std::uint64_t version = 0;  // its treeVersion() when the part was filled
    Part part;
  };
  std::vector<Tree> trees_, next_;
  HierarchyStamp at_;  // the last Update's
};

}  // namespace engine
