#include "game/services/AdButtons.h"

#include "engine/log/Debug.h"
#include "game/services/AdsManager.h"

namespace game {

namespace {
engine::Button* BindButton(engine::Component& owner, engine::Ref<engine::Button>& button, std::function<void()> onClick) {
  button = owner.GetComponent<engine::Button>();
  // Without a Button nothing is subscribed, so OnClick, which uses m_myButton unchecked, is not
  // called.
  if (!button) {
    engine::Debug::LogError("[Quillfen] Please add a Button component!");
    return nullptr;
  }
  button->onClick.Subscribe(owner, std::move(onClick));
  return button.get();
}
}  // namespace

void AdButton::Inject(engine::Container& c) { ads_ = c.Resolve<AdsManager>(); }

void AdButton::Start() { BindButton(*this, m_myButton, [this] { OnClick(); }); }

void AdButton::OnClick() {
  m_myButton->interactable = false;
  engine::Ref<AdButton> self(this);
  auto result = ads_->ShowRewarded(&gameObject(), [self](bool finished) {
    if (self) self->OnFinishAds(finished);
  }, m_placement);
  if (result != AdsManager::EResultCode::OK) {
    engine::Debug::Log("[Quillfen] Ad has not been loaded yet");
    m_myButton->interactable = true;
  }
}

void AdButton::OnFinishAds(bool finished) {
  engine::Debug::Log(finished ? "[Quillfen] Give reward to user!"
                              : "[Quillfen] User closed rewarded ad before it was finished");
  // The button may have been destroyed while the ad was running.
  if (m_myButton) m_myButton->interactable = true;
}

void InterstitialButton::Inject(engine::Container& c) { ads_ = c.Resolve<AdsManager>(); }

void InterstitialButton::Start() { BindButton(*this, m_myButton, [this] { OnClick(); }); }

void InterstitialButton::OnClick() {
  m_myButton->interactable = false;
  engine::Ref<InterstitialButton> self(this);
  auto result = ads_->ShowInter(&gameObject(), [self](bool) {
    if (self) self->OnInterDismissed();
  }, "inter_placement");
  switch (result) {
    case AdsManager::EResultCode::OK:
      engine::Debug::Log("[Quillfen] Inter was shown");
      return;
    case AdsManager::EResultCode::NOT_LOADED:
      engine::Debug::Log("[Quillfen] Ad has not been loaded yet");
      break;
    case AdsManager::EResultCode::ADS_FREE:
      engine::Debug::Log("[Quillfen] Interstitials are switched off");
      break;
    case AdsManager::EResultCode::ON_COOLDOWN:
      engine::Debug::Log(engine::Format("[Quillfen] Cooldown for ad has not finished! Can show inter in {0} seconds",
                                        ads_->CooldownLeft()));
      break;
    case AdsManager::EResultCode::ERROR:
      return;
  }
  m_myButton->interactable = true;
}

void InterstitialButton::OnInterDismissed() {
  engine::Debug::Log("[Quillfen] User dismissed the interstitial ad");
  if (m_myButton) m_myButton->interactable = true;
}

}  // namespace game
