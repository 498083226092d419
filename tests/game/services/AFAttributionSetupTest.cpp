#include "game/services/AFAttributionSetup.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/storage/KeyValueStore.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppMetricaComp.h"
#include "platform/FakeProductAnalytics.h"
#include "support/DataEngineFixture.h"
#include "support/SentParams.h"

namespace {

using game::AFAttributionSetup;
using game::ICDData;
using game::ICDSource;
using game::ROFData;

// The default source is LOCAL, which is also the source that ParseICDData gives its results.
ICDData Rules(int general, int session, int between, ICDSource source = ICDSource::LOCAL) {
  ICDData rules;
  rules.cooldownGeneral = general;
  rules.cooldownSession = session;
  rules.cooldownBetween = between;
  rules.icdSource = source;
  return rules;
}

// tutorialRequired is left out of this comparison, so the campaign table checks it separately.
void ExpectRules(const ICDData& d, int general, int session, int between, ICDSource source) {
  EXPECT_EQ(d.cooldownGeneral, general);
  EXPECT_EQ(d.cooldownSession, session);
  EXPECT_EQ(d.cooldownBetween, between);
  EXPECT_EQ(d.icdSource, source);
}

class AFAttributionSetupTest : public testing_support::DataEngineTest {
 protected:
  void MakeServices() {
    auto& a = Make("AnalyticsManager");
    a.AddComponent<game::AppMetricaComp>(analytics);
    a.AddComponent<game::AnalyticsManager>();
    game::AdsManager::AddTo(Make("AdsManager"), InstantPlatforms(nullptr));
  }
  /// A keeper on the services made (the null services before MakeServices).
  static AFAttributionSetup Keeper() {
    return AFAttributionSetup(game::BoundService<game::AdsManager>(), game::BoundService<game::AnalyticsManager>());
  }
  std::shared_ptr<platform::FakeProductAnalytics> analytics = std::make_shared<platform::FakeProductAnalytics>();
};

TEST_F(AFAttributionSetupTest, TheFirstRunsConfiguredRulesAreSavedAndLaterOnesIgnored) {
  ExpectRules(AFAttributionSetup::GetPrioritizedICDData(Rules(10, 20, 25)), 10, 20, 25, ICDSource::LOCAL);
  // The first call stored 10, 20, 25, so the 0, 30, 30 passed here is ignored. The argument counts
  // only while no readable list is saved.
  ExpectRules(AFAttributionSetup::GetPrioritizedICDData(Rules(0, 30, 30)), 10, 20, 25, ICDSource::LOCAL);
  auto saved = AFAttributionSetup::ICD_LIST_SAVED();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->datasList.size(), 1u);
}

TEST_F(AFAttributionSetupTest, TheHighestSourceWinsAndANewEntryReplacesItsSourcesInPlace) {
  AFAttributionSetup::GetPrioritizedICDData(Rules(0, 30, 30));
  Keeper().ProcessNewICDData(Rules(60, 20, 40), ICDSource::NON_ORGANIC);
  ExpectRules(AFAttributionSetup::GetPrioritizedICDData(Rules(1, 1, 1)), 60, 20, 40, ICDSource::NON_ORGANIC);
  Keeper().ProcessNewICDData(Rules(5, 6, 7), ICDSource::REMOTE);
  Keeper().ProcessNewICDData(Rules(90, 10, 10), ICDSource::NON_ORGANIC);

  auto saved = AFAttributionSetup::ICD_LIST_SAVED();
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->datasList.size(), 3u);
  ExpectRules(saved->datasList[0], 0, 30, 30, ICDSource::LOCAL);
  ExpectRules(saved->datasList[1], 90, 10, 10, ICDSource::NON_ORGANIC);
  ExpectRules(saved->datasList[2], 5, 6, 7, ICDSource::REMOTE);
  ExpectRules(AFAttributionSetup::GetPrioritizedICDData(Rules(1, 1, 1)), 90, 10, 10, ICDSource::NON_ORGANIC);
  ExpectRules(*AFAttributionSetup::GetICDByType(), 0, 30, 30, ICDSource::LOCAL);

  // Of two entries of the same source (never written so, but readable), the first wins.
  AFAttributionSetup::SetICD_LIST_SAVED(
      {{Rules(1, 2, 3, ICDSource::NON_ORGANIC), Rules(4, 5, 6, ICDSource::NON_ORGANIC), Rules(7, 8, 9)}});
  ExpectRules(AFAttributionSetup::GetPrioritizedICDData(Rules(0, 0, 0)), 1, 2, 3, ICDSource::NON_ORGANIC);
}

// A damaged saved list is no list: the configured rules take its place.
TEST_F(AFAttributionSetupTest, ADamagedSavedListGivesWayToTheConfiguredRules) {
  // Spaces and an exclamation mark do not belong to the Base64 alphabet, so the stored text cannot
  // be decoded.
  engine::Prefs::SetString(AFAttributionSetup::AF_ICD_DATA_SAVEKEY_NEW, "this is not Base64!");
  ExpectRules(AFAttributionSetup::GetPrioritizedICDData(Rules(10, 20, 25)), 10, 20, 25, ICDSource::LOCAL);
  EXPECT_TRUE(log.Contains("[Quillfen] Stored record afattrdataset2 is unreadable", engine::LogLevel::Warning));
  // The fallback also writes a new list over the damaged record, so the record is readable again.
  EXPECT_TRUE(AFAttributionSetup::ICD_LIST_SAVED().has_value());
}

// Reads each name with both parsers. Up to three numbers follow the word ICD, and a missing
// session or between value becomes 30: "x_ICD_1" gives 1, 30, 30. Reading stops at the first part
// that is no number, so in "ICD_60_x_40" the 40 is not used and the result is 60, 30, 30.
TEST(CampaignName, CooldownAndRevenueGroups) {
  struct Case {
    const char* name;
    bool hasRules;
    int general, session, between;
    bool tutorial;
    std::vector<std::string> networks;
  };
  // The row 2147483647 is the largest int; one more yields no rules instead of wrapping round. A
  // plus sign, a space or a trailing letter also spoils the number. ICD must be a whole word, so
  // "a_ICDx_ICD_15_5" skips ICDx and reads 15, 5. Network names run from ROFS to the first ROFE
  // after it, and empty parts are dropped: "ROFS_rofe_ROFE_netB_ROFE" yields rofe alone, since the
  // match is case-sensitive.
  const Case cases[] = {
      {"ICD_x_20", false, 0, 0, 0, false, {}},
      {"ICD_60_x_40", true, 60, 30, 30, false, {}},
      {"promo_ICD_60_20_40_ROFS_netA_netB_ROFE", true, 60, 20, 40, false, {"netA", "netB"}},
      {"x_ICD_1", true, 1, 30, 30, true, {}},
      {"abc_ROFE", false, 0, 0, 0, false, {}},
      {"ROFS__netA__ROFE", false, 0, 0, 0, false, {"netA"}},
      {"", false, 0, 0, 0, false, {}},
      {"ICD", false, 0, 0, 0, false, {}},
      {"ICD_", false, 0, 0, 0, false, {}},
      {"ICDx_5", false, 0, 0, 0, false, {}},
      {"a_ICDx_ICD_15_5", true, 15, 5, 30, false, {}},
      {"ICD_-5_10", true, -5, 10, 30, false, {}},
      {"ICD_2147483647_-1_7", true, 2147483647, -1, 7, false, {}},
      {"ICD_2147483648", false, 0, 0, 0, false, {}},
      {"ICD_+5", false, 0, 0, 0, false, {}},
      {"ICD_ 5", false, 0, 0, 0, false, {}},
      {"ICD_5x", false, 0, 0, 0, false, {}},
      {"ICD_60__40", true, 60, 30, 30, false, {}},
      {"ROFE_ROFS_netA", false, 0, 0, 0, false, {}},
      {"ROFSROFE", false, 0, 0, 0, false, {}},
      {"ROFS_rofe_ROFE_netB_ROFE", false, 0, 0, 0, false, {"rofe"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<ICDData> rules = AFAttributionSetup::ParseICDData(c.name);
    // A mismatch here ends the whole test, so the rows after it are not run; the trace above tells
    // which name was being read.
    ASSERT_EQ(rules.has_value(), c.hasRules);
    if (rules) {
      ExpectRules(*rules, c.general, c.session, c.between, ICDSource::LOCAL);
      EXPECT_EQ(rules->tutorialRequired, c.tutorial);
    }
    ROFData limits = ROFData::ParseDataFromCampaignName(c.name);
    EXPECT_EQ(limits.monetizationNetworks.value_or(std::vector<std::string>{}), c.networks);
    // value_or above treats a missing list and an empty one alike. This line tells them apart:
    // without names the list must be absent.
    EXPECT_EQ(limits.monetizationNetworks.has_value(), !c.networks.empty());
  }
}

TEST(CampaignName, TextForms) {
  EXPECT_EQ(Rules(60, 20, 40).GetCampaignString("ICD"), "ICD_60_20_40");
  // A negative value cuts the text off at that point, so the valid 40 after the -1 is dropped too.
  EXPECT_EQ(Rules(60, -1, 40).GetCampaignString("ICD"), "ICD_60");
  EXPECT_EQ(Rules(60, 20, -1).GetCampaignString("ICD"), "ICD_60_20");
  // This test has no fixture to supply a log, so it captures its own before the call that reports
  // an error.
  engine::ScopedLogCapture log;
  EXPECT_EQ(Rules(-5, 20, 40).GetCampaignString("ICD"), "Error");
  EXPECT_TRUE(log.Contains("Parsing Error! cooldownGeneral = -5", engine::LogLevel::Error));

  ROFData limits = ROFData::ParseDataFromCampaignName("ROFS_netA_netB_ROFE");
  EXPECT_EQ(limits.GetCampaignString(), "ROFS_netA_netB_ROFE");
  EXPECT_EQ(limits.ToString(), "netA,netB");
  EXPECT_TRUE(limits.CheckAFRevenueSendConditions("netA"));
  EXPECT_FALSE(limits.CheckAFRevenueSendConditions("neta"));
  EXPECT_EQ(ROFData{}.GetCampaignString(), "null");
  EXPECT_EQ(ROFData{}.ToString(), "ROFData is empty");
  // Empty limits let every network through, whereas a filled list admits the names it holds.
  EXPECT_TRUE(ROFData{}.CheckAFRevenueSendConditions("anything"));
}

TEST_F(AFAttributionSetupTest, ACampaignPutsItsRulesInForceAndReplacesTheLimits) {
  MakeServices();
  AFAttributionSetup::GetPrioritizedICDData(Rules(0, 30, 30));
  AFAttributionSetup setup = Keeper();
  setup.SetCampaign("promo_ICD_60_20_40_ROFS_netA_netB_ROFE", "paid_net", std::nullopt);

  EXPECT_EQ(game::AdsManager::Instance().GetSessionCooldown(), 20);
  EXPECT_EQ(game::AdsManager::Instance().GetCooldownBetweenInters(), 40);
  EXPECT_TRUE(setup.HasSomeROFData());
  EXPECT_FALSE(setup.CheckAFRevenueSendConditions("netC"));
  ASSERT_EQ(analytics->events.size(), 1u);
  EXPECT_EQ(analytics->events[0].name, "af_campaign");
  EXPECT_EQ(testing_support::ParamsOf(analytics->events[0]).dump(),
            R"({"icd_data":"ICD_60_20_40","media_source":"paid_net","rof_data":"ROFS_netA_netB_ROFE"})");
  EXPECT_TRUE(log.Contains("cooldownGeneral = 60, cooldownSession = 20, cooldownBetween = 40"));

  // A later keeper starts from the saved limits; a campaign without groups
  // leaves the rules alone and empties the limits.
  AFAttributionSetup later = Keeper();
  EXPECT_TRUE(later.HasSomeROFData());
  later.SetCampaign("plain", std::nullopt, std::nullopt);
  EXPECT_FALSE(later.HasSomeROFData());
  EXPECT_FALSE(AFAttributionSetup::ROF_SAVED()->HasNames());
  EXPECT_EQ(game::AdsManager::Instance().GetCooldownBetweenInters(), 40);
  EXPECT_EQ(testing_support::ParamsOf(analytics->events.back()).dump(), R"({"icd_data":"not_set","media_source":null,"rof_data":"null"})");
}

TEST_F(AFAttributionSetupTest, ACampaignWithoutAnAdsManagerChangesNothing) {
  AFAttributionSetup setup;
  // Both groups in this name are valid, so the missing manager is what keeps them from being
  // saved.
  setup.SetCampaign("ICD_60_ROFS_netA_ROFE", "x", std::nullopt);
  EXPECT_TRUE(log.Contains("[Quillfen] Error! Ads Manager doesn't exist!", engine::LogLevel::Error));
  EXPECT_FALSE(AFAttributionSetup::ICD_LIST_SAVED().has_value());
  EXPECT_FALSE(AFAttributionSetup::ROF_SAVED().has_value());
}

}  // namespace
