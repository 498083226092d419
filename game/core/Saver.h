#pragma once
// Every record the game keeps between runs is a small JSON file in the data
// folder, written whole at each change and read whole at start.  There are two
// families, differing in how the path is formed and what a missing file gives:
//   1. data folder / fileName (no extension); each call first sets savePath
//      (kept by the running engine, so each engine starts with none).
//   2. data folder + "/" + fileName + ".json"; savePath is left alone.
// Reading checks every field (engine/storage/Record.h): a field that is
// missing, of the wrong type or out of its range is logged by file and field
// and takes its default, and the rest of the record is kept.  A file that does
// not parse, is not a regular file or is larger than MAX_RECORD_BYTES is
// logged, kept beside itself as NAME.corrupt and read as missing.  A file that
// cannot be read (permissions), or cannot be set aside, is logged and never
// written over in this run; the game runs on defaults.  Nothing throws.
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/Json.h"
#include "game/core/JsonHelper.h"

namespace game {

class Saver {
 public:
  static inline const std::string FILES_TYPE = ".json";
  /// The full path of the most recent family-1 call in the running engine; empty before one.
  static const std::string& savePath();

  // Family 1.
  static bool IsFileExists(const std::string& fileName);
  template <class T>
  static void Save(const T& saveData, const std::string& fileName);
  template <class T>
  static void SaveStruct(const T& saveData, const std::string& fileName) { Save(saveData, fileName); }
  template <class T>
  static void SaveList(const std::vector<T>& saveData, const std::string& fileName);
  /// nullopt when the file is missing or damaged.  A bad element field takes
  /// the value of `fill(index)` (T's defaults without it).
  template <class T>
  static std::optional<std::vector<T>> Load(const std::string& fileName,
                                            const std::function<T(std::size_t)>& fill = nullptr);
  /// The file's whole text, unparsed; nullopt when missing.
  static std::optional<std::string> LoadWithString(const std::string& fileName);
  /// For callers that tested IsFileExists first; a missing or damaged file gives T's defaults.
  template <class T>
  static T LoadStruct(const std::string& fileName);
  /// LoadWithString plus parsing: nullopt when the file is missing or damaged;
  /// a bad field takes its value in `defaults`.
  template <class T>
  static std::optional<T> LoadRecord(const std::string& fileName, const T& defaults = T{});

  // Family 2.
  template <class T>
  static void SaveToJson(const T& saveObject, const std::string& fileName);
  /// T's defaults when the file is missing or damaged.
  template <class T>
  static T TryLoadFromJson(const std::string& fileName);
  template <class T>
  static void SaveListToJson(const std::vector<T>& saveObject, const std::string& fileName);
  /// Empty when the file is missing or damaged.
  template <class T>
  static std::vector<T> TryLoadListFromJson(const std::string& fileName);

 private:
  /// Family 1's path for `fileName`, noted as savePath.
  static const std::string& SetSavePath(const std::string& fileName);
  static std::string PathOf(const std::string& fileName);
  static std::string JsonPathOf(const std::string& fileName);
  static void SetAside(const std::string& path, const std::string& problem);
  static void LogFailure(const std::string& path, const char* what);
  /// The file's JSON; nullopt when it is missing (silently) or cannot be used (logged).
  static std::optional<engine::ParsedJson> ReadJson(const std::string& path);
  /// Logs each field that took its default; a text that is not an object is set aside.
  static bool Report(const std::string& path, bool isObject, const engine::FieldProblems& problems);

  template <class T>
  static void Write(const std::string& path, const T& record) noexcept;
  /// The checked record; nullopt when missing or damaged (damaged ones are set aside).
  template <class T>
  static std::optional<T> Read(const std::string& path, const T& defaults) noexcept;
  template <class T>
  static std::optional<std::vector<T>> ReadList(const std::string& path,
                                                const std::function<T(std::size_t)>& fill) noexcept;
};

template <class T>
void Saver::Write(const std::string& path, const T& record) noexcept {
  try {
    engine::WriteTextFileAtomic(path, engine::ToJson(record));
  } catch (const std::exception& e) {
    LogFailure(path, e.what());
  } catch (...) {
    LogFailure(path, "unknown failure");
  }
}

template <class T>
std::optional<T> Saver::Read(const std::string& path, const T& defaults) noexcept {
  try {
    auto json = ReadJson(path);
    if (!json) return std::nullopt;
    T record = defaults;
    engine::FieldProblems problems;
    if (!Report(path, engine::ReadRecord(json->Root(), record, defaults, problems), problems)) return std::nullopt;
    return record;
  } catch (const std::exception& e) {
    LogFailure(path, e.what());
  } catch (...) {
    LogFailure(path, "unknown failure");
  }
  return std::nullopt;
}

template <class T>
std::optional<std::vector<T>> Saver::ReadList(const std::string& path,
                                              const std::function<T(std::size_t)>& fill) noexcept {
  try {
    auto json = ReadJson(path);
    if (!json) return std::nullopt;
    std::vector<T> items;
    engine::FieldProblems problems;
    const std::function<T(std::size_t)> each = fill ? fill : [](std::size_t) { return T{}; };
    if (!Report(path, engine::ReadList(json->Root(), "Items", items, each, problems), problems)) return std::nullopt;
    // Without a list at all the owner keeps its own starting list.
    if (!problems.empty() && problems.front().field == "Items") return std::nullopt;
    return items;
  } catch (const std::exception& e) {
    LogFailure(path, e.what());
  } catch (...) {
    LogFailure(path, "unknown failure");
  }
  return std::nullopt;
}

template <class T>
void Saver::Save(const T& saveData, const std::string& fileName) {
  const std::string path = SetSavePath(fileName);
  Write(path, saveData);
}

template <class T>
void Saver::SaveList(const std::vector<T>& saveData, const std::string& fileName) {
  const std::string path = SetSavePath(fileName);
  Write(path, JsonHelper::Wrapper<T>{saveData});
}

template <class T>
std::optional<std::vector<T>> Saver::Load(const std::string& fileName, const std::function<T(std::size_t)>& fill) {
  const std::string path = SetSavePath(fileName);
  return ReadList<T>(path, fill);
}

template <class T>
T Saver::LoadStruct(const std::string& fileName) {
  const std::string path = SetSavePath(fileName);
  if (!engine::FileExists(path)) {
    engine::Debug::LogError(engine::Format("Save file {0} is missing; using defaults", path));
    return T{};
  }
  auto record = Read<T>(path, T{});
  return record ? std::move(*record) : T{};
}

template <class T>
std::optional<T> Saver::LoadRecord(const std::string& fileName, const T& defaults) {
  const std::string path = SetSavePath(fileName);
  return Read<T>(path, defaults);
}

template <class T>
void Saver::SaveToJson(const T& saveObject, const std::string& fileName) {
  Write(JsonPathOf(fileName), saveObject);
}

template <class T>
T Saver::TryLoadFromJson(const std::string& fileName) {
  auto record = Read<T>(JsonPathOf(fileName), T{});
  return record ? std::move(*record) : T{};
}

template <class T>
void Saver::SaveListToJson(const std::vector<T>& saveObject, const std::string& fileName) {
  Write(JsonPathOf(fileName), JsonHelper::Wrapper<T>{saveObject});
}

template <class T>
std::vector<T> Saver::TryLoadListFromJson(const std::string& fileName) {
  auto items = ReadList<T>(JsonPathOf(fileName), nullptr);
  return items ? std::move(*items) : std::vector<T>();
}

}  // namespace game
