#pragma once
// Helpers for building the game's UI objects in scene builders and templates.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class Button;
class CanvasGroup;
}  // namespace engine

namespace game::ui {

inline constexpr const char* TOAST_TEMPLATE = "Toast";

/// Where an element sits in its parent rectangle.
struct Layout {
  engine::Vector2 anchorMin{0.5f, 0.5f};
  engine::Vector2 anchorMax{0.5f, 0.5f};
  engine::Vector2 pivot{0.5f, 0.5f};
  engine::Vector2 position{0, 0};
  engine::Vector2 size{100, 100};
};

/// Fills the parent.
inline Layout Stretch() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
/// A fixed size around a point relative to the parent's centre.
inline Layout Centered(engine::Vector2 size, engine::Vector2 position = {0, 0}) {
  return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
}

/// A screen-space overlay canvas at the root of the scene.
engine::GameObject& CreateCanvas(engine::Scene& scene, const std::string& name);
/// A UI child object with its rectangle laid out.
engine::GameObject& CreateChild(engine::GameObject& parent, const std::string& name, const Layout& layout);
/// A pressable button with a label.
engine::Button& CreateButton(engine::GameObject& parent, const std::string& name, const Layout& layout,
                             const std::string& label);
/// A full-screen window with its canvas group, hidden.
engine::CanvasGroup& CreateWindow(engine::GameObject& parent, const std::string& name);

/// A detached UI root for a template.
std::unique_ptr<engine::GameObject> CreateDetached(const std::string& name, const Layout& layout);

}  // namespace game::ui
