#pragma once
// The keeper of the install campaign's data: the saved cooldown rule sets and
// their priority, the campaign-name grammar, and the revenue-send limits.
//
// A campaign name may carry a cooldown group, "ICD_<general>[_<session>[_<between>]]",
// and a revenue-send group, "ROFS_<network>_..._ROFE", anywhere in it:
//   promo_ICD_60_20_40_ROFS_netA_netB_ROFE
// gives general 60 s, session 20 s, between 40 s, and revenue sent for netA and
// netB only.  Campaign names are outside input: numbers that do not parse or
// do not fit count as missing, and nothing here throws.
#include <optional>
#include <string>
#include <string_view>

#include "game/services/ICDData.h"
#include "game/services/ICDVariants.h"
#include "game/services/ROFData.h"
#include "game/services/ScrambledRecord.h"
#include "game/services/ServiceRef.h"
#include "game/services/UtcClock.h"

namespace game {

class AFAttributionSetup {
 public:
  using ICDSource = game::ICDSource;

  static constexpr const char* AF_INTER_CD_PREFIX = "ICD";
  static constexpr const char* AF_ICD_DATA_SAVEKEY_NEW = "afattrdataset2";
  static constexpr const char* AF_ROF_DATA_SAVEKEY = "afrofdataset";
  /// The built-in scrambling key (the services settings may name another).
  static constexpr const char* AF_ENCRKEY = ScrambledRecord::DEFAULT_KEY;

  /// Takes the saved revenue-send limits, when any; the rules go to `ads`,
  /// the campaign event to `analytics` (each the null service when not given).
  explicit AFAttributionSetup(AdsRef ads = {}, AnalyticsRef analytics = {});
  /// Loads the saved revenue-send limits.
  void OnCreated();

  // The saved records (nothing when absent or unreadable).
  static std::optional<ICDVariants> ICD_LIST_SAVED();
  static void SetICD_LIST_SAVED(const ICDVariants& variants);
  static std::optional<ROFData> ROF_SAVED();
  static void SetROF_SAVED(const ROFData& limits);

  /// The saved rule set of the highest source (the first of equals); with
  /// nothing saved, `local` is saved and returned.
  static ICDData GetPrioritizedICDData(const ICDData& local);
  /// Replaces the entry of `data`'s source, else appends; saves the list.
  static void AddICDDataToList(const ICDData& data, std::optional<ICDVariants>& variants);
  /// Saves `data` under `source` and puts the rule set of the highest source
  /// in force.
  void ProcessNewICDData(std::optional<ICDData> data, ICDSource source);
  /// The first saved LOCAL entry (error line when there is none).
  static std::optional<ICDData> GetICDByType();
  /// The cooldown group of a campaign name; nothing without a parsable one.
  static std::optional<ICDData> ParseICDData(std::string_view campaignName);

  /// A remote-configuration payload {"icd_remote":{...}}; nothing fetches one yet.
  void OnFetchedConfigs(std::string_view json);
  /// The first launch's campaign: its rules (source NON_ORGANIC) and its
  /// revenue-send limits, which replace the saved ones, then "af_campaign".
  void SetCampaign(std::string_view campaign, std::optional<std::string_view> mediaSource,
                   std::optional<UtcTime> installTime);

  /// Whether ad revenue of `network` goes to the attribution platform.
  bool CheckAFRevenueSendConditions(std::string_view network) const;
  /// Limits naming at least one network.
  bool HasSomeROFData() const;
  const std::optional<ROFData>& RevenueSendLimits() const { return m_revenueSendLimits; }

 private:
  std::optional<ROFData> m_revenueSendLimits;
  AdsRef ads_;
  AnalyticsRef analytics_;
};

}  // namespace game
