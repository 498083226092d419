/*
 * Replaces the shared display size as a pair: one bad dimension, as in 1080x0, rejects both.
 */
#include "engine/ui/Screen.h"

#include "engine/log/Debug.h"

namespace engine {

void Screen::SetResolution(int width, int height) {
  if (width <= 0 || height <= 0) {
    Debug::LogError(Format("Screen resolution {0}x{1} refused; keeping {2}x{3}", width, height, width_, height_));
    return;
  }
  width_ = width;
  height_ = height;
}

}  // namespace engine
