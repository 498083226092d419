#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

class GameLoading;

/// Opens the developer level selector, only while the developer switch is on.
class SelectPanelButton : public engine::Component {
 public:
  // Set by the scene builder.
  engine::Ref<engine::CanvasGroup> canvasGroup;  // the level selector's
  engine::Ref<engine::Button> button;

  void Inject(engine::Container& c) override;

 protected:
  void Start() override;

 private:
  engine::Ref<GameLoading> gameLoader;
};

}  // namespace game
