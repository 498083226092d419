#pragma once
// "{0}"-style text formatting with the game's conventions: a bool reads True or
// False, an enumeration declared with SF_ENUM reads as its name.
#include <fmt/format.h>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "engine/core/Enum.h"

namespace engine {

namespace detail {
template <class T>
decltype(auto) FormatArg(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return std::string_view(value ? "True" : "False");
  } else if constexpr (HasEnumEntries<T>) {
    return std::string(EnumName(value));
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(value);
  } else {
    return (value);
  }
}
}  // namespace detail

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  auto converted = std::make_tuple(detail::FormatArg(args)...);
  return std::apply(
      [&](auto&... a) { return fmt::vformat(pattern, fmt::make_format_args(a...)); }, converted);
}

}  // namespace engine
