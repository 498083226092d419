#pragma once
// JSON forms of plain records: fields by name in declaration order, enumerations
// as their numbers, no whitespace unless asked.  Records are declared with
// SF_RECORD or SF_RECORD_FIELDS (engine/storage/Record.h).  On reading, unknown
// keys are ignored and missing keys keep the member's default value, so files
// written by an older build still load.
#include <nlohmann/json.hpp>

#include "engine/storage/Record.h"
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
// "[json.exception.type_error.302] type must be number, but is string" -> the part after the tag.
inline std::string JsonErrorText(const nlohmann::json::exception& e) {
  std::string_view text = e.what();
  if (!text.empty() && text.front() == '[') {
    if (auto end = text.find("] "); end != std::string_view::npos) text.remove_prefix(end + 2);
  }
  return std::string(text);
}
}  // namespace detail

/// Compact unless `pretty`.  Never fails on text content: invalid UTF-8 in a
/// string is written as U+FFFD instead of losing the whole record.
template <class T>
std::string ToJson(const T& value, bool pretty = false) {
  nlohmann::ordered_json json = value;
  return json.dump(pretty ? 4 : -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

/// Throws JsonError when the text does not parse or a field has the wrong type.
template <class T>
T FromJson(std::string_view text) {
  try {
    // Read into the library's map-backed form: lookups by name stay fast however many keys a damaged text holds.
    return nlohmann::json::parse(text.begin(), text.end()).template get<T>();
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(detail::JsonErrorText(e));
  }
}

}  // namespace engine

