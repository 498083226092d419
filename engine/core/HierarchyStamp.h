#pragma once
// What a search of the scene tree was made at.  Its answer stays true while
// the engine's hierarchy version (Engine::hierarchyVersion(): every object or
// component joining or leaving, every reparenting) is the one noted.
#include <cstdint>

namespace engine {

class HierarchyStamp {
 public:
  /// Whether an answer noted at `Take(version)` still holds at this version.
  bool Holds(std::uint64_t version) const { return known_ && version_ == version; }
  void Take(std::uint64_t version) {
    known_ = true;
    version_ = version;
  }
  void Forget() { known_ = false; }

 private:
  bool known_ = false;
  std::uint64_t version_ = 0;
};

}  // namespace engine
