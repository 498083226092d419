#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding), for small values kept as
// text in the key-value store.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string Base64Encode(std::string_view bytes);
/// Nothing for text that is not Base64: a length that is not a multiple of
/// four, a character outside the alphabet, or padding anywhere but the end.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace engine
