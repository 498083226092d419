#include "game/services/AdsService.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

namespace game {

namespace {

// No ads: every request answers as the missing manager did, and the first
// one of the engine's life says so.
class NullAdsService final : public AdsService {
 public:
  bool Exists() const override { return false; }
  bool Ready() const override { return Quiet(false); }
  void CancelAllAds(bool, bool) override { Note(); }
  void ToggleBanner(bool) override { Note(); }
  bool CanShowBanner() const override { return Quiet(false); }
  EResultCode ShowRewarded(engine::GameObject*, Callback, std::string_view) override {
    return Quiet(EResultCode::ERROR);
  }
  EResultCode ShowInter(engine::GameObject*, Callback, std::string_view) override { return Quiet(EResultCode::ERROR); }
  EResultCode ShowInterForced(engine::GameObject*, Callback, std::string_view) override {
    return Quiet(EResultCode::ERROR);
  }
  bool HasLoadedAd(EAdType, bool) const override { return Quiet(false); }
  float CooldownLeft() const override { return Quiet(-1.0f); }
  int GetCooldownBetweenInters() const override { return Quiet(0); }
  int GetSessionCooldown() const override { return Quiet(0); }
  void RestartInterstitialCooldown() override { Note(); }
  void UpdateInstallDate(UtcTime) override { Note(); }
  void UpdateICDData(const ICDData*) override { Note(); }
  // The tutorial's record has always said it in its own words.
  void SetTutorialComplete(bool) override { Note("[Quillfen] AdsManager doesn't exist!"); }
  platform::IAdMediation* Mediation() const override { return Quiet<platform::IAdMediation*>(nullptr); }
  bool IsNetworkReachable() const override { return Quiet(true); }
  bool IsGDPR() override { return Quiet(false); }
  void ShowCMPFlow() override { Note(); }

 private:
  void Note(const char* missing = "[Quillfen] Ads Manager doesn't exist!") const {
    if (noted_) return;
    noted_ = true;
    engine::Debug::LogError(missing);
  }
  template <class R>
  R Quiet(R answer) const {
    Note();
    return answer;
  }
  mutable bool noted_ = false;
};

}  // namespace

AdsService& AdsService::Null() { return engine::Engine::Current().Owned<NullAdsService>(); }

bool AdsService::ShowRewardedWithSubstitution(engine::GameObject* instigator, Callback callback,
                                              std::string_view placement) {
  if (!instigator || !instigator->IsAlive()) return false;
  if (ShowRewarded(instigator, callback, placement) == EResultCode::OK) return true;
  std::string substitute = std::string(placement) + "_i";
  return ShowInterForced(instigator, std::move(callback), substitute) == EResultCode::OK;
}

bool AdsService::ShowInterWithSubstitution(engine::GameObject* instigator, Callback callback,
                                           std::string_view placement) {
  if (!instigator || !instigator->IsAlive()) return false;
  EResultCode inter = ShowInter(instigator, callback, placement);
  if (inter == EResultCode::OK) return true;
  if (inter != EResultCode::NOT_LOADED) return false;
  std::string substitute = std::string(placement) + "_r";
  return ShowRewarded(instigator, std::move(callback), substitute) == EResultCode::OK;
}

}  // namespace game
