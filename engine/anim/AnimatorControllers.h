#pragma once
// The controllers the game has loaded, by name, in the running engine's table.
// Registered once at start (from content/) and shared by every Animator that plays them; a controller stays
// alive while an animator still plays it, even after it is replaced here.
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/anim/AnimatorController.h"

namespace engine {

class AnimatorControllers {
 public:
  /// Registers under its name, replacing one of that name.  A controller that
  /// does not check out is logged and not registered (null).
  static std::shared_ptr<const AnimatorController> Register(AnimatorController controller);
  /// Null for an unknown name.
  static std::shared_ptr<const AnimatorController> Find(std::string_view name);
  /// Registers every controller of a JSON text (one object or an array of them).
  /// On an error nothing is registered; the error is logged with `source`.
  static bool LoadJson(std::string_view text, std::string_view source = "controller text");
  /// LoadJson on a file's text; a missing file is an error too.
  static bool LoadFile(const std::filesystem::path& path);
  static bool Unregister(std::string_view name);
};

}  // namespace engine
