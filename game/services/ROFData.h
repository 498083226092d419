#pragma once
// Revenue-send limits: the ad networks whose ad revenue goes to the
// install-attribution platform, taken from the campaign name's token group
// between "ROFS" and "ROFE".  No names: every network's revenue goes.
#include <utility>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/JsonValue.h"

namespace game {

struct ROFData {
  static constexpr const char* START_TAG = "ROFS";
  static constexpr const char* END_TAG = "ROFE";

  /// May be absent: stored as null.
  std::optional<std::vector<std::string>> monetizationNetworks;

  /// promo_ROFS_netA_netB_ROFE gives netA and netB; an empty record when
  /// either tag is missing, the end tag does not follow the start tag, or no
  /// name lies between them.
  static ROFData ParseDataFromCampaignName(std::string_view name);

  bool HasNames() const { return monetizationNetworks && !monetizationNetworks->empty(); }
  /// With names: whether `network` is one of them (exact); without: true.
  bool CheckAFRevenueSendConditions(std::string_view network) const;
  /// "null" for an empty record, else "ROFS_netA_netB_ROFE".
  std::string GetCampaignString() const;
  /// "ROFData is empty" or the names joined by ",".
  std::string ToString() const;
};

/// {"monetizationNetworks":[...]} or {"monetizationNetworks":null}.
void SfWriteJson(engine::JsonOut json, const ROFData& data);
/// Throws engine::JsonError for anything but that shape.
void SfReadJson(engine::JsonIn json, ROFData& data);

}  // namespace game
