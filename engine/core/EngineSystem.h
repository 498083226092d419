#pragma once
#include <cstdint>

namespace engine {

/// A module that joins the frame at its phases (input, physics, animation,
/// tweens, ...).  Modules register with Engine::AddSystem, or are made by
/// Engine::Module; the frame order is described in engine/core/Engine.h.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Left as they are, the phase hooks tell the engine so; it stops calling them.
  virtual void OnInput() { quiet_ |= 1u << INPUT; }
  virtual void OnFixedStep() { quiet_ |= 1u << FIXED_STEP; }
  /// After the fixed steps, before Update.
  virtual void OnUpdateStart() { quiet_ |= 1u << UPDATE_START; }
  virtual void OnAnimate() { quiet_ |= 1u << ANIMATE; }
  virtual void OnTween() { quiet_ |= 1u << TWEEN; }
  virtual void OnEndOfFrame() { quiet_ |= 1u << END_OF_FRAME; }
  /// The active scene is about to be replaced.
  virtual void OnSceneUnload() {}

 private:
  friend class Engine;
  enum : unsigned { INPUT, FIXED_STEP, UPDATE_START, ANIMATE, TWEEN, END_OF_FRAME, PHASES };
  std::uint8_t quiet_ = 0;  // bit k: the hook of phase k is the base one, which does nothing
};

}  // namespace engine
