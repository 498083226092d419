#pragma once
#include <string>

#include "engine/storage/Record.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

class WindowsManager;

/// The settings record.
struct SettingStats {
  bool sound = false;
  bool vibration = false;  // stored; nothing reads it
  bool isInitialized = false;
};
SF_DECLARE_RECORD(SettingStats)

/// The settings window: sound on or off, and the privacy link.
class Settings : public engine::Component {
 public:
  static constexpr const char* SAVE_KEY = "Settings";

  // Set by the scene builder.
  std::string on = "sound_on";
  std::string off = "sound_off";
  engine::Ref<engine::Image> soundIcon;
  engine::Ref<engine::Button> soundButton, privacyPolicyButton, openButton, exitButton;
  std::string privacyLink;

  const SettingStats& Stats() const { return settingStats; }
  void SetPause(bool isPaused);
  void ToggleSound();

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;

 private:
  void Load();
  void ShowIcon();

  engine::Ref<WindowsManager> windowsManager;
  SettingStats settingStats;
  float volumeBeforePause = 1;
};

}  // namespace game
