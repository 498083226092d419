#pragma once
// The display the UI is laid out for.  Headless runs keep the phone's portrait
// default; the front end and tests set their own.
namespace engine {

struct SleepTimeout {
  static constexpr int NEVER_SLEEP = -1;
  static constexpr int SYSTEM_SETTING = -2;
};

class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  /// Non-positive sizes are refused (logged) and the old size kept.
  static void SetResolution(int width, int height);

  static constexpr int DEFAULT_WIDTH = 1080;
  static constexpr int DEFAULT_HEIGHT = 1920;

  /// Seconds of inactivity before the device dims, or a SleepTimeout value.
  static inline int sleepTimeout = SleepTimeout::SYSTEM_SETTING;

 private:
  static inline int width_ = DEFAULT_WIDTH;
  static inline int height_ = DEFAULT_HEIGHT;
};

}  // namespace engine
