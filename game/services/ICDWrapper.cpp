/*
 * Writes and reads the icd_remote wrapper by hand and leaves the rules inside it to ICDData's own
 * JSON functions.
 */
#include "game/services/ICDWrapper.h"

namespace game {

void SfWriteJson(engine::JsonOut json, const ICDWrapper& w) {
  json.EmptyObject();
  if (w.icd_remote)
    SfWriteJson(json.Field("icd_remote"), *w.icd_remote);
  else
    json.Field("icd_remote").Null();
}

void SfReadJson(engine::JsonIn json, ICDWrapper& w) {
  if (!json.IsObject()) throw engine::JsonError("a remote configuration must be a JSON object");
  // Cleared first, so rules from an earlier read do not outlive a payload without any.
  w = ICDWrapper{};
  auto rules = json.Find("icd_remote");
  if (!rules || rules->IsNull()) return;
  ICDData data;
  SfReadJson(*rules, data);
  w.icd_remote = data;
}

}  // namespace game
