// The key-value store on a damaged file: it must open, answer and write back
// without a sanitizer report, and what it writes must read back the same.
#include <cstdlib>

#include "engine/storage/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = fuzzing::Folder();
  fuzzing::WriteRaw(folder / engine::KeyValueStore::FILE_NAME, fuzzing::Text(data, size));
  engine::KeyValueStore store(folder);
  const int rate = store.GetInt("rate_us", -1);
  store.GetString("GDPR Accept");
  store.GetFloat("Previous_Coin_Reward");
  store.SetInt("fuzz", rate);
  engine::KeyValueStore again(folder);
  if (again.GetInt("fuzz", rate + 1) != rate) std::abort();
  return 0;
}
