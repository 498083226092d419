#include "engine/ui/Screen.h"

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"

namespace engine {

namespace {
struct Display {
  int width = Screen::DEFAULT_WIDTH;
  int height = Screen::DEFAULT_HEIGHT;
  int sleepTimeout = SleepTimeout::SYSTEM_SETTING;
};

Display& Current() { return Engine::Current().Owned<Display>(); }
}  // namespace

int Screen::width() { return Current().width; }
int Screen::height() { return Current().height; }

void Screen::SetResolution(int width, int height) {
  Display& d = Current();
  if (width <= 0 || height <= 0) {
    Debug::LogError(Format("Screen resolution {0}x{1} refused; keeping {2}x{3}", width, height, d.width, d.height));
    return;
  }
  d.width = width;
  d.height = height;
}

Screen::SleepSetting& Screen::SleepSetting::operator=(int seconds) {
  Current().sleepTimeout = seconds;
  return *this;
}

Screen::SleepSetting::operator int() const { return Current().sleepTimeout; }

}  // namespace engine
