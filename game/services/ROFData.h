#pragma once
// Revenue-send limits: the ad networks whose ad revenue goes to the
// install-attribution platform, taken from the campaign name's token group
// between "ROFS" and "ROFE".  No names: every network's revenue goes.
#include <nlohmann/json.hpp>
#include <utility>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/Json.h"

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

// {"monetizationNetworks":[...]} or {"monetizationNetworks":null}, for either JSON kind.
template <class J>
void to_json(J& json, const ROFData& data) {
  json = J::object();
  if (data.monetizationNetworks)
    json["monetizationNetworks"] = *data.monetizationNetworks;
  else
    json["monetizationNetworks"] = nullptr;
}

/// Throws (a JSON error) for anything but that shape.
template <class J>
void from_json(const J& json, ROFData& data) {
  if (!json.is_object()) throw engine::JsonError("revenue-send limits must be a JSON object");
  data = ROFData{};
  auto it = json.find("monetizationNetworks");
  if (it == json.end() || it->is_null()) return;
  if (!it->is_array()) throw engine::JsonError("monetizationNetworks must be a list");
  std::vector<std::string> names;
  for (const auto& n : *it) {
    if (!n.is_string()) throw engine::JsonError("a network name must be a text");
    names.push_back(n.template get<std::string>());
  }
  data.monetizationNetworks = std::move(names);
}

}  // namespace game
