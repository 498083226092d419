#pragma once
// JSON forms of plain records: fields by name in declaration order, enumerations
// as their numbers, no whitespace unless asked.  Declare a record's fields with
//   SF_RECORD(LevelSave, level, map)
// at the namespace of the type.  On reading, unknown keys are ignored and
// missing keys keep the member's default value, so files written by an older
// build still load.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// A text that is not JSON, or a field of the wrong type.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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
    return nlohmann::ordered_json::parse(text.begin(), text.end()).template get<T>();
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(detail::JsonErrorText(e));
  }
}

}  // namespace engine

// The library's macro covers nlohmann::json; the ordered pair keeps the fields
// in declaration order in the text.
#define SF_RECORD(Type, ...)                                                                      \
  NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Type, __VA_ARGS__)                              \
  inline void to_json(::nlohmann::ordered_json& nlohmann_json_j, const Type& nlohmann_json_t) {   \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                      \
  }                                                                                               \
  inline void from_json(const ::nlohmann::ordered_json& nlohmann_json_j, Type& nlohmann_json_t) { \
    Type nlohmann_json_default_obj;                                                               \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))       \
  }
