#pragma once
// A pressable control.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable {
 public:
  UIEvent<> onClick;

  /// Raises onClick if the button can be interacted with; returns whether it did.
  /// A listener that throws is logged and the click still counts.
  bool Click();
};

}  // namespace engine
