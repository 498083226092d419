// The --input script parser on any text: it parses or reports a line, and a
// parsed script holds only finite times in order.
#include <cmath>
#include <cstdlib>

#include "app/InputScript.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  app::InputScript script;
  std::string error;
  if (!script.Parse(fuzzing::Text(data, size), "script", error)) return error.empty() ? (std::abort(), 0) : 0;
  double last = 0;
  for (const auto& a : script.Actions()) {
    if (!std::isfinite(a.at) || a.at < last || !std::isfinite(a.position.x) || !std::isfinite(a.position.y))
      std::abort();
    last = a.at;
  }
  return 0;
}
