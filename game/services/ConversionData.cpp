/*
 * Reads the payload in one pass: the text has to parse to a JSON object, then each field is looked
 * up on its own, so one of the wrong type does not cost the others. Failure is told only through
 * the result, whose valid flag stays false when the text is no object.
 */
#include "game/services/ConversionData.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "game/services/UtcText.h"

namespace game {

namespace {

std::optional<std::string> Text(const nlohmann::json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// Folds only a, and only ASCII letters, so b has to be passed in lower case: "TRUE" matches
// "true".
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (c != b[i]) return false;
  }
  return true;
}

}  // namespace

ConversionData ConversionData::Parse(std::string_view text) {
  ConversionData data;
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  } catch (const std::exception&) {
    return data;
  }
  // With exceptions off, a syntax error yields a discarded value, which is not an object and so
  // ends here.
  if (!json.is_object()) return data;
  data.valid = true;

  if (auto it = json.find("is_first_launch"); it != json.end()) {
    if (it->is_boolean()) {
      data.isFirstLaunch = it->get<bool>();
    } else if (it->is_string()) {
      const auto& s = it->get_ref<const std::string&>();
      if (EqualsIgnoringCase(s, "true")) data.isFirstLaunch = true;
      if (EqualsIgnoringCase(s, "false")) data.isFirstLaunch = false;
    }
  }
  data.mediaSource = Text(json, "media_source");
  data.campaign = Text(json, "campaign");
  if (auto it = json.find("install_time"); it != json.end() && !it->is_null()) {
    data.hasInstallTime = true;
    if (it->is_string()) data.installTime = ParseUtcText(it->get_ref<const std::string&>());
  }
  return data;
}

}  // namespace game
