#pragma once
// Save records whose every field is checked on reading.  A record's header
// declares it; its .cpp file lists its fields once, each with the values it
// may hold:
//
//   // MoneyAndGems.h
//   struct MoneyAndGems { int dollarCount = 0; int gemCount = 0; };
//   SF_DECLARE_RECORD(MoneyAndGems)
//
//   // MoneyAndGems.cpp
//   SF_RECORD_FIELDS(MoneyAndGems,
//                    SF_FIELD(dollarCount, engine::AtLeast(0)),
//                    SF_FIELD(gemCount, engine::AtLeast(0)))
//
// A field without a rule accepts its type's whole range (enumerations: their
// declared values).  SF_RECORD(Type, a, b, ...) lists every field that way.
// Either also declares the record, so a record used by one .cpp file alone
// needs no SF_DECLARE_RECORD.
// ReadRecord then reads a JSON object field by field: a field that is missing,
// of the wrong type or outside its rule takes the default record's value and
// is reported by name, while the other fields keep what the file holds.
// Fields are written by name in declaration order, enumerations as numbers.
//
// Records are read and written through engine::JsonIn and engine::JsonOut
// (engine/storage/JsonValue.h), so no header needs the JSON library.  Other
// types take part by declaring the same two functions as SF_DECLARE_RECORD:
//   void SfWriteJson(engine::JsonOut out, const T& value);
//   void SfReadJson(engine::JsonIn in, T& value);   // throws engine::JsonError
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/log/Format.h"
#include "engine/storage/JsonValue.h"

namespace engine {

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

/// One field that could not be taken from the file.
struct FieldProblem {
  std::string field;     // "dollarCount", "Items[3].unitLevel"
  std::string text;      // "= -5 is outside 0..2147483647; using 0"
  bool missing = false;  // the file has no such key
};
using FieldProblems = std::vector<FieldProblem>;

/// A record type declared with SF_DECLARE_RECORD, SF_RECORD or SF_RECORD_FIELDS.
template <class T>
concept CheckedRecord = requires(JsonIn in, T& out, const T& defaults, const std::string& where,
                                 FieldProblems& problems) { SfReadFields(in, out, defaults, where, problems); };

/// A type with its own JSON form: a checked record, or one that declares
/// SfWriteJson and SfReadJson itself.
template <class T>
concept JsonRecord = requires(JsonOut out, JsonIn in, const T& value, T& read) {
  SfWriteJson(out, value);
  SfReadJson(in, read);
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {};

template <class V>
std::string ShowValue(const V& v) {
  if constexpr (HasEnumEntries<V>) {
    return Format("{0}", static_cast<long long>(v));
  } else if constexpr (std::is_same_v<V, bool>) {
    return v ? "true" : "false";
  } else if constexpr (std::is_same_v<V, std::string>) {
    return QuotedText(v);
  } else if constexpr (std::is_arithmetic_v<V>) {
    return Format("{0}", v);
  } else {
    return "the default";
  }
}

// Reads one plain value; an empty result means it was taken, else why not.
template <class V>
std::string ReadScalar(JsonIn json, V& out) {
  if constexpr (std::is_same_v<V, bool>) {
    if (!json.IsBoolean()) return "is not true or false";
    out = json.Boolean();
  } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
    using Int = typename std::conditional_t<std::is_enum_v<V>, std::underlying_type<V>, std::type_identity<V>>::type;
    long long n = 0;
    if (json.IsUnsigned()) {
      auto u = json.Unsigned();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) return "is out of range";
      n = static_cast<long long>(u);
    } else if (json.IsInteger()) {
      n = json.Integer();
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
    if (!json.IsNumber()) return "is not a number";
    double d = json.Number();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<V>::max())) return "is out of range";
    out = static_cast<V>(d);
  } else if constexpr (std::is_same_v<V, std::string>) {
    if (!json.IsText()) return "is not a text";
    out = json.Text();
  } else {
    static_assert(sizeof(V) == 0, "a record field must be a bool, number, enumeration, text, record or list");
  }
  return {};
}

// Reads `json` into `out`, which holds the default on entry; what could not
// be taken is added to `problems` and keeps the default.
template <class V, class Rule>
void ReadValue(JsonIn json, V& out, const Rule& rule, const std::string& where, FieldProblems& problems) {
  if constexpr (CheckedRecord<V>) {
    if (!json.IsObject()) {
      problems.push_back({where, Format("= {0} is not an object; using the default", json.Shown())});
      return;
    }
    const V defaults = out;
    SfReadFields(json, out, defaults, where + ".", problems);
  } else if constexpr (IsVector<V>::value) {
    using E = typename V::value_type;
    if (!json.IsList()) {
      problems.push_back({where, Format("= {0} is not a list; using the default", json.Shown())});
      return;
    }
    V read;
    read.reserve(json.Size());
    for (std::size_t i = 0; i < json.Size(); ++i) {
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
    problems.push_back({where, Format("= {0} {1}; using {2}", json.Shown(), why, ShowValue(out))});
  }
}

// Writes a field's value: records as objects, lists as lists, enumerations as
// their numbers.
template <class V>
void WriteValue(JsonOut json, const V& value) {
  if constexpr (JsonRecord<V>) {
    SfWriteJson(json, value);
  } else if constexpr (IsVector<V>::value) {
    json.EmptyList();
    for (const auto& element : value) WriteValue(json.Append(), static_cast<const typename V::value_type&>(element));
  } else if constexpr (std::is_same_v<V, bool>) {
    json.Boolean(value);
  } else if constexpr (std::is_enum_v<V>) {
    WriteValue(json, static_cast<std::underlying_type_t<V>>(value));
  } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>) {
    json.Integer(value);
  } else if constexpr (std::is_integral_v<V>) {
    json.Unsigned(value);
  } else if constexpr (std::is_floating_point_v<V>) {
    json.Number(static_cast<double>(value));
  } else if constexpr (std::is_same_v<V, std::string>) {
    json.Text(value);
  } else {
    static_assert(sizeof(V) == 0, "a record field must be a bool, number, enumeration, text, record or list");
  }
}

template <class T, class Fields>
void ReadFields(JsonIn json, T& out, const T& defaults, const std::string& where, FieldProblems& problems,
                const Fields& fields) {
  std::apply(
      [&](const auto&... field) {
        (
            [&](const auto& f) {
              auto& member = out.*(f.member);
              member = defaults.*(f.member);
              const std::string name = where + f.name;
              auto found = json.Find(f.name);
              if (!found) {
                problems.push_back({name, Format("is missing; using {0}", ShowValue(member)), true});
                return;
              }
              ReadValue(*found, member, f.rule, name, problems);
            }(field),
            ...);
      },
      fields);
}

template <class T, class Fields>
void WriteFields(JsonOut json, const T& value, const Fields& fields) {
  json.EmptyObject();
  std::apply([&](const auto&... field) { (WriteValue(json.Field(field.name), value.*(field.member)), ...); }, fields);
}

/// The first problem that is not a missing field, as a JsonError.
void ThrowFirstWrongField(const FieldProblems& problems);

/// Reads a whole record, throwing JsonError at its first field that is
/// present but wrong; a missing field keeps its default.
template <CheckedRecord T>
void ReadRecordStrict(JsonIn json, T& out) {
  if (!json.IsObject()) throw JsonError(Format("a record must be an object, not {0}", json.Shown()));
  FieldProblems problems;
  const T defaults{};
  SfReadFields(json, out, defaults, "", problems);
  ThrowFirstWrongField(problems);
}

}  // namespace detail

template <class V>
std::string Range<V>::Describe() const {
  return Format("is outside {0}..{1}", detail::ShowValue(min), detail::ShowValue(max));
}

/// Reads a record from its JSON object: every field is taken from the file when
/// it is there, of the right type and within its rule, else from `defaults`.
/// Returns false, touching nothing, when `json` is not an object at all.
template <CheckedRecord T>
bool ReadRecord(JsonIn json, T& out, const T& defaults, FieldProblems& problems) {
  if (!json.IsObject()) return false;
  SfReadFields(json, out, defaults, "", problems);
  return true;
}

/// A list of values under "key", each element read as the list reader above
/// does; element i's default is `fill(i)`.  Returns false when `json` is not an
/// object.
template <class E>
bool ReadList(JsonIn json, const char* key, std::vector<E>& out, const std::function<E(std::size_t)>& fill,
              FieldProblems& problems) {
  if (!json.IsObject()) return false;
  auto list = json.Find(key);
  if (!list) {
    problems.push_back({key, "is missing; using the default list", true});
    return true;
  }
  if (!list->IsList()) {
    problems.push_back({key, Format("= {0} is not a list; using the default list", list->Shown())});
    return true;
  }
  std::vector<E> read;
  read.reserve(list->Size());
  for (std::size_t i = 0; i < list->Size(); ++i) {
    E element = fill(i);
    detail::ReadValue((*list)[i], element, AnyValue{}, Format("{0}[{1}]", key, i), problems);
    read.push_back(std::move(element));
  }
  out = std::move(read);
  return true;
}

}  // namespace engine

// Declares a record's reading and writing, for its header; see the top of this file.
#define SF_DECLARE_RECORD(Type)                                                                        \
  void SfWriteJson(::engine::JsonOut json, const Type& value);                                        \
  void SfReadJson(::engine::JsonIn json, Type& value);                                                \
  void SfReadFields(::engine::JsonIn json, Type& out, const Type& defaults, const std::string& where, \
                    ::engine::FieldProblems& problems);

// The record's fields with their rules, for its .cpp file.
#define SF_FIELD(name, ...) ::engine::MakeField(#name, &Self::name __VA_OPT__(, ) __VA_ARGS__)

#define SF_RECORD_FIELDS(Type, ...)                                                                   \
  inline auto SfRecordFields(const Type*) {                                                           \
    using Self = Type;                                                                                \
    return std::make_tuple(__VA_ARGS__);                                                              \
  }                                                                                                   \
  SF_DETAIL_RECORD_JSON(Type)

#define SF_RECORD(Type, ...)                                                                          \
  inline auto SfRecordFields(const Type*) {                                                           \
    using Self = Type;                                                                                \
    return std::make_tuple(SF_DETAIL_FOR_EACH(SF_DETAIL_FIELD, __VA_ARGS__));                          \
  }                                                                                                   \
  SF_DETAIL_RECORD_JSON(Type)

// One SF_FIELD per name, separated by commas.
#define SF_DETAIL_FIELD(name) , SF_FIELD(name)
#define SF_DETAIL_FOR_EACH(macro, first, ...) \
  SF_FIELD(first) __VA_OPT__(SF_DETAIL_EXPAND(SF_DETAIL_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define SF_DETAIL_FOR_EACH_STEP(macro, name, ...) \
  macro(name) __VA_OPT__(SF_DETAIL_FOR_EACH_AGAIN SF_DETAIL_PARENS(macro, __VA_ARGS__))
#define SF_DETAIL_FOR_EACH_AGAIN() SF_DETAIL_FOR_EACH_STEP
#define SF_DETAIL_PARENS ()
#define SF_DETAIL_EXPAND(...) SF_DETAIL_EXPAND3(SF_DETAIL_EXPAND3(SF_DETAIL_EXPAND3(SF_DETAIL_EXPAND3(__VA_ARGS__))))
#define SF_DETAIL_EXPAND3(...) SF_DETAIL_EXPAND2(SF_DETAIL_EXPAND2(SF_DETAIL_EXPAND2(SF_DETAIL_EXPAND2(__VA_ARGS__))))
#define SF_DETAIL_EXPAND2(...) SF_DETAIL_EXPAND1(SF_DETAIL_EXPAND1(SF_DETAIL_EXPAND1(SF_DETAIL_EXPAND1(__VA_ARGS__))))
#define SF_DETAIL_EXPAND1(...) __VA_ARGS__

// Writing as above; SfReadJson throws engine::JsonError at the first field
// that is present but wrong, and keeps the default for a missing one.
#define SF_DETAIL_RECORD_JSON(Type)                                                                   \
  SF_DECLARE_RECORD(Type)                                                                             \
  void SfWriteJson(::engine::JsonOut json, const Type& value) {                                       \
    ::engine::detail::WriteFields(json, value, SfRecordFields(static_cast<const Type*>(nullptr)));    \
  }                                                                                                   \
  void SfReadJson(::engine::JsonIn json, Type& value) { ::engine::detail::ReadRecordStrict(json, value); } \
  void SfReadFields(::engine::JsonIn json, Type& out, const Type& defaults, const std::string& where, \
                    ::engine::FieldProblems& problems) {                                              \
    ::engine::detail::ReadFields(json, out, defaults, where, problems,                                \
                                 SfRecordFields(static_cast<const Type*>(nullptr)));                  \
  }
