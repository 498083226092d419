#pragma once
// The skins and the trophy road's points (content: progression.json).
#include <filesystem>
#include <vector>

#include "game/data/SkinSO.h"

namespace game {

struct TrofyPointInfo {
  float duration = 0.5f;    // seconds of the point's slide
  int skinRewardIndex = 5;  // a skin is offered on levels divisible by it
};

struct ProgressionContent {
  std::vector<SkinSO> skins;  // index = id
  int skinsPerPage = 4;
  std::vector<TrofyPointInfo> trofyPoints;  // front first

  /// Reads and checks the file; throws ContentError naming it.
  static ProgressionContent Load(const std::filesystem::path& folder);
};

}  // namespace game
