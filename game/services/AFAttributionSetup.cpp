#include "game/services/AFAttributionSetup.h"

#include <charconv>
#include <exception>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/storage/Json.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ICDWrapper.h"
#include "game/services/ScrambledRecord.h"

namespace game {

namespace {

// A whole token holding an integer that fits an int; never throws.
std::optional<int> ParseInt(std::string_view token) {
  int value = 0;
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  // from_chars stops at the first character that does not fit, so "60s" is rejected by comparing
  // end with the token's end; a number too large for an int is reported through ec.
  if (ec != std::errc() || end != token.data() + token.size() || token.empty()) return std::nullopt;
  return value;
}

// Splits at every '_', keeping empty parts.
std::vector<std::string_view> SplitKeepingEmpty(std::string_view text) {
  // "ICD__20" gives "ICD", "" and "20": a number left out keeps its place instead of shifting the
  // later ones.
  std::vector<std::string_view> parts;
  for (;;) {
    std::size_t cut = text.find('_');
    parts.push_back(text.substr(0, cut));
    if (cut == std::string_view::npos) return parts;
    text.remove_prefix(cut + 1);
  }
}

}  // namespace

AFAttributionSetup::AFAttributionSetup(AdsRef ads, AnalyticsRef analytics)
    : ads_(ads), analytics_(analytics) {
  OnCreated();
}

void AFAttributionSetup::OnCreated() { m_revenueSendLimits = ROF_SAVED(); }

std::optional<ICDVariants> AFAttributionSetup::ICD_LIST_SAVED() {
  return ScrambledRecord::Load<ICDVariants>(AF_ICD_DATA_SAVEKEY_NEW);
}
void AFAttributionSetup::SetICD_LIST_SAVED(const ICDVariants& variants) {
  ScrambledRecord::Save(AF_ICD_DATA_SAVEKEY_NEW, variants);
}
std::optional<ROFData> AFAttributionSetup::ROF_SAVED() { return ScrambledRecord::Load<ROFData>(AF_ROF_DATA_SAVEKEY); }
void AFAttributionSetup::SetROF_SAVED(const ROFData& limits) { ScrambledRecord::Save(AF_ROF_DATA_SAVEKEY, limits); }

ICDData AFAttributionSetup::GetPrioritizedICDData(const ICDData& local) {
  std::optional<ICDVariants> saved = ICD_LIST_SAVED();
  if (saved && !saved->datasList.empty()) {
    const ICDData* best = &saved->datasList.front();
    for (const ICDData& d : saved->datasList)
      if (d.icdSource > best->icdSource) best = &d;
    return *best;
  }
  // Reached with no record or with an empty list; local is filed under the icdSource it already
  // carries.
  AddICDDataToList(local, saved);
  return local;
}

void AFAttributionSetup::AddICDDataToList(const ICDData& data, std::optional<ICDVariants>& variants) {
  if (!variants) variants.emplace();
  // Overwriting the entry in place keeps repeated updates from one source from growing the list.
  bool replaced = false;
  for (ICDData& d : variants->datasList)
    if (d.icdSource == data.icdSource) {
      d = data;
      replaced = true;
      break;
    }
  if (!replaced) variants->datasList.push_back(data);
  SetICD_LIST_SAVED(*variants);
}

void AFAttributionSetup::ProcessNewICDData(std::optional<ICDData> data, ICDSource source) {
  if (!data) return;
  data->icdSource = source;
  std::optional<ICDVariants> saved = ICD_LIST_SAVED();
  AddICDDataToList(*data, saved);
  ICDData inForce = GetPrioritizedICDData(*data);
  ads_->UpdateICDData(&inForce);
}

std::optional<ICDData> AFAttributionSetup::GetICDByType() {
  if (std::optional<ICDVariants> saved = ICD_LIST_SAVED())
    for (const ICDData& d : saved->datasList)
      if (d.icdSource == ICDSource::LOCAL) return d;
  engine::Debug::LogError("Huge Logic Error!");
  return std::nullopt;
}

std::optional<ICDData> AFAttributionSetup::ParseICDData(std::string_view campaignName) {
  // The letters may follow other text directly, as in "promoICD_60". The loop below then skips
  // parts such as "ICDX" until one is exactly "ICD".
  std::size_t at = campaignName.find(AF_INTER_CD_PREFIX);
  if (campaignName.empty() || at == std::string_view::npos) return std::nullopt;
  std::vector<std::string_view> parts = SplitKeepingEmpty(campaignName.substr(at));
  std::size_t a = 0;
  while (a < parts.size() && parts[a] != AF_INTER_CD_PREFIX) ++a;
  // Without an "ICD" part the first part, which starts with "ICD", would be
  // the general value: never a number.
  if (a == parts.size()) return std::nullopt;

  std::optional<int> general = a + 1 < parts.size() ? ParseInt(parts[a + 1]) : std::nullopt;
  if (!general) return std::nullopt;
  ICDData rules;
  rules.cooldownGeneral = *general;
  // A general value of 1 also acts as a switch: "ICD_1" sets a cooldown of 1 and requires the
  // tutorial.
  rules.tutorialRequired = *general == 1;
  // The between value is read only after a session value parsed, so "ICD_60_x_40" sets general to
  // 60 and leaves the other two at their defaults.
  if (std::optional<int> session = a + 2 < parts.size() ? ParseInt(parts[a + 2]) : std::nullopt) {
    rules.cooldownSession = *session;
    if (std::optional<int> between = a + 3 < parts.size() ? ParseInt(parts[a + 3]) : std::nullopt)
      rules.cooldownBetween = *between;
  }
  return rules;
}

void AFAttributionSetup::OnFetchedConfigs(std::string_view json) {
  if (json.empty()) return;
  try {
    ICDWrapper wrapper = engine::FromJson<ICDWrapper>(json);
    // The payload states its own source, and with it its priority.
    if (wrapper.icd_remote) ProcessNewICDData(wrapper.icd_remote, wrapper.icd_remote->icdSource);
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(engine::Format("[Quillfen] Remote cooldown rules unreadable: {0}", e.what()));
  }
}

void AFAttributionSetup::SetCampaign(std::string_view campaign, std::optional<std::string_view> mediaSource,
                                     std::optional<UtcTime> installTime) {
  if (!ads_->Exists()) {
    engine::Debug::LogError("[Quillfen] Error! Ads Manager doesn't exist!");
    return;
  }
  std::optional<ICDData> rules = ParseICDData(campaign);
  if (rules) rules->icdSource = ICDSource::NON_ORGANIC;
  if (rules) ProcessNewICDData(rules, ICDSource::NON_ORGANIC);
  // Always a record: an empty one replaces earlier limits.
  m_revenueSendLimits = ROFData::ParseDataFromCampaignName(campaign);
  SetROF_SAVED(*m_revenueSendLimits);
  engine::Debug::Log(engine::Format("[Quillfen] Campaign {0}: cooldown rules {1}; revenue-send limits: {2}", campaign,
                                    rules ? rules->ToString() : std::string("not_set"),
                                    m_revenueSendLimits->ToString()));

  AnalyticsParams params;
  params.Set("icd_data", rules ? rules->GetCampaignString(AF_INTER_CD_PREFIX, installTime) : std::string("not_set"));
  if (mediaSource)
    params.Set("media_source", *mediaSource);
  else
    params.Set("media_source", nullptr);
  params.Set("rof_data", m_revenueSendLimits->GetCampaignString());
  analytics_->CustomEvent("af_campaign", params, false);
}

bool AFAttributionSetup::CheckAFRevenueSendConditions(std::string_view network) const {
  // With no limits held, revenue of every network passes.
  return !m_revenueSendLimits || m_revenueSendLimits->CheckAFRevenueSendConditions(network);
}

bool AFAttributionSetup::HasSomeROFData() const { return m_revenueSendLimits && m_revenueSendLimits->HasNames(); }

}  // namespace game
