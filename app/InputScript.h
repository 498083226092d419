#pragma once
// A small text script of timed pointer actions, one per line:
//   <seconds of game time> press <x> <y>
//   <seconds> move <x> <y>
//   <seconds> release
//   <seconds> focus-lost | focus-regained   (the application's focus)
// Screen coordinates in pixels, origin bottom-left; '#' starts a comment.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace app {

struct PointerAction {
  enum class Kind { Press, Move, Release, FocusLost, FocusRegained } kind;
  double at = 0;
  engine::Vector2 position{0, 0};
};

class InputScript {
 public:
  /// Reads a script; false with `error` naming the file and line on a bad line.
  bool Load(const std::filesystem::path& file, std::string& error);
  /// Queues every action whose time has come.
  void Feed(double gameTime);
  bool Done() const { return next_ >= actions_.size(); }
  const std::vector<PointerAction>& Actions() const { return actions_; }

 private:
  std::vector<PointerAction> actions_;
  std::size_t next_ = 0;
};

}  // namespace app
