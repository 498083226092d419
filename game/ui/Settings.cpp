#include "game/ui/Settings.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/di/Container.h"
#include "engine/log/Debug.h"
#include "game/core/Saver.h"
#include "game/core/WindowsManager.h"

namespace game {

SF_RECORD(SettingStats, sound, vibration, isInitialized)

void Settings::Awake() {
  Load();
  ShowIcon();
  if (soundButton) soundButton->onClick.Subscribe(*this, [this] { ToggleSound(); });
  if (exitButton)
    exitButton->onClick.Subscribe(*this, [this] {
      if (windowsManager) windowsManager->SwapWindow(WindowType::PrepareToBattle);
    });
  if (openButton)
    openButton->onClick.Subscribe(*this, [this] {
      if (windowsManager) windowsManager->SwapWindow(WindowType::Settings);
    });
  if (privacyPolicyButton)
    privacyPolicyButton->onClick.Subscribe(*this, [this] { engine::Application::OpenURL(privacyLink); });
}

void Settings::Inject(engine::Container& c) { windowsManager = c.Resolve<WindowsManager>(); }

void Settings::Load() {
  // An unreadable record is logged and set aside by the save utility; the
  // defaults then apply.
  auto stored = Saver::LoadRecord<SettingStats>(SAVE_KEY);
  // A record without isInitialized counts as absent, because its default sound value is false and
  // would mute the game.
  if (stored && stored->isInitialized) {
    settingStats = *stored;
    engine::AudioListener::SetVolume(settingStats.sound ? 1.0f : 0.0f);
  } else {
    settingStats = {true, true, true};
    engine::AudioListener::SetVolume(1);
  }
}

void Settings::ShowIcon() {
  if (soundIcon) soundIcon->sprite = settingStats.sound ? on : off;
}

void Settings::ToggleSound() {
  settingStats.sound = !settingStats.sound;
  ShowIcon();
  engine::AudioListener::SetVolume(settingStats.sound ? 1.0f : 0.0f);
  engine::Debug::Log(engine::Format("Volume {0}", engine::AudioListener::volume()));
  Saver::Save(settingStats, SAVE_KEY);
}

void Settings::SetPause(bool isPaused) {
  if (isPaused) {
    volumeBeforePause = engine::AudioListener::volume();
    engine::AudioListener::SetVolume(0);
  } else {
    // Resuming follows the sound flag, so a player who turned sound off stays muted.
    engine::AudioListener::SetVolume(settingStats.sound ? 1.0f : 0.0f);
  }
}

}  // namespace game
