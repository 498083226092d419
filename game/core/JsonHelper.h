#pragma once
// Lists are stored as one object with a single array field, {"Items":[...]},
// so a list file has the same shape as every other record file.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/storage/Json.h"

namespace game {

class JsonHelper {
 public:
  template <class T>
  struct Wrapper {
    std::vector<T> Items;

    friend void SfWriteJson(engine::JsonOut json, const Wrapper& wrapper) {
      json.EmptyObject();
      engine::detail::WriteValue(json.Field("Items"), wrapper.Items);
    }
    friend void SfReadJson(engine::JsonIn json, Wrapper& wrapper) {
      if (!json.IsObject()) throw engine::JsonError("a list file must be an object with \"Items\"");
      wrapper.Items.clear();
      auto items = json.Find("Items");
      if (!items) return;
      engine::FieldProblems problems;
      engine::detail::ReadValue(*items, wrapper.Items, engine::AnyValue{}, "Items", problems);
      engine::detail::ThrowFirstWrongField(problems);
    }
  };

  /// Throws engine::JsonError when the text is not a list of T.
  template <class T>
  static std::vector<T> FromJson(std::string_view json) {
    return engine::FromJson<Wrapper<T>>(json).Items;
  }

  template <class T>
  static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
    return engine::ToJson(Wrapper<T>{array}, prettyPrint);
  }
};

}  // namespace game
