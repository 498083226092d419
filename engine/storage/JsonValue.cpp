/*
 * Implements the record handles on top of nlohmann::json, keeping the library's types out of the
 * header. A parsed text lives in a map-backed tree and a text being built in an insertion-ordered
 * one; each is owned by its document object on the heap. JsonIn and JsonOut are bare pointers to a
 * node in such a tree, so they own nothing and depend on the document outliving them. Library
 * exceptions from parsing and typed reads leave as JsonError.
 */
#include "engine/storage/JsonValue.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace engine {

namespace {

// Read into the library's map-backed form: lookups by name stay fast however
// many keys a damaged text holds.
using ReadJson = nlohmann::json;
using WriteJson = nlohmann::ordered_json;

// The pointer's constness picks the tree type: JsonIn holds const void* and gets ReadJson, JsonOut
// holds void* and gets WriteJson. The casts are unchecked, so a node pointer must not cross from
// one handle kind to the other.
const ReadJson& Node(const void* node) { return *static_cast<const ReadJson*>(node); }
WriteJson& Node(void* node) { return *static_cast<WriteJson*>(node); }

template <class V>
V Get(const ReadJson& json) {
  try {
    return json.get<V>();
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(detail::JsonErrorText(e.what()));
  }
}

}  // namespace

std::string detail::JsonErrorText(std::string_view text) {
  // A message without a leading tag is returned whole. The + 2 skips the bracket and the space
  // after it.
  if (!text.empty() && text.front() == '[') {
    if (auto end = text.find("] "); end != std::string_view::npos) text.remove_prefix(end + 2);
  }
  return std::string(text);
}

std::string QuotedText(std::string_view text) {
  // The replace handler matters: the library's default handler throws on invalid UTF-8.
  return WriteJson(std::string(text)).dump(-1, ' ', false, WriteJson::error_handler_t::replace);
}

// ---- JsonIn ------------------------------------------------------------------

bool JsonIn::IsNull() const { return Node(node_).is_null(); }
bool JsonIn::IsBoolean() const { return Node(node_).is_boolean(); }
bool JsonIn::IsNumber() const { return Node(node_).is_number(); }
bool JsonIn::IsInteger() const { return Node(node_).is_number_integer(); }
bool JsonIn::IsUnsigned() const { return Node(node_).is_number_unsigned(); }
bool JsonIn::IsText() const { return Node(node_).is_string(); }
bool JsonIn::IsList() const { return Node(node_).is_array(); }
bool JsonIn::IsObject() const { return Node(node_).is_object(); }

bool JsonIn::Boolean() const { return Get<bool>(Node(node_)); }
std::int64_t JsonIn::Integer() const { return Get<std::int64_t>(Node(node_)); }
std::uint64_t JsonIn::Unsigned() const { return Get<std::uint64_t>(Node(node_)); }
double JsonIn::Number() const { return Get<double>(Node(node_)); }
std::string JsonIn::Text() const { return Get<std::string>(Node(node_)); }

// The library's own size() is 1 for a number or string and the member count for an object, hence
// the test.
std::size_t JsonIn::Size() const { return IsList() ? Node(node_).size() : 0; }

JsonIn JsonIn::operator[](std::size_t index) const {
  // The library does not check the index of a const list. Size() is 0 for other kinds, so this
  // also stops indexing into a non-list.
  if (index >= Size()) throw JsonError("a list element is missing");
  return JsonIn(&Node(node_)[index]);
}

std::optional<JsonIn> JsonIn::Find(std::string_view key) const {
  const ReadJson& json = Node(node_);
  if (!json.is_object()) return std::nullopt;
  auto it = json.find(std::string(key));
  if (it == json.end()) return std::nullopt;
  return JsonIn(&*it);
}

std::string JsonIn::Shown() const {
  const ReadJson& json = Node(node_);
  // Writing out a deeply nested value would recurse.
  if (json.is_array()) return "a list";
  if (json.is_object()) return "an object";
  std::string text = json.dump(-1, ' ', false, ReadJson::error_handler_t::replace);
  constexpr std::size_t LIMIT = 40;
  // The limit counts the opening quote: a text of 50 letters shows as the quote, 39 letters and
  // "...".
  if (text.size() > LIMIT) text = text.substr(0, LIMIT) + "...";
  return text;
}

// ---- JsonOut -----------------------------------------------------------------

void JsonOut::Null() { Node(node_) = nullptr; }
void JsonOut::Boolean(bool value) { Node(node_) = value; }
void JsonOut::Integer(std::int64_t value) { Node(node_) = value; }
void JsonOut::Unsigned(std::uint64_t value) { Node(node_) = value; }
void JsonOut::Number(double value) { Node(node_) = value; }
void JsonOut::Text(std::string_view value) { Node(node_) = std::string(value); }
void JsonOut::EmptyList() { Node(node_) = WriteJson::array(); }
void JsonOut::EmptyObject() { Node(node_) = WriteJson::object(); }

JsonOut JsonOut::Append() {
  WriteJson& json = Node(node_);
  // A value of another kind, such as the initial null, is replaced and its old content dropped.
  if (!json.is_array()) json = WriteJson::array();
  json.push_back(nullptr);
  return JsonOut(&json.back());
}

JsonOut JsonOut::Field(std::string_view key) {
  WriteJson& json = Node(node_);
  if (!json.is_object()) json = WriteJson::object();
  // Ordered members sit in a vector, so adding one can move the others, which is why older handles
  // expire.
  return JsonOut(&json[std::string(key)]);
}

// ---- Documents ---------------------------------------------------------------

struct ParsedJson::Tree {
  ReadJson json;
};

ParsedJson::ParsedJson(std::string_view text) : tree_(std::make_unique<Tree>()) {
  try {
    tree_->json = ReadJson::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(detail::JsonErrorText(e.what()));
  }
}
// Defaulted here, where Tree is complete, because unique_ptr needs the full type to delete it.
ParsedJson::~ParsedJson() = default;
ParsedJson::ParsedJson(ParsedJson&&) noexcept = default;
ParsedJson& ParsedJson::operator=(ParsedJson&&) noexcept = default;
JsonIn ParsedJson::Root() const { return JsonIn(&tree_->json); }

struct JsonBuilder::Tree {
  WriteJson json;
};

JsonBuilder::JsonBuilder() : tree_(std::make_unique<Tree>()) {}
JsonBuilder::~JsonBuilder() = default;
JsonOut JsonBuilder::Root() { return JsonOut(&tree_->json); }

std::string JsonBuilder::Text(bool pretty) const {
  // An indent of -1 selects the compact form. A builder nothing was written to gives "null".
  return tree_->json.dump(pretty ? 4 : -1, ' ', false, WriteJson::error_handler_t::replace);
}

}  // namespace engine
