#include "game/progression/ADManager.h"

#include "engine/core/Engine.h"
#include "game/services/AdsManager.h"
#include "game/ui/PopupShow.h"

namespace game {

void ADManager::Inject(engine::Container& c) { ads_ = c.Resolve<AdsManager>(); }

void ADManager::Awake() {
  Singleton<ADManager>::Awake();
  engine::DontDestroyOnLoad(gameObject());
}

void ADManager::ShowInterAfterLevel(std::function<void(bool)> OnAdDissmissed) {
  auto result = ads_->ShowInter(&gameObject(), OnAdDissmissed, INTER_LEVEL_PLACEMENT);
  if (result != AdsManager::EResultCode::OK && OnAdDissmissed) OnAdDissmissed(true);
}

void ADManager::ShowReward(std::function<void(bool)> OnFinishAd, const std::string& a_place) {
  if (ads_->ShowRewardedWithSubstitution(&gameObject(), OnFinishAd, a_place)) return;
  if (!m_popupShow) m_popupShow = engine::FindFirstObjectOfType<PopupShow>();
  if (m_popupShow) m_popupShow->ShowInfoPanel(NO_ADS_TEXT);
  if (OnFinishAd) OnFinishAd(false);
}

}  // namespace game
