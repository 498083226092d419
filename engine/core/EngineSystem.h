#pragma once

namespace engine {

/// A module that joins the frame at its phases (input, physics, animation,
/// tweens, ...).  Modules register with Engine::AddSystem, or are made by
/// Engine::Module; the frame order is described in engine/core/Engine.h.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnInput() {}
  virtual void OnFixedStep() {}
  /// After the fixed steps, before Update.
  virtual void OnUpdateStart() {}
  virtual void OnAnimate() {}
  virtual void OnTween() {}
  virtual void OnEndOfFrame() {}
  /// The active scene is about to be replaced.
  virtual void OnSceneUnload() {}
};

}  // namespace engine
