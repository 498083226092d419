#include "game/scenes/UiBuild.h"

#include "engine/ui/Canvas.h"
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

std::unique_ptr<engine::GameObject> CreateDetached(const std::string& name, const Layout& layout) {
  auto g = std::make_unique<engine::GameObject>(name);
  Apply(*g, layout);
  return g;
}

}  // namespace game::ui
