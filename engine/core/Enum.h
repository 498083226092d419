#pragma once
// Enumerations that know their names and values, so logs can print names and
// Next<T> can step through the values.  Declare with
//   SF_ENUM(GameState, PrepareToBattle = 0, UpgradeMenu = 1, ...)
// at namespace scope.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class E>
struct EnumEntry {
  E value;
  std::string name;
};

namespace detail {
// Parses the enumerator list text once: "A = 0, B = 3, C" -> {A:0, B:3, C:4}.
std::vector<std::pair<std::string, long long>> ParseEnumList(std::string_view text);
}  // namespace detail

template <class E>
concept HasEnumEntries = std::is_enum_v<E> && requires(E e) { SfEnumEntries(e); };

/// All values of a declared enumeration, in ascending order of value.
template <HasEnumEntries E>
const std::vector<EnumEntry<E>>& EnumValues() {
  return SfEnumEntries(E{});
}

template <HasEnumEntries E>
std::string_view EnumName(E value) {
  for (const auto& entry : EnumValues<E>())
    if (entry.value == value) return entry.name;
  return {};
}

/// The value whose name is `name`, if any.
template <HasEnumEntries E>
std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& entry : EnumValues<E>())
    if (entry.name == name) return entry.value;
  return std::nullopt;
}

/// The next value of an enumeration; after the last value comes the first.
template <HasEnumEntries E>
E Next(E src) {
  const auto& values = EnumValues<E>();
  auto it = std::find_if(values.begin(), values.end(), [&](const auto& e) { return e.value == src; });
  if (it == values.end() || ++it == values.end()) return values.front().value;
  return it->value;
}

}  // namespace engine

#define SF_ENUM(Name, ...)                                                                     \
  enum class Name : int { __VA_ARGS__ };                                                       \
  inline const std::vector<::engine::EnumEntry<Name>>& SfEnumEntries(Name) {                   \
    static const std::vector<::engine::EnumEntry<Name>> entries = [] {                         \
      std::vector<::engine::EnumEntry<Name>> out;                                              \
      for (auto& [n, v] : ::engine::detail::ParseEnumList(#__VA_ARGS__))                       \
        out.push_back({static_cast<Name>(v), n});                                              \
      std::stable_sort(out.begin(), out.end(),                                                 \
                       [](const auto& a, const auto& b) { return a.value < b.value; });        \
      return out;                                                                              \
    }();                                                                                       \
    return entries;                                                                            \
  }
