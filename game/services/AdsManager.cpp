#include "game/services/AdsManager.h"

#include <exception>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/Singleton.h"
#include "game/services/ServiceRef.h"
#include "game/services/LevelPlayComp.h"
#include "game/services/PlaytimeDataSaver.h"
#include "game/services/TermsAndPrivacyPolicyFlow.h"
#include "platform/HttpHead.h"

namespace game {

namespace {
// Wraps calls into other services and into callers' callbacks, so that an exception from them is
// logged and the steps that follow still run.
void Guarded(const char* what, const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    engine::Debug::LogError(engine::Format("[Quillfen] {0} failed: {1}", what, e.what()));
  }
}
}  // namespace

// A null reachability is replaced here, which is why reachability_ is used without a check
// elsewhere.
AdsManager::AdsManager(std::shared_ptr<platform::INetworkReachability> reachability, std::string internetCheckUrl)
    : reachability_(reachability ? std::move(reachability) : std::make_shared<platform::FixedReachability>()),
      internetCheckUrl_(std::move(internetCheckUrl)) {}

AdsManager& AdsManager::AddTo(engine::GameObject& obj, const ServicePlatforms& platforms) {
  // The companions go on before the manager, so that its Awake finds them with their platforms
  // instead of adding a default wrapper.
  obj.AddComponent<LevelPlayComp>(platforms.mediation);
  obj.AddComponent<TermsAndPrivacyPolicyFlow>(platforms.consent);
  obj.AddComponent<PlaytimeDataSaver>();
  return obj.AddComponent<AdsManager>(platforms.reachability, platforms.internetCheckUrl);
}

void AdsManager::ProvideTo(engine::Container& container) { OfferService(*this, container); }

void AdsManager::Awake() {
  if (!ClaimService(*this, "[Quillfen] Two AdsManagers at the same time!")) return;
  // The wrapper is a required companion, the play clock is added when missing.
  LevelPlayComp* wrapper = GetComponent<LevelPlayComp>();
  if (!wrapper) wrapper = &gameObject().AddComponent<LevelPlayComp>();
  m_levelPlayComp = wrapper;
  PlaytimeDataSaver* saver = GetComponent<PlaytimeDataSaver>();
  if (!saver) saver = &gameObject().AddComponent<PlaytimeDataSaver>();
  m_playtimeDataSaver = saver;
}

void AdsManager::Start() {
  if (BoundService<AdsManager>() != this || !m_initializeOnStart) return;
  TermsAndPrivacyPolicyFlow* flow = GetComponent<TermsAndPrivacyPolicyFlow>();
  if (!flow) {
    // A manager made on demand has no consent flow: it stays not ready.
    engine::Debug::LogError("[Quillfen] No TermsAndPrivacyPolicyFlow beside the AdsManager: ads stay off");
    return;
  }
  m_termsFlow = flow;
  flow->e_onTermsAccepted.Subscribe(*this, [this](bool hasConsent) { OnTermsFlowAcceptedEvent(hasConsent); });
  flow->StartFlow();
}

void AdsManager::OnDestroy() {
  ForgetService(*this);
}

void AdsManager::OnTermsFlowAcceptedEvent(bool hasConsent) {
  if (termsAnswered_) return;
  termsAnswered_ = true;
  if (m_debugLogsOn) engine::Debug::LogWarning(engine::Format("ON TERMS AND ATT FLOW RESULT: {0}", hasConsent));
  const ServiceLinks& links = ServiceLinks::Current();
  // The flow ends only with true, also when the consent platform's status is
  // still required or undetermined.  The platforms are told of consent only
  // when the consent platform has it or the user accepted our terms, and all
  // of them are told the same.
  bool consentKnown = m_termsFlow && (m_termsFlow->consent().GetConsentStatus() == platform::ConsentStatus::Obtained ||
                                      TermsAndPrivacyPolicyFlow::QuillfenTermsAcceptedFlag());
  const bool consent = hasConsent && consentKnown;
  if (LevelPlayComp* wrapper = m_levelPlayComp.get()) wrapper->mediation().SetConsent(consent);
  if (links.setConsentValues) Guarded("Passing the consent", [&] { links.setConsentValues(consent); });
  Initialize();
  if (links.initAnalytics) {
    bool started = false;
    Guarded("Starting analytics", [&] { started = links.initAnalytics(); });
    if (!started) engine::Debug::LogError("[Quillfen] Error in initializing Analytics! It doesn't exist on Scene!");
  }
}

void AdsManager::Initialize() {
  const ServiceLinks& links = ServiceLinks::Current();
  if (links.prioritizedIcdData) {
    ICDData local = m_icd;
    Guarded("Reading the cooldown rules", [&] { m_icd = links.prioritizedIcdData(local); });
  }
  if (m_debugLogsOn) engine::Debug::Log(m_icd.ToString());
  m_lastVideoAdShown = 0;
  QuillfenCustomSettings settings = LoadQuillfenCustomSettings();
  if (LevelPlayComp* wrapper = m_levelPlayComp.get()) {
    wrapper->Init(settings);
    wrapper->e_onFinishAds.Subscribe(*this, [this](bool finished) { OnFinishAds(finished); });
    wrapper->e_onAdLoaded.Subscribe(*this, [this](EAdType type) { e_onNewAdLoaded.Invoke(type); });
    wrapper->e_onInterDismissed.Subscribe(*this, [this] { OnInterDismissed(); });
    wrapper->e_onDisplayAdError.Subscribe(
        *this, [this](const platform::AdInfo& info, const platform::AdError& error, EAdType type) {
          OnDisplayAdError(info, error, type);
        });
    wrapper->e_onBannerAdLoaded.Subscribe(*this, [this](const platform::AdInfo&) {
      if (m_canShowBanner) e_onBannerShown.Invoke();
    });
  }
  m_ready = true;
  e_onAdsManagerInitialized.Invoke();
}

bool AdsManager::Exist() { return BoundService<AdsManager>() != nullptr; }

AdsService& AdsManager::Instance() { return AdsRef(BoundService<AdsManager>()).get(); }

void AdsManager::Destroy(bool /*immediate*/) { DestroyService<AdsManager>(); }

QuillfenCustomSettings AdsManager::LoadQuillfenCustomSettings() {
  const auto* settings = engine::Resources::Load<QuillfenCustomSettings>(SETTINGS_FILE_NAME);
  return settings ? *settings : QuillfenCustomSettings{};
}

LevelPlayComp* AdsManager::levelPlayComp() const { return m_levelPlayComp.get(); }

platform::IAdMediation* AdsManager::Mediation() const {
  LevelPlayComp* wrapper = levelPlayComp();
  return wrapper ? &wrapper->mediation() : nullptr;
}

PlaytimeDataSaver* AdsManager::playtimeDataSaver() const { return m_playtimeDataSaver.get(); }

float AdsManager::ClockNow() const {
  PlaytimeDataSaver* saver = playtimeDataSaver();
  return saver ? saver->TimeUnscaled() : 0.0f;
}

void AdsManager::CancelAllAds(bool disableInters, bool disableBanners) {
  if (disableInters) m_intersOn = false;
  if (disableBanners) {
    m_canShowBanner = false;
    if (LevelPlayComp* wrapper = levelPlayComp()) wrapper->ToggleBanner(false);
    engine::Prefs::SetInt(DISPLAY_BANNER_ON_LOAD_KEY, 0);
  }
}

void AdsManager::ToggleBanner(bool show) {
  if (LevelPlayComp* wrapper = levelPlayComp()) wrapper->ToggleBanner(show && m_canShowBanner);
}

AdsManager::EResultCode AdsManager::ShowRewarded(engine::GameObject* instigator, Callback callback,
                                                 std::string_view placement) {
  LevelPlayComp* wrapper = levelPlayComp();
  if (wrapper && wrapper->IsReady(EAdType::REWARDED))
    return Show(EAdType::REWARDED, instigator, std::move(callback), placement);
  StartRoutine(InternetCheck());
  return EResultCode::NOT_LOADED;
}

AdsManager::EResultCode AdsManager::ShowInter(engine::GameObject* instigator, Callback onAdDismissed,
                                              std::string_view placement) {
  if (!m_intersOn) return EResultCode::ADS_FREE;
  if (!m_icd.IsShowConditionsMet(m_lastVideoAdShown, playtimeDataSaver())) return EResultCode::ON_COOLDOWN;
  LevelPlayComp* wrapper = levelPlayComp();
  if (!wrapper || !wrapper->IsReady(EAdType::INTER)) return EResultCode::NOT_LOADED;
  return Show(EAdType::INTER, instigator, std::move(onAdDismissed), placement);
}

AdsManager::EResultCode AdsManager::ShowInterForced(engine::GameObject* instigator, Callback onAdDismissed,
                                                    std::string_view placement) {
  LevelPlayComp* wrapper = levelPlayComp();
  if (!wrapper || !wrapper->IsReady(EAdType::INTER)) return EResultCode::NOT_LOADED;
  return Show(EAdType::INTER, instigator, std::move(onAdDismissed), placement);
}

bool AdsManager::HasLoadedAd(EAdType adType, bool checkConditionsMet) const {
  LevelPlayComp* wrapper = levelPlayComp();
  if (!wrapper) return false;
  switch (adType) {
    case EAdType::REWARDED:
      return wrapper->IsReady(EAdType::REWARDED);
    case EAdType::INTER:
      if (checkConditionsMet &&
          !(m_intersOn && m_icd.IsShowConditionsMet(m_lastVideoAdShown, playtimeDataSaver())))
        return false;
      return wrapper->IsReady(EAdType::INTER);
    case EAdType::BANNER:
      break;
  }
  return false;
}

// The placement only labels analytics events; the mediation never sees it.
AdsManager::EResultCode AdsManager::Show(EAdType type, engine::GameObject* instigator, Callback callback,
                                         std::string_view placement) {
  // What the wrapper's reports consume is set before the ad starts, so that even a report arriving
  // during the call finds it. There is one slot: a new request overwrites the callback of the one
  // before.
  m_adsInstigatorObj = instigator;
  m_callbackPending = std::move(callback);
  m_currentAdInfo = AdInfo{std::string(placement), type, true, "available"};
  AdInfo info = *m_currentAdInfo;
  e_onAdAvailable.Invoke(info);
  e_onAdStarted.Invoke(info);
  if (LevelPlayComp* wrapper = levelPlayComp()) {
    if (type == EAdType::REWARDED)
      wrapper->ShowRewarded();
    else
      wrapper->ShowInter();
  }
  return EResultCode::OK;
}

AdsManager::Callback AdsManager::TakePendingCallback(bool warnWhenGone) {
  engine::GameObject* instigator = m_adsInstigatorObj.get();
  m_adsInstigatorObj.Reset();
  // The member is emptied before the callback is run, so it fires once, and a callback stored by a
  // new request meanwhile is not wiped.
  Callback callback = std::exchange(m_callbackPending, nullptr);
  if (instigator && instigator->IsAlive()) return callback;
  if (warnWhenGone) engine::Debug::LogWarning("[Quillfen] Ads Instigator was destroyed or nulled");
  return nullptr;
}

// The wrapper reports an earned reward and then the close: the first report
// decides the callback, the second finds nothing pending.
void AdsManager::OnFinishAds(bool finished) {
  Callback callback = TakePendingCallback(m_currentAdInfo.has_value());
  if (callback) Guarded("The ad callback", [&] { callback(finished); });
  if (!m_currentAdInfo) return;
  AdInfo info = *std::exchange(m_currentAdInfo, std::nullopt);
  info.Availability = finished ? "watched" : "canceled";
  m_lastVideoAdShown = ClockNow();
  e_onAdShown.Invoke(info);
}

void AdsManager::OnInterDismissed() {
  Callback callback = TakePendingCallback(true);
  if (callback) Guarded("The ad callback", [&] { callback(true); });
  m_lastVideoAdShown = ClockNow();
  if (!m_currentAdInfo) return;
  AdInfo info = *std::exchange(m_currentAdInfo, std::nullopt);
  e_onAdShown.Invoke(info);
}

void AdsManager::OnDisplayAdError(const platform::AdInfo& info, const platform::AdError& error, EAdType type) {
  // Without a request in progress there is no placement to report, and the error is not passed on.
  if (m_currentAdInfo) e_onAdDisplayError.Invoke(info, error, type, m_currentAdInfo->Placement);
}

engine::Routine AdsManager::InternetCheck() {
  bool result = true;
  if (!reachability_->IsReachable()) {
    result = false;
    // Known at once, but told after the request that asked for the video: the
    // interstitial standing in for it is then pending and carries the answer.
    co_await engine::NextFrame{};
  } else {
    // Lives in the routine's frame: dropped (and the transfer cancelled) with it.
    platform::HttpHeadRequest request(internetCheckUrl_, INTERNET_CHECK_TIMEOUT);
    platform::HttpHeadRequest* pending = &request;
    co_await engine::WaitUntil{[pending] { return pending->Poll(); }};
    if (request.outcome() != platform::HttpHeadRequest::Outcome::Ok) {
      engine::Debug::LogWarning("[Quillfen] Some problem with connection.");
      result = false;
    }
  }
  if (m_currentAdInfo) {
    m_currentAdInfo->HasInternet = result;
    m_currentAdInfo->Availability = "not_available";
    AdInfo info = *m_currentAdInfo;
    e_onAdAvailable.Invoke(info);
  }
  m_hasInternet = result;
}

float AdsManager::CooldownLeft() const { return m_icd.CooldownLeft(m_lastVideoAdShown, playtimeDataSaver()); }

void AdsManager::RestartInterstitialCooldown() { m_lastVideoAdShown = ClockNow(); }

void AdsManager::UpdateInstallDate(UtcTime date) {
  if (PlaytimeDataSaver* saver = playtimeDataSaver())
    if (PlaytimeData* data = saver->Data()) data->installDate = date;
}

void AdsManager::UpdateICDData(const ICDData* data) {
  if (!data) return;
  m_icd = *data;
  if (m_debugLogsOn) engine::Debug::Log(m_icd.ToString());
}

void AdsManager::SetTutorialComplete(bool complete) {
  if (PlaytimeDataSaver* saver = playtimeDataSaver())
    if (PlaytimeData* data = saver->Data()) data->tutorialComplete = complete;
}

bool AdsManager::IsGDPR() {
  TermsAndPrivacyPolicyFlow* flow = GetComponent<TermsAndPrivacyPolicyFlow>();
  if (!flow) return false;
  auto status = flow->consent().GetPrivacyOptionsRequirementStatus();
  const char* names[] = {"Unknown", "NotRequired", "Required"};
  engine::Debug::LogWarning(engine::Format("[Quillfen] UMP requirement status: {0}", names[static_cast<int>(status)]));
  return status == platform::PrivacyOptionsStatus::Required;
}

void AdsManager::ShowCMPFlow() {
  if (!Ready()) return;
  TermsAndPrivacyPolicyFlow* flow = GetComponent<TermsAndPrivacyPolicyFlow>();
  if (!flow) return;
  flow->consent().ShowPrivacyOptionsForm([](std::optional<platform::ConsentError> error) {
    if (error) engine::Debug::LogError("OnPrivacyOptionsFormDissmissed error: " + error->message);
  });
}

}  // namespace game
