#pragma once
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Singleton.h"

namespace game {

class GameLoading;
class WindowsManager;

/// The game's terms screen in the loader scene: asks once for acceptance
/// before the game scene loads.  While it is up it is a service of its scene.
class GDPRManager : public Singleton<GDPRManager> {
 public:
  static constexpr const char* GDPR_SAVE = "GDPR Accept";

  // Set by the template that builds the object.
  engine::Ref<engine::Button> privacyPolicyButton, termsButton, acceptButton;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  std::string PRIVACY_POLICY;
  std::string TERMS_OF_SERVICE;

  static bool IsAcceptGDPR();
  void Accept();

  /// Tells the loader the screen holds the game scene back until accepted.
  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;

 private:
  void LoadGame();

  engine::Ref<GameLoading> loader;
};

/// The in-game terms window with the same links.
class GDPRPanel : public engine::Component {
 public:
  engine::Ref<engine::Button> privacyPolicyButton, termsOfServiceButton, acceptButton;
  std::string PRIVACY_POLICY;
  std::string TERMS_OF_SERVICE;

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;

 private:
  engine::Ref<WindowsManager> windowsManager;
};

}  // namespace game
