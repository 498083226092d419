#pragma once
// Sample buttons for a test scene of the ads service (the game does not use
// them): one asks for a rewarded video, the other for an interstitial.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "game/services/ServiceRef.h"

namespace game {

class AdButton : public engine::Component {
 public:
  std::string m_placement = "revive_hero";
  engine::Ref<engine::Button> m_myButton;
  void Inject(engine::Container& c) override;
  void Start() override;

 private:
  void OnClick();
  void OnFinishAds(bool finished);
  AdsRef ads_;
};

class InterstitialButton : public engine::Component {
 public:
  engine::Ref<engine::Button> m_myButton;
  void Inject(engine::Container& c) override;
  void Start() override;

 private:
  void OnClick();
  void OnInterDismissed();
  AdsRef ads_;
};

}  // namespace game
