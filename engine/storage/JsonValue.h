#pragma once
// Handles on JSON values for code that reads or writes records.  The JSON
// library itself lives in JsonValue.cpp only, so a header that reads or
// writes a record through these handles stays light.
//
//   engine::JsonBuilder built;
//   engine::JsonOut root = built.Root();
//   root.Field("level").Integer(4);
//   std::string text = built.Text();            // {"level":4}
//
//   engine::ParsedJson parsed(text);             // throws engine::JsonError
//   if (auto level = parsed.Root().Find("level")) ... level->Integer() ...
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// A text that is not JSON, or a value of the wrong kind.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ParsedJson;

/// One value of a parsed text, valid while the ParsedJson lives.
class JsonIn {
 public:
  bool IsNull() const;
  bool IsBoolean() const;
  /// Any number, whole or not.
  bool IsNumber() const;
  /// A whole number, with or without a sign.
  bool IsInteger() const;
  /// A whole number written without a sign.
  bool IsUnsigned() const;
  bool IsText() const;
  bool IsList() const;
  bool IsObject() const;

  // The value; each throws JsonError when it is of another kind.
  bool Boolean() const;
  std::int64_t Integer() const;
  std::uint64_t Unsigned() const;
  double Number() const;
  std::string Text() const;

  /// A list's element count; 0 for anything else.
  std::size_t Size() const;
  /// A list's element; throws JsonError when there is none.
  JsonIn operator[](std::size_t index) const;
  /// An object's member; nothing for a missing key or a value that is no object.
  std::optional<JsonIn> Find(std::string_view key) const;

  /// The value as the file has it, for messages: cut after 40 characters;
  /// lists and objects are only named ("a list", "an object").
  std::string Shown() const;

 private:
  friend class ParsedJson;
  explicit JsonIn(const void* node) : node_(node) {}
  const void* node_;
};

/// One value being written into a JsonBuilder.  A handle from Append or Field
/// stays valid until the next Append or Field on the same list or object.
class JsonOut {
 public:
  void Null();
  void Boolean(bool value);
  void Integer(std::int64_t value);
  void Unsigned(std::uint64_t value);
  void Number(double value);
  void Text(std::string_view value);

  /// Makes the value an empty list.
  void EmptyList();
  /// A new last element (null until written); the value becomes a list.
  JsonOut Append();
  /// Makes the value an empty object.
  void EmptyObject();
  /// The member `key` (null until written), added last when new; the value
  /// becomes an object.
  JsonOut Field(std::string_view key);

 private:
  friend class JsonBuilder;
  explicit JsonOut(void* node) : node_(node) {}
  void* node_;
};

/// A parsed JSON text.
class ParsedJson {
 public:
  /// Throws JsonError when `text` is not one JSON value.
  explicit ParsedJson(std::string_view text);
  ~ParsedJson();
  ParsedJson(ParsedJson&&) noexcept;
  ParsedJson& operator=(ParsedJson&&) noexcept;

  JsonIn Root() const;

 private:
  struct Tree;
  std::unique_ptr<Tree> tree_;
};

/// A JSON value built in memory; object members keep the order they were added in.
class JsonBuilder {
 public:
  JsonBuilder();
  ~JsonBuilder();
  JsonBuilder(const JsonBuilder&) = delete;
  JsonBuilder& operator=(const JsonBuilder&) = delete;

  JsonOut Root();
  /// Compact unless `pretty` (four spaces a level).  Never fails on text
  /// content: invalid UTF-8 in a string is written as U+FFFD.
  std::string Text(bool pretty = false) const;

 private:
  struct Tree;
  std::unique_ptr<Tree> tree_;
};

/// A text written out as JSON would write it, quotes included.
std::string QuotedText(std::string_view text);

namespace detail {
// "[json.exception.type_error.302] type must be number, but is string" -> the part after the tag.
std::string JsonErrorText(std::string_view libraryMessage);
}  // namespace detail

}  // namespace engine
