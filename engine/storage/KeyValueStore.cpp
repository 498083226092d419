#include "engine/storage/KeyValueStore.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>
#include <type_traits>
#include <nlohmann/json.hpp>

#include "engine/log/Debug.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/Json.h"
#include "engine/storage/JsonValue.h"

namespace engine {

namespace {
using Json = nlohmann::json;

// Integers out of int range and floats out of float range are not values this
// store wrote; they are skipped like any other foreign entry.
bool ToValue(const Json& json, std::variant<int, float, std::string>& out) {
  // Must come before the integer test, which is also true for unsigned numbers. Read as signed,
  // 18446744073709551615 would turn into -1 and pass the range check.
  if (json.is_number_unsigned()) {
    auto v = json.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(INT_MAX)) return false;
    out = static_cast<int>(v);
    return true;
  }
  // Parsed numbers that get here are negative: -2147483648 is kept, -2147483649 is refused.
  if (json.is_number_integer()) {
    auto v = json.get<std::int64_t>();
    if (v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
  }
  // The library writes 2.0f as 2.0, not 2, so a whole float comes back as a float and GetFloat
  // still finds it.
  if (json.is_number_float()) {
    auto v = json.get<double>();
    // Checked before narrowing, since converting a double outside float's range is undefined; 1e39
    // is refused.
    if (std::isfinite(v) && std::fabs(v) > static_cast<double>(FLT_MAX)) return false;
    out = static_cast<float>(v);
    return true;
  }
  if (json.is_string()) {
    out = json.get<std::string>();
    return true;
  }
  return false;
}
}  // namespace

KeyValueStore::KeyValueStore(const std::filesystem::path& folder) : file_(folder / FILE_NAME) { Read(); }

void KeyValueStore::Read() {
  FileRead read = ReadFileBounded(file_, MAX_RECORD_BYTES);
  std::string problem;
  switch (read.status) {
    case FileRead::Status::Missing: return;
    case FileRead::Status::Unreadable:
      ProtectFromWrites(file_);
      Debug::LogError(Format("Key-value store {0} cannot be read ({1}); it is kept as it is, not saved over in this "
                             "run, and the store starts empty",
                             file_.string(), read.problem));
      return;
    case FileRead::Status::Damaged: problem = read.problem; break;
    case FileRead::Status::Read: break;
  }
  if (problem.empty()) {
    try {
      // The map-backed form: a file of many keys parses in n log n.
      Json root = Json::parse(read.text);
      if (!root.is_object()) {
        problem = "the top level is not an object";
      } else {
        for (auto& [key, json] : root.items()) {
          Value value;
          if (ToValue(json, value))
            values_.insert_or_assign(key, std::move(value));
          else
            Debug::LogWarning(
                Format("Skipping key \"{0}\" in {1}: not an integer, float or string", key, file_.string()));
        }
      }
    } catch (const nlohmann::json::exception& e) {
      problem = detail::JsonErrorText(e.what());
    }
  }
  if (problem.empty()) return;
  values_.clear();
  if (auto kept = MoveAside(file_, ".corrupt")) {
    Debug::LogError(Format("Key-value store {0} is damaged ({1}); kept as {2}, starting empty", file_.string(),
                           problem, kept->filename().string()));
  } else {
    ProtectFromWrites(file_);
    Debug::LogError(Format("Key-value store {0} is damaged ({1}) and could not be set aside; it is kept as it is, not "
                           "saved over in this run, and the store starts empty",
                           file_.string(), problem));
  }
}

// Failures end in the log and do not reach the caller; the changed value stays in memory either
// way.
void KeyValueStore::Write() const {
  try {
    // Keys are written in the map's order; one pass, so a write is linear in the keys.
    Json root = Json::object();
    // The variant's held type decides the JSON kind, which ToValue maps back on loading. A float
    // is widened to double, so 0.1f is written as 0.10000000149011612 and narrows back to the same
    // float.
    for (const auto& entry : values_)
      std::visit([&](const auto& v) { root.emplace(entry.first, v); }, entry.second);
    WriteTextFileAtomic(file_, root.dump(-1, ' ', false, Json::error_handler_t::replace));
  } catch (const std::exception& e) {
    Debug::LogError(Format("Could not write {0}: {1}", file_.string(), e.what()));
  }
}

void KeyValueStore::Put(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    // Setting an equal value costs no disk write. Variants of different types compare unequal, so
    // changing integer 1 to float 1.0 does write.
    if (it->second == value) return;
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  Write();
}

template <class V>
V KeyValueStore::Get(std::string_view key, V def, const char* what) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (const V* v = std::get_if<V>(&it->second)) return *v;
  // Logged like a record's field, once per key and store.
  if (wrongType_.insert(std::string(key)).second) {
    auto shown = [](const auto& v) -> std::string {
      if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) return QuotedText(v);
      else return Format("{0}", v);
    };
    Debug::LogWarning(Format("Key-value store {0}: key '{1}' = {2} is not {3}; using {4}", file_.string(), key,
                             std::visit(shown, it->second), what, shown(def)));
  }
  return def;
}

int KeyValueStore::GetInt(std::string_view key, int def) const { return Get<int>(key, def, "an integer"); }

float KeyValueStore::GetFloat(std::string_view key, float def) const { return Get<float>(key, def, "a number"); }

std::string KeyValueStore::GetString(std::string_view key, std::string def) const {
  return Get<std::string>(key, std::move(def), "a text");
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void KeyValueStore::SetInt(std::string_view key, int value) { Put(key, value); }
void KeyValueStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void KeyValueStore::SetString(std::string_view key, std::string value) { Put(key, std::move(value)); }

void KeyValueStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // Deleting an absent key leaves the file untouched.
  if (it == values_.end()) return;
  values_.erase(it);
  Write();
}

void KeyValueStore::DeleteAll() {
  values_.clear();
  // Writes even when the store was already empty; the file then holds "{}".
  Write();
}

KeyValueStore& Prefs::Store() {
  static std::unique_ptr<KeyValueStore> store;
  static std::uint64_t openedFor = 0;
  // A new generation reopens the store from the current folder. The old one needs no flush, as its
  // changes were written when made. Reopening destroys it, so a returned reference should not be
  // kept across calls; the functions below fetch it afresh each time.
  if (!store || openedFor != DataFolder::Generation()) {
    openedFor = DataFolder::Generation();
    store = std::make_unique<KeyValueStore>(DataFolder::Get());
  }
  return *store;
}

int Prefs::GetInt(std::string_view key, int def) { return Store().GetInt(key, def); }
float Prefs::GetFloat(std::string_view key, float def) { return Store().GetFloat(key, def); }
std::string Prefs::GetString(std::string_view key, std::string def) { return Store().GetString(key, std::move(def)); }
bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void Prefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void Prefs::SetString(std::string_view key, std::string value) { Store().SetString(key, std::move(value)); }
void Prefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }

}  // namespace engine
