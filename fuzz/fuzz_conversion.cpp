// The attribution platform's conversion payload: parsing never throws, and
// every install time it accepts is a real date that reads back from the text
// the game stores.
#include <chrono>
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "game/services/ConversionData.h"
#include "game/services/UtcText.h"

namespace {
void CheckDate(game::UtcTime t) {
  auto again = game::ParseUtcText(game::UtcToIso(t));
  if (!again) std::abort();
  auto diff = *again > t ? *again - t : t - *again;
  if (diff >= std::chrono::milliseconds(1)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Folder();  // quiet logs
  std::string_view text = fuzzing::Text(data, size);
  game::ConversionData conversion = game::ConversionData::Parse(text);
  if (conversion.installTime) {
    if (!conversion.hasInstallTime) std::abort();
    CheckDate(*conversion.installTime);
  }
  if (!conversion.valid && (conversion.isFirstLaunch || conversion.campaign || conversion.hasInstallTime)) std::abort();
  // The date reader alone, on the raw text.
  if (auto t = game::ParseUtcText(text)) CheckDate(*t);
  return 0;
}
