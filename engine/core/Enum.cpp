/*
 * Splits the text of an enumerator list at its commas into name and value pairs, counting up from
 * the previous value where none is written.
 */
#include "engine/core/Enum.h"

#include <cstdlib>

namespace engine::detail {

static std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::vector<std::pair<std::string, long long>> ParseEnumList(std::string_view text) {
  std::vector<std::pair<std::string, long long>> out;
  long long next = 0;
  while (!text.empty()) {
    auto comma = text.find(',');
    auto item = Trim(text.substr(0, comma));
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    // A blank item uses up no number: "A, , B" gives A 0 and B 1.
    if (item.empty()) continue;
    auto eq = item.find('=');
    std::string name(Trim(item.substr(0, eq)));
    if (eq != std::string_view::npos) {
      std::string number(Trim(item.substr(eq + 1)));
      // Base 0 also reads hex, so "A = 0x10, B" gives A 16 and B 17.
      next = std::strtoll(number.c_str(), nullptr, 0);
    }
    out.emplace_back(std::move(name), next);
    ++next;
  }
  return out;
}

}  // namespace engine::detail
