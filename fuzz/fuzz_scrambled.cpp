// The scrambled records of the key-value store ("afattrdataset2",
// "afrofdataset", "playtimedata"), damaged: the input is tried as the stored
// text itself and as the JSON inside it.  Reading never fails hard, and a
// record that reads writes back to a text that reads the same.
#include <cstdlib>

#include "engine/storage/Base64.h"
#include "engine/storage/Json.h"
#include "fuzz/FuzzSupport.h"
#include "game/services/ICDVariants.h"
#include "game/services/PlaytimeDataSaver.h"
#include "game/services/ROFData.h"
#include "game/services/ScrambledRecord.h"
#include "game/services/XOREncryption.h"

namespace {

template <class T>
void Try(std::string_view stored, const char* key) {
  std::optional<T> record = game::ScrambledRecord::Parse<T>(stored, key);
  if (!record) return;
  std::string json = engine::ToJson(*record);
  std::optional<T> again =
      game::ScrambledRecord::Parse<T>(game::XOREncryption::Encrypt(json, game::ScrambledRecord::Key()), key);
  if (!again || engine::ToJson(*again) != json) std::abort();
}

template <class T>
void TryBoth(std::string_view input, const char* key) {
  Try<T>(input, key);
  Try<T>(game::XOREncryption::Encrypt(input, game::ScrambledRecord::Key()), key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Folder();  // quiet logs
  std::string_view input = fuzzing::Text(data, size);
  TryBoth<game::ICDVariants>(input, "afattrdataset2");
  TryBoth<game::ROFData>(input, "afrofdataset");
  TryBoth<game::PlaytimeData>(input, "playtimedata");

  if (auto bytes = engine::Base64Decode(input)) {
    if (engine::Base64Decode(engine::Base64Encode(*bytes)) != bytes) std::abort();
  }
  auto back = game::XOREncryption::Decrypt(game::XOREncryption::Encrypt(input, "qvmz"), "qvmz");
  if (!back || *back != input) std::abort();
  return 0;
}
