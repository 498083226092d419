#pragma once
// The parameters of one analytics event: names and values kept in the order
// they were first set, so the event's JSON object lists them in that order.
// A value is text, an integer, a floating-point number, a bool, null, or an
// SF_ENUM enumeration, which is stored as the text of its name.
//
//   game::AnalyticsParams params{{"level", 12}, {"difficulty", EDifficulty::EASY}};
//   params.Set("won", true);
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Enum.h"

namespace game {

class AnalyticsParams {
 public:
  using Value = std::variant<std::nullptr_t, std::string, std::int64_t, double, bool>;

  struct Param {
    template <class T>
    Param(std::string_view name, const T& value) : name(name), value(AnalyticsParams::ToValue(value)) {}
    std::string name;
    Value value;
  };

  AnalyticsParams() = default;
  AnalyticsParams(std::initializer_list<Param> params) {
    for (const Param& p : params) Put(p.name, p.value);
  }

  /// Setting a name again replaces its value and keeps its place.
  template <class T>
  AnalyticsParams& Set(std::string_view name, const T& value) {
    Put(name, ToValue(value));
    return *this;
  }

  const Value* Find(std::string_view name) const;
  bool Empty() const { return params_.empty(); }
  std::size_t Size() const { return params_.size(); }
  void Clear() { params_.clear(); }
  const std::vector<std::pair<std::string, Value>>& Items() const { return params_; }

  /// One compact JSON object, keys in order; floats in their shortest text
  /// ("0.1", not "0.10000000149011612"); text that is not UTF-8 as U+FFFD.
  std::string ToJson() const;

  template <class T>
  static Value ToValue(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      return value;
    } else if constexpr (engine::HasEnumEntries<T>) {
      std::string_view name = engine::EnumName(value);
      // A value outside the declared list still says what it was.
      if (name.empty()) return std::to_string(static_cast<std::underlying_type_t<T>>(value));
      return std::string(name);
    } else if constexpr (std::is_enum_v<T>) {
      static_assert(!std::is_enum_v<T>, "declare the enumeration with SF_ENUM so it is sent as its name");
      return nullptr;
    } else if constexpr (std::is_same_v<T, float>) {
      return FloatAsShortestDouble(value);
    } else if constexpr (std::is_floating_point_v<T>) {
      return static_cast<double>(value);
    } else if constexpr (std::is_integral_v<T>) {
      return static_cast<std::int64_t>(value);
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
      return nullptr;
    } else {
      static_assert(std::is_convertible_v<const T&, std::string_view>, "an analytics value is text, number or bool");
      return std::string(std::string_view(value));
    }
  }

 private:
  void Put(std::string_view name, Value value);
  static double FloatAsShortestDouble(float value);

  std::vector<std::pair<std::string, Value>> params_;
};

}  // namespace game
