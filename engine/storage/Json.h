#pragma once
// JSON texts of records: fields by name in declaration order, enumerations as
// their numbers, no whitespace unless asked.  Records are declared with
// SF_DECLARE_RECORD and their fields listed with SF_RECORD or SF_RECORD_FIELDS
// (engine/storage/Record.h); other types declare SfWriteJson and SfReadJson.
// On reading, unknown keys are ignored and missing keys keep the member's
// default value, so files written by an older build still load.
#include <string>
#include <string_view>

#include "engine/storage/JsonValue.h"
#include "engine/storage/Record.h"

namespace engine {

/// Compact unless `pretty`.  Never fails on text content: invalid UTF-8 in a
/// string is written as U+FFFD instead of losing the whole record.
template <JsonRecord T>
std::string ToJson(const T& value, bool pretty = false) {
  JsonBuilder json;
  SfWriteJson(json.Root(), value);
  return json.Text(pretty);
}

/// Throws JsonError when the text does not parse or a field has the wrong type.
template <JsonRecord T>
T FromJson(std::string_view text) {
  ParsedJson json(text);
  T value{};
  SfReadJson(json.Root(), value);
  return value;
}

}  // namespace engine
