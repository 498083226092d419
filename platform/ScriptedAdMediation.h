#pragma once
// The ad-mediation stand-in, for the desktop run and for tests: every start
// attempt, ad load and ad show follows a script (outcome and delay), read
// from the command line by the executable and set directly by tests.  Time is
// the engine's real-time clock, polled in Update, so tests drive it with the
// virtual clock.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/IAdMediation.h"

namespace platform {

struct LoadStep {
  enum class Kind { Ok, Fail, Silent };
  Kind kind = Kind::Ok;
  int code = 0;  // the error code of a failure
  double delay = 2.0;
};

enum class ShowStep { RewardThenClose, CloseOnly, DisplayFailure };

/// One ad kind's script: load answers and show endings in turn, the last repeating.
struct AdScript {
  std::vector<LoadStep> loads{LoadStep{}};
  std::vector<ShowStep> shows{ShowStep::RewardThenClose};
  double showSeconds = 1.0;
};

/// What each displayed rewarded video or interstitial reports as its impression.
struct ImpressionScript {
  std::string network = "LocalNetwork";
  std::string country = "US";
  std::optional<double> rewardedRevenue = 0.012;
  std::optional<double> interstitialRevenue = 0.006;
};

struct MediationScript {
  /// The first this many start attempts fail.
  int initFailures = 0;
  double initDelay = 0.5;
  AdScript rewarded;
  AdScript interstitial;
  LoadStep banner;
  ImpressionScript impressions;
};

/// Timed notifications of one object, fired by Update when due.
class Timeline {
 public:
  void At(double when, std::function<void()> fire) { pending_.push_back({when, std::move(fire)}); }
  void Run(double now);
  void Clear() { pending_.clear(); }
  bool Empty() const { return pending_.empty(); }

 private:
  struct Entry {
    double at;
    std::function<void()> fire;
  };
  std::vector<Entry> pending_;
};

class ScriptedFullscreenAd : public FullscreenAd {
 public:
  ScriptedFullscreenAd(std::string adUnitId, AdScript script, bool rewarded);
  void Load() override;
  bool IsReady() const override { return ready_; }
  void Show() override;
  void Update(double now) { timeline_.Run(now); }
  /// Ends the ad on screen now, with its scripted ending.
  void FinishShow();
  /// Loaded now, whatever the script says (the loaded notification follows at the next Update).
  void MakeReady();

  AdScript script;
  int loadRequests = 0;
  int shows = 0;
  bool showing = false;

 private:
  AdInfo info_;
  bool rewarded_;
  bool ready_ = false;
  std::size_t nextLoad_ = 0, nextShow_ = 0;
  int showSerial_ = 0;
  Timeline timeline_;
  std::function<void()> end_;

 public:
  /// Called as the ad is displayed; set by the mediation that made it.
  std::function<void(const AdInfo&)> onImpression;
};

class ScriptedBannerAd : public BannerAd {
 public:
  ScriptedBannerAd(std::string adUnitId, BannerConfig config, LoadStep step);
  void Load() override;
  void Show() override;
  void Hide() override;
  bool IsVisible() const override { return visible_; }
  void Update(double now) { timeline_.Run(now); }

  BannerConfig config;
  LoadStep step;
  int loadRequests = 0;

 private:
  AdInfo info_;
  bool loaded_ = false;
  bool visible_ = false;
  Timeline timeline_;
};

class ScriptedAdMediation : public IAdMediation {
 public:
  explicit ScriptedAdMediation(MediationScript script = {});

  void SetConsent(bool hasConsent) override { consent = hasConsent; }
  void SetMetaData(const std::string& key, const std::string& value) override;
  void Init(const std::string& appKey) override;
  void Update() override;

  std::shared_ptr<FullscreenAd> CreateRewardedAd(const std::string& adUnitId) override;
  std::shared_ptr<FullscreenAd> CreateInterstitialAd(const std::string& adUnitId) override;
  std::shared_ptr<BannerAd> CreateBannerAd(const std::string& adUnitId, const BannerConfig& config) override;

  /// The ad objects made last (null before the start succeeded).
  ScriptedFullscreenAd* rewarded() const { return rewarded_.lock().get(); }
  ScriptedFullscreenAd* interstitial() const { return interstitial_.lock().get(); }
  ScriptedBannerAd* banner() const { return banner_.lock().get(); }
  /// Ends whatever ad is on screen now.
  void FinishShow();

  MediationScript script;
  std::optional<bool> consent;
  std::string appKey;
  int initAttempts = 0;
  int bannersCreated = 0;
  std::vector<std::pair<std::string, std::string>> metaData;

 private:
  static double Now();
  void ReportImpressions(ScriptedFullscreenAd& ad, bool rewarded);
  /// Read by the ads' impression callbacks, which may outlive this mediation.
  std::shared_ptr<ScriptedAdMediation*> self_ = std::make_shared<ScriptedAdMediation*>(this);
  Timeline timeline_;
  std::weak_ptr<ScriptedFullscreenAd> rewarded_, interstitial_;
  std::weak_ptr<ScriptedBannerAd> banner_;
  std::vector<std::weak_ptr<ScriptedFullscreenAd>> ads_;
  std::vector<std::weak_ptr<ScriptedBannerAd>> banners_;
};

}  // namespace platform
