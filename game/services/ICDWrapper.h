#pragma once
// The shape of a remote-configuration payload of cooldown rules:
// {"icd_remote":{...}}.  Nothing fetches one yet.
#include <optional>

#include "engine/storage/JsonValue.h"
#include "game/services/ICDData.h"

namespace game {

struct ICDWrapper {
  std::optional<ICDData> icd_remote;
};

/// {"icd_remote":{...}}, or {"icd_remote":null} without rules.
void SfWriteJson(engine::JsonOut json, const ICDWrapper& w);
/// Throws engine::JsonError for anything but an object; a missing or null
/// "icd_remote" gives no rules.
void SfReadJson(engine::JsonIn json, ICDWrapper& w);

}  // namespace game
