#pragma once
// One content file and the checks on its values; every failure is a
// ContentError naming the file and the entry.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Enum.h"
#include "engine/log/Format.h"
#include "engine/math/Math.h"
#include "engine/storage/FileIO.h"
#include "game/data/Content.h"

namespace game {

struct ContentFile {
  using Json = nlohmann::ordered_json;

  std::filesystem::path path;
  Json json;

  [[noreturn]] void Fail(const std::string& what) const {
    throw ContentError(engine::Format("{0}: {1}", path.string(), what));
  }

  /// Reads `folder/name`, which must hold one JSON object.
  static ContentFile Read(const std::filesystem::path& folder, const char* name) {
    ContentFile f{folder / name, {}};
    auto text = engine::ReadTextFile(f.path);
    if (!text) f.Fail("missing or unreadable");
    try {
      f.json = Json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
      f.Fail(std::string("not valid JSON: ") + e.what());
    }
    if (!f.json.is_object()) f.Fail("must hold one JSON object");
    return f;
  }

  const Json& Field(const Json& obj, const char* key, const std::string& where) const {
    auto it = obj.find(key);
    if (it == obj.end()) Fail(engine::Format("{0}: '{1}' is missing", where, key));
    return *it;
  }
  const Json* Optional(const Json& obj, const char* key) const {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
  }
  /// An enumeration value given by its name.
  template <class E>
  E Enum(const Json& obj, const char* key, const std::string& where) const {
    const Json& v = Field(obj, key, where);
    if (v.is_string())
      if (auto e = engine::EnumFromName<E>(v.get<std::string>())) return *e;
    Fail(engine::Format("{0}: '{1}' = {2} is not a known value", where, key, v.dump()));
  }
  /// A whole number in min..max.
  int Int(const Json& obj, const char* key, const std::string& where, int min, int max) const {
    const Json& v = Field(obj, key, where);
    if (!v.is_number_integer()) Fail(engine::Format("{0}: '{1}' must be a whole number", where, key));
    auto n = v.get<long long>();
    if (n < min || n > max) Fail(engine::Format("{0}: '{1}' = {2} is outside {3}..{4}", where, key, n, min, max));
    return static_cast<int>(n);
  }
  /// A number in min..max.
  float Float(const Json& obj, const char* key, const std::string& where, float min, float max) const {
    const Json& v = Field(obj, key, where);
    if (!v.is_number()) Fail(engine::Format("{0}: '{1}' must be a number", where, key));
    auto f = v.get<double>();
    if (!(f >= min && f <= max)) Fail(engine::Format("{0}: '{1}' = {2} is outside {3}..{4}", where, key, f, min, max));
    return static_cast<float>(f);
  }
  /// A text that is not empty.
  std::string Text(const Json& obj, const char* key, const std::string& where) const {
    const Json& v = Field(obj, key, where);
    if (!v.is_string() || v.get<std::string>().empty()) Fail(engine::Format("{0}: '{1}' must be a text", where, key));
    return v.get<std::string>();
  }
  /// A point of three numbers within -1000..1000.
  engine::Vector3 Vector(const Json& obj, const char* key, const std::string& where) const {
    const Json& v = Field(obj, key, where);
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      Fail(engine::Format("{0}: '{1}' must be a list of three numbers", where, key));
    engine::Vector3 out{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    for (int i = 0; i < 3; ++i)
      if (!(out[i] >= -1000 && out[i] <= 1000)) Fail(engine::Format("{0}: '{1}' is outside -1000..1000", where, key));
    return out;
  }
  const Json& List(const Json& obj, const char* key, const std::string& where) const {
    const Json& list = Field(obj, key, where);
    if (!list.is_array()) Fail(engine::Format("{0}: '{1}' must be a list", where, key));
    return list;
  }
};

}  // namespace game
