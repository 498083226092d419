/*
 * Converts the list of ad networks between its JSON form, the token group in a campaign name and
 * display text, and answers whether a given network passes the list. An absent list and an empty
 * one are stored differently, as null and [], but HasNames treats them alike, and the methods that
 * walk the list check it before dereferencing the optional.
 */
#include "game/services/ROFData.h"

#include <algorithm>
#include <utility>

namespace game {

void SfWriteJson(engine::JsonOut json, const ROFData& data) {
  json.EmptyObject();
  engine::JsonOut names = json.Field("monetizationNetworks");
  if (!data.monetizationNetworks) return names.Null();
  names.EmptyList();
  for (const std::string& name : *data.monetizationNetworks) names.Append().Text(name);
}

void SfReadJson(engine::JsonIn json, ROFData& data) {
  if (!json.IsObject()) throw engine::JsonError("revenue-send limits must be a JSON object");
  data = ROFData{};
  auto list = json.Find("monetizationNetworks");
  if (!list || list->IsNull()) return;
  if (!list->IsList()) throw engine::JsonError("monetizationNetworks must be a list");
  // Names are gathered in a local list, so a bad entry that throws halfway leaves the record
  // empty, not partly filled.
  std::vector<std::string> names;
  for (std::size_t i = 0; i < list->Size(); ++i) {
    engine::JsonIn name = (*list)[i];
    if (!name.IsText()) throw engine::JsonError("a network name must be a text");
    names.push_back(name.Text());
  }
  data.monetizationNetworks = std::move(names);
}

ROFData ROFData::ParseDataFromCampaignName(std::string_view name) {
  ROFData result;
  if (name.empty()) return result;
  std::string_view start = START_TAG, end = END_TAG;
  std::size_t from = name.find(start);
  std::size_t to = name.find(end);
  // The last test also keeps the unsigned length below from wrapping when the end tag comes first
  // or overlaps the start tag.
  if (from == std::string_view::npos || to == std::string_view::npos || to < from + start.size()) return result;
  std::string_view inside = name.substr(from + start.size(), to - from - start.size());
  std::vector<std::string> names;
  // In promo_ROFS_netA_netB_ROFE the text inside is "_netA_netB_". The cuts give an empty part,
  // netA and netB; empty parts are dropped, so doubled underscores do no harm. A network name that
  // itself contains an underscore comes out as two names.
  while (!inside.empty()) {
    std::size_t cut = inside.find('_');
    std::string_view part = inside.substr(0, cut);
    if (!part.empty()) names.emplace_back(part);
    if (cut == std::string_view::npos) break;
    inside.remove_prefix(cut + 1);
  }
  if (!names.empty()) result.monetizationNetworks = std::move(names);
  return result;
}

bool ROFData::CheckAFRevenueSendConditions(std::string_view network) const {
  if (!HasNames()) return true;
  return std::find(monetizationNetworks->begin(), monetizationNetworks->end(), network) != monetizationNetworks->end();
}

// Names without underscores survive a round trip through ParseDataFromCampaignName, and "null" has
// no tags, so it parses back to an empty record.
std::string ROFData::GetCampaignString() const {
  if (!HasNames()) return "null";
  std::string text = START_TAG;
  for (const std::string& n : *monetizationNetworks) text += "_" + n;
  return text + "_" + END_TAG;
}

std::string ROFData::ToString() const {
  if (!HasNames()) return "ROFData is empty";
  std::string text;
  for (const std::string& n : *monetizationNetworks) text += (text.empty() ? "" : ",") + n;
  return text;
}

}  // namespace game
