#pragma once
// A pressable control.
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;

  /// A press and release over the button clicks it.
  void OnPointerClick(const PointerEventData&) override { Click(); }

  /// Raises onClick if the button can be interacted with; returns whether it did.
  /// A listener that throws is logged and the click still counts.
  bool Click();
};

}  // namespace engine
