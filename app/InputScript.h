#pragma once
// A small text script of timed pointer actions, one per line:
//   <seconds of game time> press <x> <y>
//   <seconds> move <x> <y>
//   <seconds> release
//   <seconds> focus-lost | focus-regained   (the application's focus)
// Screen coordinates in pixels, origin bottom-left; '#' starts a comment.
#include <filesystem>
#include <string>
#include <string_view>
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
  /// The most a script may hold; a longer one is an error, not cut short.
  static constexpr std::size_t MAX_BYTES = 1u << 20;

  /// Reads a script; false with `error` naming the file (and the line, for a
  /// bad line) when it cannot be read, is a folder, is larger than MAX_BYTES
  /// or holds a bad line.
  bool Load(const std::filesystem::path& file, std::string& error);
  /// Parses a script's text; `source` names it in the error.
  bool Parse(std::string_view text, const std::string& source, std::string& error);
  /// Queues every action whose time has come.
  void Feed(double gameTime);
  bool Done() const { return next_ >= actions_.size(); }
  const std::vector<PointerAction>& Actions() const { return actions_; }

 private:
  std::vector<PointerAction> actions_;
  std::size_t next_ = 0;
};

}  // namespace app
