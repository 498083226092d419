#pragma once
// Small settings that outlive a run (integers, floats, strings), kept in one
// JSON file and written through at each change, so nothing waits for a save
// call that a crash would skip.
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class KeyValueStore {
 public:
  static constexpr const char* FILE_NAME = "keyvalues.json";

  /// Reads `folder`/keyvalues.json once.  A file that does not parse, is not a
  /// regular file or is larger than MAX_RECORD_BYTES is logged, moved aside as
  /// keyvalues.json.corrupt (numbered after the first), and the store starts empty.
  explicit KeyValueStore(const std::filesystem::path& folder);

  /// A key holds one type; reading it as another type gives the default, and
  /// is logged (once per key) like a record field of the wrong type.
  int GetInt(std::string_view key, int def = 0) const;
  float GetFloat(std::string_view key, float def = 0) const;
  std::string GetString(std::string_view key, std::string def = "") const;
  bool HasKey(std::string_view key) const;

  /// Each change replaces the key's value (and type) and rewrites the file.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  const std::filesystem::path& FilePath() const { return file_; }

 private:
  using Value = std::variant<int, float, std::string>;

  void Read();
  void Write() const;
  template <class V>
  V Get(std::string_view key, V def, const char* what) const;
  void Put(std::string_view key, Value value);

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  mutable std::set<std::string, std::less<>> wrongType_;  // keys already reported as read with another type
};

/// The key-value store of the current DataFolder, reopened when the folder changes.
class Prefs {
 public:
  static int GetInt(std::string_view key, int def = 0);
  static float GetFloat(std::string_view key, float def = 0);
  static std::string GetString(std::string_view key, std::string def = "");
  static bool HasKey(std::string_view key);
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

 private:
  static KeyValueStore& Store();
};

}  // namespace engine
