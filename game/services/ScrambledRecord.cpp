/*
 * Does the untyped half of loading and saving scrambled records, while the header's templates
 * convert between JSON and the record type. Both directions ask Key() afresh, so a record is
 * readable only while the settings give the key it was written with.
 */
#include "game/services/ScrambledRecord.h"

#include "engine/log/Debug.h"
#include "engine/storage/KeyValueStore.h"
#include "game/services/AdsManager.h"
#include "game/services/XOREncryption.h"

namespace game {

std::string ScrambledRecord::Key() {
  std::string key = AdsManager::LoadQuillfenCustomSettings().recordsScrambleKey;
  return key.empty() ? std::string(DEFAULT_KEY) : key;
}

std::string ScrambledRecord::StoredValue(std::string_view prefsKey) {
  return engine::Prefs::HasKey(prefsKey) ? engine::Prefs::GetString(prefsKey) : std::string();
}

std::optional<std::string> ScrambledRecord::Unscramble(std::string_view stored, std::string_view prefsKey) {
  // An empty value is the normal case before the first save, so it returns without a warning.
  if (stored.empty()) return std::nullopt;
  std::optional<std::string> json = XOREncryption::Decrypt(stored, Key());
  if (!json) LogUnreadable(prefsKey, "not Base64");
  return json;
}

void ScrambledRecord::LogUnreadable(std::string_view prefsKey, std::string_view reason) {
  engine::Debug::LogWarning(
      engine::Format("[Quillfen] Stored record {0} is unreadable ({1}); it counts as no record", prefsKey, reason));
}

void ScrambledRecord::Store(std::string_view prefsKey, const std::string& json) {
  // Returning early here or below leaves the previously stored record in place.
  if (json.empty()) return;
  std::string scrambled = XOREncryption::Encrypt(json, Key());
  if (scrambled.empty()) return;
  engine::Prefs::SetString(prefsKey, std::move(scrambled));
}

}  // namespace game
