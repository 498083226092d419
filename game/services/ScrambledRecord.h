#pragma once
// The services layer's records kept scrambled in the key-value store
// ("afattrdataset2", "afrofdataset", "playtimedata"): the record's JSON,
// XOR-scrambled with the key, then Base64.
//
//   game::ScrambledRecord::Save("afrofdataset", limits);
//   std::optional<ROFData> saved = game::ScrambledRecord::Load<ROFData>("afrofdataset");
//
// A stored value that is not Base64, not JSON or not the record's shape
// counts as no record, with a warning line: a damaged value never stops the
// services from starting.
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/Json.h"

namespace game {

class ScrambledRecord {
 public:
  /// The scrambling key of every record when the services settings name none;
  /// records written under another key read as no record.
  static constexpr const char* DEFAULT_KEY = "qvmz";
  /// The settings object's `recordsScrambleKey`, else DEFAULT_KEY.
  static std::string Key();

  /// Nothing when the key is missing, empty or unreadable.
  template <class T>
  static std::optional<T> Load(std::string_view prefsKey) {
    return Parse<T>(StoredValue(prefsKey), prefsKey);
  }
  /// Stores the record's JSON scrambled; an empty result is not stored.
  template <class T>
  static void Save(std::string_view prefsKey, const T& record) {
    Store(prefsKey, engine::ToJson(record));
  }

  /// The reading half of Load, for a value already taken from the store.
  template <class T>
  static std::optional<T> Parse(std::string_view stored, std::string_view prefsKey) {
    std::optional<std::string> json = Unscramble(stored, prefsKey);
    if (!json) return std::nullopt;
    try {
      return engine::FromJson<T>(*json);
    } catch (const std::exception& e) {
      LogUnreadable(prefsKey, e.what());
      return std::nullopt;
    }
  }

 private:
  static std::string StoredValue(std::string_view prefsKey);
  /// The JSON text; nothing for an empty value or one that is not Base64.
  static std::optional<std::string> Unscramble(std::string_view stored, std::string_view prefsKey);
  static void LogUnreadable(std::string_view prefsKey, std::string_view reason);
  static void Store(std::string_view prefsKey, const std::string& json);
};

}  // namespace game
