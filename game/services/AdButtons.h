#pragma once
// Sample buttons for a test scene of the ads service (the game does not use
// them): one asks for a rewarded video, the other for an interstitial.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace game {

class AdButton : public engine::Component {
 public:
  std::string m_placement = "revive_hero";
  engine::Ref<engine::Button> m_myButton;
  void Start() override;

 private:
  void OnClick();
  void OnFinishAds(bool finished);
};

class InterstitialButton : public engine::Component {
 public:
  engine::Ref<engine::Button> m_myButton;
  void Start() override;

 private:
  void OnClick();
  void OnInterDismissed();
};

}  // namespace game
