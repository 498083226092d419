#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/data/BossContent.h"

namespace game {

class LevelManager;

/// Creates the level's Kaiju at its start, as its own child: a fixed one on
/// the early Kaiju levels, a random one of the later templates after level 20.
class KaijuSpawnPoint : public engine::Component {
 public:
  // Set by the template: the Kaiju templates.
  std::vector<std::string> kaijus;

  static constexpr int FIXED_UNTIL_LEVEL = BossContent::KAIJU_FIXED_UNTIL_LEVEL;
  static constexpr int FIRST_RANDOM = BossContent::KAIJU_FIRST_RANDOM;

  /// Which template a level takes: 1 at level 9, 2 at 14, 3 at 19, 0 at the
  /// other levels up to 20, and a random one from index 4 on above 20.  -1
  /// when the list cannot serve that level.
  static int KaijuIndexFor(int level, int count);
  engine::GameObject* Spawned() const { return spawned.get(); }

  void Inject(engine::Container& c) override;

 protected:
  void Start() override;

 private:
  engine::Ref<engine::GameObject> spawned;
  engine::Ref<LevelManager> levelManager;
};

}  // namespace game
