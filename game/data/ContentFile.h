/*
 * Parses one JSON file and hands out its values through readers that test kind and range before
 * converting. Control runs from Read, through Field or Optional to find an entry, to a value
 * reader such as Number or TextValue, with Fail as the exit for anything bad. The `where` text
 * passed along is the caller's name for the entry's place and serves only the messages. References
 * and pointers handed out point into `json`, so the ContentFile must outlive them and `json` must
 * stay unchanged meanwhile.
 */
#pragma once
// One content file and the checks on its values; every failure is a
// ContentError naming the file and the entry.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Enum.h"
#include "engine/log/Format.h"
#include "engine/math/Math.h"
#include "engine/ui/Color.h"
#include "engine/storage/FileIO.h"
#include "game/data/Content.h"

namespace game {

// The readers take the object to search as an argument, so the same ones serve the root and nested
// entries.
struct ContentFile {
  using Json = nlohmann::ordered_json;

  std::filesystem::path path;
  // After Read the root is an object; a ContentFile built by hand with `{}` starts with null here.
  Json json;

  // Being noreturn, it lets a reader such as Enum end on a failure without returning a value.
  [[noreturn]] void Fail(const std::string& what) const {
    throw ContentError(engine::Format("{0}: {1}", path.string(), what));
  }

  /// Reads `folder/name`, which must hold one JSON object.
  static ContentFile Read(const std::filesystem::path& folder, const char* name) {
    // The path is stored before the first test, because Fail prints it.
    ContentFile f{folder / name, {}};
    auto text = engine::ReadTextFile(f.path);
    if (!text) f.Fail("missing or unreadable");
    // Only the parse is guarded. The value readers therefore have to test a value's kind before
    // calling get, which would otherwise throw the library's own exception instead of a
    // ContentError.
    try {
      f.json = Json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
      f.Fail(std::string("not valid JSON: ") + e.what());
    }
    if (!f.json.is_object()) f.Fail("must hold one JSON object");
    return f;
  }

  const Json& Field(const Json& obj, const char* key, const std::string& where) const {
    // On a value that is not an object, find returns end, so a wrong kind of `obj` is reported as
    // a missing key.
    auto it = obj.find(key);
    if (it == obj.end()) Fail(engine::Format("{0}: '{1}' is missing", where, key));
    return *it;
  }
  // Null means the key is absent. A key that holds a JSON null counts as present, so it fails the
  // reader's kind test instead of taking the fallback.
  const Json* Optional(const Json& obj, const char* key) const {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
  }
  /// An enumeration value given by its name.
  template <class E>
  E Enum(const Json& obj, const char* key, const std::string& where) const {
    const Json& v = Field(obj, key, where);
    // A number is refused even when it matches one of the enumeration's values; only names are
    // looked up.
    if (v.is_string())
      if (auto e = engine::EnumFromName<E>(v.get<std::string>())) return *e;
    Fail(engine::Format("{0}: '{1}' = {2} is not a known value", where, key, v.dump()));
  }
  // An empty list passes; callers that need entries test for that themselves.
  const Json& List(const Json& obj, const char* key, const std::string& where) const {
    const Json& list = Field(obj, key, where);
    if (!list.is_array()) Fail(engine::Format("{0}: '{1}' must be a list", where, key));
    return list;
  }
  const Json& Object(const Json& v, const std::string& where) const {
    if (!v.is_object()) Fail(where + " must be an object");
    return v;
  }
  // The index is not checked: `list` must be an array and `i` below its size.
  const Json& Object(const Json& list, std::size_t i, const std::string& where) const { return Object(list[i], where); }

  // Typed values with their ranges.  Each reader comes as "the field must be
  // there" and, with a fallback, as "a missing field takes the fallback".
  float Number(const Json& v, const std::string& where, const char* key, float min, float max) const {
    if (!v.is_number()) Fail(engine::Format("{0}: '{1}' must be a number", where, key));
    double d = v.get<double>();
    // The range is tested in double, before narrowing to float. Written as a negated "inside"
    // test, it would also refuse a NaN, for which both comparisons are false.
    if (!(d >= min && d <= max)) Fail(engine::Format("{0}: '{1}' = {2} is outside {3}..{4}", where, key, d, min, max));
    return static_cast<float>(d);
  }
  float Float(const Json& obj, const char* key, const std::string& where, float min, float max) const {
    return Number(Field(obj, key, where), where, key, min, max);
  }
  // The fallback is returned as given, without the range test.
  float Float(const Json& obj, const char* key, const std::string& where, float min, float max, float fallback) const {
    const Json* v = Optional(obj, key);
    return v ? Number(*v, where, key, min, max) : fallback;
  }
  int WholeNumber(const Json& v, const std::string& where, const char* key, int min, int max) const {
    // The way the number is written counts: 5 passes, while 5.0 is parsed as a floating-point
    // value and fails.
    if (!v.is_number_integer()) Fail(engine::Format("{0}: '{1}' must be a whole number", where, key));
    // Read as long long so that a value such as 3000000000 is compared at its true size rather
    // than wrapped to an int; after the test the cast loses nothing.
    auto n = v.get<long long>();
    if (n < min || n > max) Fail(engine::Format("{0}: '{1}' = {2} is outside {3}..{4}", where, key, n, min, max));
    return static_cast<int>(n);
  }
  int Int(const Json& obj, const char* key, const std::string& where, int min, int max) const {
    return WholeNumber(Field(obj, key, where), where, key, min, max);
  }
  int Int(const Json& obj, const char* key, const std::string& where, int min, int max, int fallback) const {
    const Json* v = Optional(obj, key);
    return v ? WholeNumber(*v, where, key, min, max) : fallback;
  }
  bool Boolean(const Json& v, const std::string& where, const char* key) const {
    if (!v.is_boolean()) Fail(engine::Format("{0}: '{1}' must be true or false", where, key));
    return v.get<bool>();
  }
  bool Bool(const Json& obj, const char* key, const std::string& where) const {
    return Boolean(Field(obj, key, where), where, key);
  }
  bool Bool(const Json& obj, const char* key, const std::string& where, bool fallback) const {
    const Json* v = Optional(obj, key);
    return v ? Boolean(*v, where, key) : fallback;
  }
  /// A text that is not empty.
  std::string TextValue(const Json& v, const std::string& where, const char* key) const {
    // The kind test has to come first, since get on a non-string throws.
    if (!v.is_string() || v.get<std::string>().empty()) Fail(engine::Format("{0}: '{1}' must be a text", where, key));
    return v.get<std::string>();
  }
  std::string Text(const Json& obj, const char* key, const std::string& where) const {
    return TextValue(Field(obj, key, where), where, key);
  }
  /// Missing or "" reads as empty.
  std::string OptionalText(const Json& obj, const char* key, const std::string& where) const {
    const Json* v = Optional(obj, key);
    // Three outcomes: absent or "" gives an empty string, other text is returned, and any other
    // kind, such as 5, still fails in TextValue.
    if (!v || (v->is_string() && v->get<std::string>().empty())) return {};
    return TextValue(*v, where, key);
  }
  engine::Vector3 VectorValue(const Json& v, const std::string& where, const char* key, float min, float max) const {
    // One range serves all three components, and a failure names the component by its index from
    // 0.
    if (!v.is_array() || v.size() != 3) Fail(engine::Format("{0}: '{1}' must be a list of three numbers", where, key));
    float out[3];
    for (std::size_t i = 0; i < 3; ++i) {
      if (!v[i].is_number()) Fail(engine::Format("{0}: '{1}' must be a list of three numbers", where, key));
      double d = v[i].get<double>();
      if (!(d >= min && d <= max))
        Fail(engine::Format("{0}: '{1}'[{2}] = {3} is outside {4}..{5}", where, key, i, d, min, max));
      out[i] = static_cast<float>(d);
    }
    return {out[0], out[1], out[2]};
  }
  engine::Vector3 Vector(const Json& obj, const char* key, const std::string& where, float min, float max) const {
    return VectorValue(Field(obj, key, where), where, key, min, max);
  }
  /// Three or four channels in 0..1 (alpha 1 when left out).
  engine::Color ColourValue(const Json& v, const std::string& where, const char* key) const {
    // The size test also bounds the loop below, which writes into four slots. [1, 0.5, 0] leaves
    // the fourth slot at 1, so the colour is opaque.
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
      Fail(engine::Format("{0}: '{1}' must be a list of three or four numbers in 0..1", where, key));
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < v.size(); ++i) ch[i] = Number(v[i], where, key, 0, 1);
    return engine::Color(ch[0], ch[1], ch[2], ch[3]);
  }
  engine::Color Colour(const Json& obj, const char* key, const std::string& where, engine::Color fallback) const {
    const Json* v = Optional(obj, key);
    return v ? ColourValue(*v, where, key) : fallback;
  }
};

}  // namespace game
