#pragma once
// The display the UI is laid out for.  Headless runs keep the phone's portrait
// default; the front end and tests set their own.  The size and the sleep
// setting belong to the running engine: each engine starts from the defaults.
namespace engine {

struct SleepTimeout {
  static constexpr int NEVER_SLEEP = -1;
  static constexpr int SYSTEM_SETTING = -2;
};

class Screen {
 public:
  static int width();
  static int height();
  /// Non-positive sizes are refused (logged) and the old size kept.
  static void SetResolution(int width, int height);

  static constexpr int DEFAULT_WIDTH = 1080;
  static constexpr int DEFAULT_HEIGHT = 1920;

  /// Reads and writes the running engine's sleep setting.
  struct SleepSetting {
    SleepSetting& operator=(int seconds);
    operator int() const;
  };
  /// Seconds of inactivity before the device dims, or a SleepTimeout value.
  static inline SleepSetting sleepTimeout;
};

}  // namespace engine
