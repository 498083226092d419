#include "game/progression/ADManager.h"

#include "engine/core/Engine.h"
#include "engine/di/Container.h"
#include "game/services/AdsManager.h"
#include "game/ui/PopupShow.h"

namespace game {

void ADManager::Inject(engine::Container& c) { ads_ = c.Resolve<AdsManager>(); }

void ADManager::Awake() {
  Singleton::Awake();
  engine::DontDestroyOnLoad(gameObject());
}

void ADManager::ShowInterAfterLevel(std::function<void(bool)> OnAdDissmissed) {
  auto result = ads_->ShowInter(&gameObject(), OnAdDissmissed, INTER_LEVEL_PLACEMENT);
  if (result != AdsManager::EResultCode::OK && OnAdDissmissed) OnAdDissmissed(true);
}

void ADManager::BeforeLeavingLevel(std::function<void()> pass) {
  ShowInterAfterLevel([pass = std::move(pass)](bool) { pass(); });
}

void ADManager::ShowReward(std::function<void(bool)> OnFinishAd, const std::string& a_place) {
  if (ads_->ShowRewardedWithSubstitution(&gameObject(), OnFinishAd, a_place)) return;
  if (m_popupShow) m_popupShow->ShowInfoPanel(NO_ADS_TEXT);
  if (OnFinishAd) OnFinishAd(false);
}

void ADManager::SetPopupShow(PopupShow& popupShow) { m_popupShow = &popupShow; }

void ADManagerToasts::Inject(engine::Container& c) { adManager = c.Resolve<ADManager>(); }

void ADManagerToasts::Awake() {
  auto* popupShow = GetComponent<PopupShow>();
  if (adManager && popupShow) adManager->SetPopupShow(*popupShow);
}

}  // namespace game
