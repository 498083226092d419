#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"

namespace game {

/// A reusable show/hide tween of a UI element (move and/or scale), in real time.
class UIShowHideElement : public engine::Component {
 public:
  bool bMove = false;
  engine::Vector2 HiddenPosition{0, 0};
  engine::Vector2 ShownPosition{0, 0};
  bool bScale = false;
  engine::Vector3 HiddenScale{0, 0, 0};
  engine::Vector3 ShownScale{0, 0, 0};
  float Duration = 0.3f;
  float Delay = 0;
  std::optional<engine::Ease> Ease;  // unset: the tween default
  bool DisableAfterHide = true;

  void Show(bool bFromHidden);
  void Hide(bool bFromShown);

 protected:
  void Awake() override { FetchRect(); }
  void OnDestroy() override;

 private:
  engine::RectTransform* FetchRect();
  engine::Ref<engine::RectTransform> rect;
};

}  // namespace game
