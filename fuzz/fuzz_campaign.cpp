// Campaign names from the attribution platform: parsing never fails, and the
// text forms the game reports parse back to the same rules and limits.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "game/services/AFAttributionSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Folder();  // quiet logs
  std::string_view name = fuzzing::Text(data, size);

  if (std::optional<game::ICDData> rules = game::AFAttributionSetup::ParseICDData(name)) {
    if (rules->tutorialRequired != (rules->cooldownGeneral == 1)) std::abort();
    std::string text = rules->GetCampaignString(game::AFAttributionSetup::AF_INTER_CD_PREFIX);
    if (rules->cooldownGeneral >= 0 && rules->cooldownSession >= 0 && rules->cooldownBetween >= 0) {
      auto again = game::AFAttributionSetup::ParseICDData(text);
      if (!again || again->cooldownGeneral != rules->cooldownGeneral ||
          again->cooldownSession != rules->cooldownSession || again->cooldownBetween != rules->cooldownBetween)
        std::abort();
    }
  }

  game::ROFData limits = game::ROFData::ParseDataFromCampaignName(name);
  if (limits.monetizationNetworks) {
    if (limits.monetizationNetworks->empty()) std::abort();
    for (const std::string& n : *limits.monetizationNetworks) {
      if (n.empty() || n.find('_') != std::string::npos) std::abort();
      if (!limits.CheckAFRevenueSendConditions(n)) std::abort();
    }
    // Names holding a tag read differently once joined; the rest come back whole.
    std::string joined = limits.GetCampaignString();
    bool tagged = false;
    for (const std::string& n : *limits.monetizationNetworks)
      tagged = tagged || n.find(game::ROFData::START_TAG) != std::string::npos ||
               n.find(game::ROFData::END_TAG) != std::string::npos;
    if (!tagged && game::ROFData::ParseDataFromCampaignName(joined).monetizationNetworks != limits.monetizationNetworks)
      std::abort();
  } else if (limits.GetCampaignString() != "null") {
    std::abort();
  }
  return 0;
}
