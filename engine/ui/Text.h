#pragma once
// A line or block of text drawn in a rect.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
};

}  // namespace engine
