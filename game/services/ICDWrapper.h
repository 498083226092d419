#pragma once
// The shape of a remote-configuration payload of cooldown rules:
// {"icd_remote":{...}}.  Nothing fetches one yet.
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/storage/Json.h"
#include "game/services/ICDData.h"

namespace game {

struct ICDWrapper {
  std::optional<ICDData> icd_remote;
};

template <class J>
void to_json(J& json, const ICDWrapper& w) {
  json = J::object();
  if (w.icd_remote)
    json["icd_remote"] = *w.icd_remote;
  else
    json["icd_remote"] = nullptr;
}

template <class J>
void from_json(const J& json, ICDWrapper& w) {
  if (!json.is_object()) throw engine::JsonError("a remote configuration must be a JSON object");
  w = ICDWrapper{};
  auto it = json.find("icd_remote");
  if (it != json.end() && !it->is_null()) w.icd_remote = it->template get<ICDData>();
}

}  // namespace game
