/*
 * Stores an event's parameters as an ordered list and writes them out as one JSON object. Names
 * stay unique because each insertion goes through Put, and lookups scan the list from the front,
 * which suits the handful of parameters an event has.
 */
#include "game/services/AnalyticsParams.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "engine/storage/JsonValue.h"

namespace game {

void AnalyticsParams::Put(std::string_view name, Value value) {
  for (auto& [key, existing] : params_)
    if (key == name) {
      // Overwrites in place: setting level=1, won=true, level=2 leaves level=2 first and won
      // second.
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
  // Infinity and NaN have no decimal digits to shorten, so they are only widened.
  if (!std::isfinite(value)) return static_cast<double>(value);
  char text[32];
  auto written = std::to_chars(text, text + sizeof(text), value);
  double result = static_cast<double>(value);
  if (written.ec == std::errc()) std::from_chars(text, written.ptr, result);
  return result;
}

std::string AnalyticsParams::ToJson() const {
  engine::JsonBuilder built;
  engine::JsonOut json = built.Root();
  // Makes the root an object before any field is added, so an empty list gives {} and not a
  // missing value.
  json.EmptyObject();
  for (const auto& [key, value] : params_) {
    engine::JsonOut field = json.Field(key);
    std::visit(
        [&field](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::nullptr_t>) field.Null();
          else if constexpr (std::is_same_v<V, std::string>) field.Text(v);
          else if constexpr (std::is_same_v<V, std::int64_t>) field.Integer(v);
          else if constexpr (std::is_same_v<V, double>) field.Number(v);
          else field.Boolean(v);
        },
        value);
  }
  return built.Text();
}

}  // namespace game
