#pragma once
// Save records whose every field is checked on reading.  A record declares its
// fields once, each with the values it may hold:
//
//   SF_RECORD_FIELDS(MoneyAndGems,
//                    SF_FIELD(dollarCount, engine::AtLeast(0)),
//                    SF_FIELD(gemCount, engine::AtLeast(0)))
//
// A field without a rule accepts its type's whole range (enumerations: their
// declared values).  SF_RECORD(Type, a, b, ...) declares every field that way.
// ReadRecord then reads a JSON object field by field: a field that is missing,
// of the wrong type or outside its rule takes the default record's value and
// is reported by name, while the other fields keep what the file holds.
// Fields are written by name in declaration order, enumerations as numbers.
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Enum.h"
#include "engine/log/Format.h"

namespace engine {

/// A text that is not JSON, or a field of the wrong type.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---- Rules: what a field may hold -------------------------------------------

/// Any value of the field's type (enumerations: any declared value).
struct AnyValue {
  template <class V>
  bool Allows(const V&) const { return true; }
  std::string Describe() const { return {}; }
};

/// min..max, both included.
template <class V>
struct Range {
  constexpr Range(V lowest, V highest) : min(lowest), max(highest) {}
  V min, max;
  bool Allows(const V& v) const { return !(v < min) && !(max < v); }
  std::string Describe() const;
};
template <class V>
Range(V, V) -> Range<V>;

/// min and above.
template <class V>
Range<V> AtLeast(V min) { return {min, std::numeric_limits<V>::max()}; }

/// A value the predicate accepts; `what` says which values those are.
template <class V>
struct Satisfies {
  std::function<bool(const V&)> test;
  std::string what;
  bool Allows(const V& v) const { return test(v); }
  std::string Describe() const { return "not " + what; }
};

// ---- Fields ------------------------------------------------------------------

template <class T, class M, class Rule>
struct FieldInfo {
  const char* name;
  M T::*member;
  Rule rule;
};

template <class T, class M, class Rule = AnyValue>
FieldInfo<T, M, Rule> MakeField(const char* name, M T::*member, Rule rule = {}) {
  return {name, member, std::move(rule)};
}

/// A record type declared with SF_RECORD or SF_RECORD_FIELDS.
template <class T>
concept CheckedRecord = requires(const T* t) { SfRecordFields(t); };

/// One field that could not be taken from the file.
struct FieldProblem {
  std::string field;     // "dollarCount", "Items[3].unitLevel"
  std::string text;      // "= -5 is outside 0..2147483647; using 0"
  bool missing = false;  // the file has no such key
};
using FieldProblems = std::vector<FieldProblem>;

namespace detail {

template <class V>
std::string ShowValue(const V& v) {
  if constexpr (HasEnumEntries<V>) {
    return Format("{0}", static_cast<long long>(v));
  } else if constexpr (std::is_same_v<V, bool>) {
    return v ? "true" : "false";
  } else if constexpr (std::is_same_v<V, std::string>) {
    return nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } else if constexpr (std::is_arithmetic_v<V>) {
    return Format("{0}", v);
  } else {
    return "the default";
  }
}

// A value from the file as it appears there, cut short so a huge one cannot flood the log.
// Lists and objects are only named: writing out a deeply nested one would recurse.
template <class J>
std::string ShowJson(const J& json) {
  if (json.is_array()) return "a list";
  if (json.is_object()) return "an object";
  std::string text = json.dump(-1, ' ', false, J::error_handler_t::replace);
  constexpr std::size_t LIMIT = 40;
  if (text.size() > LIMIT) text = text.substr(0, LIMIT) + "...";
  return text;
}

// Reads one plain value; an empty result means it was taken, else why not.
template <class J, class V>
std::string ReadScalar(const J& json, V& out) {
  if constexpr (std::is_same_v<V, bool>) {
    if (!json.is_boolean()) return "is not true or false";
    out = json.template get<bool>();
  } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
    using Int = typename std::conditional_t<std::is_enum_v<V>, std::underlying_type<V>, std::type_identity<V>>::type;
    long long n = 0;
    if (json.is_number_unsigned()) {
      auto u = json.template get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) return "is out of range";
      n = static_cast<long long>(u);
    } else if (json.is_number_integer()) {
      n = json.template get<std::int64_t>();
    } else {
      return "is not a whole number";
    }
    if (!std::in_range<Int>(n)) return "is out of range";
    if constexpr (std::is_enum_v<V>) {
      bool known = false;
      for (const auto& entry : EnumValues<V>()) known = known || static_cast<long long>(entry.value) == n;
      if (!known) return "is not a known value";
    }
    out = static_cast<V>(n);
  } else if constexpr (std::is_floating_point_v<V>) {
    if (!json.is_number()) return "is not a number";
    double d = json.template get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<V>::max())) return "is out of range";
    out = static_cast<V>(d);
  } else if constexpr (std::is_same_v<V, std::string>) {
    if (!json.is_string()) return "is not a text";
    out = json.template get<std::string>();
  } else {
    static_assert(sizeof(V) == 0, "a record field must be a bool, number, enumeration, text, record or list");
  }
  return {};
}

template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {};

template <class J, CheckedRecord T>
void ReadFields(const J& json, T& out, const T& defaults, const std::string& where, FieldProblems& problems);

// Reads `json` into `out`, which holds the default on entry; false when the
// default stays (the reason is in `problems`).
template <class J, class V, class Rule>
void ReadValue(const J& json, V& out, const Rule& rule, const std::string& where, FieldProblems& problems) {
  if constexpr (CheckedRecord<V>) {
    if (!json.is_object()) {
      problems.push_back({where, Format("= {0} is not an object; using the default", ShowJson(json))});
      return;
    }
    const V defaults = out;
    ReadFields(json, out, defaults, where + ".", problems);
  } else if constexpr (IsVector<V>::value) {
    using E = typename V::value_type;
    if (!json.is_array()) {
      problems.push_back({where, Format("= {0} is not a list; using the default", ShowJson(json))});
      return;
    }
    V read;
    read.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
      E element{};
      if (i < out.size()) element = out[i];
      ReadValue(json[i], element, AnyValue{}, Format("{0}[{1}]", where, i), problems);
      read.push_back(std::move(element));
    }
    out = std::move(read);
  } else {
    V value = out;
    std::string why = ReadScalar(json, value);
    if (why.empty() && !rule.Allows(value)) why = rule.Describe();
    if (why.empty()) {
      out = std::move(value);
      return;
    }
    problems.push_back({where, Format("= {0} {1}; using {2}", ShowJson(json), why, ShowValue(out))});
  }
}

template <class J, CheckedRecord T>
void ReadFields(const J& json, T& out, const T& defaults, const std::string& where, FieldProblems& problems) {
  std::apply(
      [&](const auto&... field) {
        (
            [&](const auto& f) {
              auto& member = out.*(f.member);
              member = defaults.*(f.member);
              const std::string name = where + f.name;
              auto it = json.find(f.name);
              if (it == json.end()) {
                problems.push_back({name, Format("is missing; using {0}", ShowValue(member)), true});
                return;
              }
              ReadValue(*it, member, f.rule, name, problems);
            }(field),
            ...);
      },
      SfRecordFields(static_cast<const T*>(nullptr)));
}

template <class J, CheckedRecord T>
void FromJsonStrict(const J& json, T& out) {
  if (!json.is_object()) throw JsonError(Format("a record must be an object, not {0}", ShowJson(json)));
  FieldProblems problems;
  const T defaults{};
  ReadFields(json, out, defaults, "", problems);
  for (const auto& p : problems)
    if (!p.missing) throw JsonError(Format("field '{0}' {1}", p.field, p.text));
}

template <class J, CheckedRecord T>
void WriteFields(J& json, const T& value) {
  json = J::object();
  std::apply([&](const auto&... field) { ((json[field.name] = value.*(field.member)), ...); },
             SfRecordFields(static_cast<const T*>(nullptr)));
}

}  // namespace detail

template <class V>
std::string Range<V>::Describe() const {
  return Format("is outside {0}..{1}", detail::ShowValue(min), detail::ShowValue(max));
}

/// Reads a record from its JSON object: every field is taken from the file when
/// it is there, of the right type and within its rule, else from `defaults`.
/// Returns false, touching nothing, when `json` is not an object at all.
template <class J, CheckedRecord T>
bool ReadRecord(const J& json, T& out, const T& defaults, FieldProblems& problems) {
  if (!json.is_object()) return false;
  detail::ReadFields(json, out, defaults, "", problems);
  return true;
}

/// A list of values under "key", each element read as the list reader above
/// does; element i's default is `fill(i)`.  Returns false when `json` is not an
/// object.
template <class J, class E>
bool ReadList(const J& json, const char* key, std::vector<E>& out, const std::function<E(std::size_t)>& fill,
              FieldProblems& problems) {
  if (!json.is_object()) return false;
  auto it = json.find(key);
  if (it == json.end()) {
    problems.push_back({key, "is missing; using the default list", true});
    return true;
  }
  if (!it->is_array()) {
    problems.push_back({key, Format("= {0} is not a list; using the default list", detail::ShowJson(*it))});
    return true;
  }
  std::vector<E> read;
  read.reserve(it->size());
  for (std::size_t i = 0; i < it->size(); ++i) {
    E element = fill(i);
    detail::ReadValue((*it)[i], element, AnyValue{}, Format("{0}[{1}]", key, i), problems);
    read.push_back(std::move(element));
  }
  out = std::move(read);
  return true;
}

}  // namespace engine

// The record's fields with their rules; see the top of this file.
#define SF_FIELD(name, ...) ::engine::MakeField(#name, &Self::name __VA_OPT__(, ) __VA_ARGS__)

#define SF_RECORD_FIELDS(Type, ...)                                                                   \
  inline auto SfRecordFields(const Type*) {                                                           \
    using Self = Type;                                                                                \
    return std::make_tuple(__VA_ARGS__);                                                              \
  }                                                                                                   \
  SF_DETAIL_RECORD_JSON(Type)

#define SF_DETAIL_FIELD_TUPLE(name) , std::make_tuple(SF_FIELD(name))
#define SF_RECORD(Type, ...)                                                                          \
  inline auto SfRecordFields(const Type*) {                                                           \
    using Self = Type;                                                                                \
    return std::tuple_cat(std::tuple<>() NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(SF_DETAIL_FIELD_TUPLE, __VA_ARGS__))); \
  }                                                                                                   \
  SF_DETAIL_RECORD_JSON(Type)

// The library's conversions, for code that converts records outside a save
// file: writing as above; reading throws engine::JsonError at the first field
// that is present but wrong, and keeps the default for a missing one.
#define SF_DETAIL_RECORD_JSON(Type)                                                                   \
  inline void to_json(::nlohmann::ordered_json& json, const Type& value) {                            \
    ::engine::detail::WriteFields(json, value);                                                       \
  }                                                                                                   \
  inline void to_json(::nlohmann::json& json, const Type& value) { ::engine::detail::WriteFields(json, value); } \
  inline void from_json(const ::nlohmann::ordered_json& json, Type& value) {                          \
    ::engine::detail::FromJsonStrict(json, value);                                                    \
  }                                                                                                   \
  inline void from_json(const ::nlohmann::json& json, Type& value) { ::engine::detail::FromJsonStrict(json, value); }
