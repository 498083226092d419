#include "game/ui/UiBuild.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"

namespace game::ui {

namespace {
void Apply(engine::GameObject& g, const Layout& l) {
  auto& rect = g.AddComponent<engine::RectTransform>();
  rect.SetAnchors(l.anchorMin, l.anchorMax);
  rect.SetPivot(l.pivot);
  rect.SetAnchoredPosition(l.position);
  rect.SetSizeDelta(l.size);
}
}  // namespace

engine::GameObject& CreateCanvas(engine::Scene& scene, const std::string& name) {
  auto& g = scene.CreateGameObject(name);
  g.AddComponent<engine::Canvas>();
  Apply(g, Stretch());
  return g;
}

engine::GameObject& CreateChild(engine::GameObject& parent, const std::string& name, const Layout& layout) {
  auto& g = parent.CreateChild(name);
  Apply(g, layout);
  return g;
}

engine::Button& CreateButton(engine::GameObject& parent, const std::string& name, const Layout& layout,
                             const std::string& label) {
  auto& g = CreateChild(parent, name, layout);
  g.AddComponent<engine::Image>();
  auto& text = CreateChild(g, "Label", Stretch()).AddComponent<engine::Text>();
  text.text = label;
  text.raycastTarget = false;
  return g.AddComponent<engine::Button>();
}

engine::CanvasGroup& CreateWindow(engine::GameObject& parent, const std::string& name) {
  auto& g = CreateChild(parent, name, Stretch());
  auto& group = g.AddComponent<engine::CanvasGroup>();
  group.SetAlpha(0);
  group.interactable = false;
  group.blocksRaycasts = false;
  return group;
}

std::unique_ptr<engine::GameObject> CreateDetached(const std::string& name, const Layout& layout) {
  auto g = std::make_unique<engine::GameObject>(name);
  Apply(*g, layout);
  return g;
}

}  // namespace game::ui
