#include "game/services/AnalyticsParams.h"

#include <charconv>
#include <cmath>

namespace game {

void AnalyticsParams::Put(std::string_view name, Value value) {
  for (auto& [key, existing] : params_)
    if (key == name) {
      existing = std::move(value);
      return;
    }
  params_.emplace_back(std::string(name), std::move(value));
}

const AnalyticsParams::Value* AnalyticsParams::Find(std::string_view name) const {
  for (const auto& [key, value] : params_)
    if (key == name) return &value;
  return nullptr;
}

// A float widened as is prints its binary error; going through its shortest
// decimal text gives the double a reader of the event expects.
double AnalyticsParams::FloatAsShortestDouble(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char text[32];
  auto written = std::to_chars(text, text + sizeof(text), value);
  double result = static_cast<double>(value);
  if (written.ec == std::errc()) std::from_chars(text, written.ptr, result);
  return result;
}

nlohmann::ordered_json AnalyticsParams::ToJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params_)
    std::visit([&json, &key = key](const auto& v) { json[key] = v; }, value);
  return json;
}

}  // namespace game
