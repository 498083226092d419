#include "game/services/AdsManager.h"

#include <exception>
#include <utility>

#include "engine/log/Debug.h"
#include "engine/storage/KeyValueStore.h"
#include "game/services/PlaytimeDataSaver.h"
#include "platform/LocalAdMediation.h"

namespace game {

namespace {
constexpr const char* NO_MANAGER = "[Quillfen] Ads Manager doesn't exist!";
}

AdsManager::AdsManager(std::shared_ptr<platform::IAdMediation> mediation)
    : mediation_(mediation ? std::move(mediation) : std::make_shared<platform::LocalAdMediation>()) {}

void AdsManager::Awake() {
  if (instance_) {
    engine::Debug::LogError("[Quillfen] Two AdsManagers at the same time!");
    engine::Destroy(gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(gameObject());
  // The platform reports a watched video as earned, then closed: the first
  // report decides the callback and the second finds nothing waiting.
  mediation_->onRewardedEarned.Subscribe(*this, [this] { OnAdEnded(true); });
  mediation_->onRewardedClosed.Subscribe(*this, [this] { OnAdEnded(false); });
  mediation_->onRewardedDisplayFailed.Subscribe(*this, [this](const std::string&) { OnAdEnded(false); });
  mediation_->onInterstitialClosed.Subscribe(*this, [this] { OnAdEnded(true); });
  mediation_->onInterstitialDisplayFailed.Subscribe(*this, [this](const std::string&) { OnAdEnded(true); });
}

void AdsManager::Start() {
  if (instance_ != this) return;
  try {
    mediation_->Init(mediationConfig);
    if (mediationConfig.useBanners) {
      platform::BannerConfig banner;
      banner.displayOnLoad = engine::Prefs::GetInt(DISPLAY_BANNER_ON_LOAD_KEY, 1) != 0;
      mediation_->CreateBanner(banner);
    }
  } catch (const std::exception& e) {
    engine::Debug::LogError(engine::Format("[Quillfen] Ads mediation failed to start: {0}", e.what()));
  }
  ready_ = true;
}

void AdsManager::Update() {
  try {
    mediation_->Update();
  } catch (const std::exception& e) {
    engine::Debug::LogError(engine::Format("[Quillfen] Ads mediation update failed: {0}", e.what()));
  }
}

void AdsManager::OnDestroy() {
  if (instance_ == this) instance_.Reset();
}

AdsManager* AdsManager::Existing() {
  AdsManager* self = instance_.get();
  if (!self) engine::Debug::LogError(NO_MANAGER);
  return self;
}

void AdsManager::UpdateICDData(const ICDData* rules) {
  AdsManager* self = instance_.get();
  if (!self || !rules) return;
  self->icd_ = *rules;
}

void AdsManager::UpdateInstallDate(UtcTime date) {
  AdsManager* self = instance_.get();
  if (!self) return;
  if (auto* saver = self->GetComponent<PlaytimeDataSaver>(); saver && saver->Data()) saver->Data()->installDate = date;
}

bool AdsManager::Ready() {
  AdsManager* self = instance_.get();
  return self && self->ready_;
}

void AdsManager::CancelAllAds(bool disableInters, bool disableBanners) {
  AdsManager* self = Existing();
  if (!self) return;
  if (disableInters) self->intersOn_ = false;
  if (disableBanners) {
    self->canShowBanner_ = false;
    if (self->mediation_->HasBanner()) self->mediation_->HideBanner();
    engine::Prefs::SetInt(DISPLAY_BANNER_ON_LOAD_KEY, 0);
  }
}

void AdsManager::ToggleBanner(bool show) {
  AdsManager* self = Existing();
  if (!self || !self->mediation_->HasBanner()) return;
  if (show && self->canShowBanner_)
    self->mediation_->ShowBanner();
  else
    self->mediation_->HideBanner();
}

AdsManager::EResultCode AdsManager::ShowInter(engine::GameObject* instigator, Callback onAdDismissed,
                                              std::string_view placement) {
  AdsManager* self = Existing();
  if (!self) return EResultCode::ERROR;
  if (!self->intersOn_) return EResultCode::ADS_FREE;
  if (!self->InterstitialCooldownAllows()) return EResultCode::ON_COOLDOWN;
  return self->TryShow(EAdType::INTER, instigator, std::move(onAdDismissed), placement);
}

AdsManager::EResultCode AdsManager::ShowInter(std::string_view placement) {
  return ShowInter(nullptr, nullptr, placement);
}

bool AdsManager::ShowRewardedWithSubstitution(engine::GameObject* instigator, Callback callback,
                                              std::string_view placement) {
  if (!instigator || !instigator->IsAlive()) return false;
  AdsManager* self = Existing();
  if (!self) return false;
  if (self->TryShow(EAdType::REWARDED, instigator, callback, placement) == EResultCode::OK) return true;
  std::string substitute = std::string(placement) + "_i";
  return self->TryShow(EAdType::INTER, instigator, std::move(callback), substitute) == EResultCode::OK;
}

bool AdsManager::HasLoadedAd(EAdType adType, bool checkConditionsMet) {
  AdsManager* self = instance_.get();
  if (!self) return false;
  switch (adType) {
    case EAdType::REWARDED:
      return self->mediation_->IsRewardedReady();
    case EAdType::INTER:
      if (checkConditionsMet && !(self->intersOn_ && self->InterstitialCooldownAllows())) return false;
      return self->mediation_->IsInterstitialReady();
    case EAdType::BANNER:
      break;
  }
  return false;
}

// The placement only labels analytics events; the mediation never sees it.
AdsManager::EResultCode AdsManager::TryShow(EAdType type, engine::GameObject* instigator, Callback callback,
                                            std::string_view /*placement*/) {
  bool loaded = type == EAdType::REWARDED ? mediation_->IsRewardedReady() : mediation_->IsInterstitialReady();
  if (!loaded) return EResultCode::NOT_LOADED;
  instigator_ = instigator;
  callbackPending_ = std::move(callback);
  if (type == EAdType::REWARDED)
    mediation_->ShowRewarded();
  else
    mediation_->ShowInterstitial();
  return EResultCode::OK;
}

void AdsManager::OnAdEnded(bool result) {
  if (!callbackPending_) return;
  // Cleared before the call, so the callback may ask for the next ad.
  Callback callback = std::exchange(callbackPending_, nullptr);
  engine::GameObject* instigator = instigator_.get();
  instigator_.Reset();
  if (!instigator) {
    engine::Debug::LogWarning("[Quillfen] Ads Instigator was destroyed or nulled");
    return;
  }
  try {
    callback(result);
  } catch (const std::exception& e) {
    engine::Debug::LogError(engine::Format("[Quillfen] Ad callback failed: {0}", e.what()));
  }
}

}  // namespace game
