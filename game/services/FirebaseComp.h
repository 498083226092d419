#pragma once
// The second analytics platform's adapter.  At start it has the platform check
// its dependencies; the answer may come on any thread and is handled on the
// main thread.  Once initialised it takes the consent values and logs one
// "ad_impression" per impression with revenue.  The consent flow waits for
// Initialized() before it asks for consent.
#include <memory>

#include "engine/core/Component.h"
#include "game/services/AdsManager.h"
#include "platform/ISecondAnalytics.h"
#include "platform/ImpressionData.h"

namespace game {

class FirebaseComp : public engine::Component {
 public:
  /// Null: the local platform.
  explicit FirebaseComp(std::shared_ptr<platform::ISecondAnalytics> platform = nullptr);

  /// The platform's dependency check succeeded, on the started component of
  /// the run (the last one to start).
  static bool Initialized();
  /// Ad storage, ad personalisation and ad user data granted or denied, unless
  /// the consent platform requires privacy options (its own signals govern
  /// then); to the started component.  Before the start: an error line, nothing set.
  static void SetConsentValues(bool hasConsent);

  void LogAdPurchase(const platform::ImpressionData& impression);

  platform::ISecondAnalytics& platform() const { return *platform_; }
  bool m_debugLogsOn = false;

  void Inject(engine::Container& c) override { ads_ = c.Resolve<AdsManager>(); }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnDependencies(platform::DependencyStatus status);

  bool m_initialized = false;
  std::shared_ptr<platform::ISecondAnalytics> platform_;
  AdsRef ads_;
};

}  // namespace game
