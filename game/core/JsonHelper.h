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

    template <class J>
    friend void to_json(J& json, const Wrapper& wrapper) {
      json = J::object();
      json["Items"] = wrapper.Items;
    }
    template <class J>
    friend void from_json(const J& json, Wrapper& wrapper) {
      if (!json.is_object()) throw engine::JsonError("a list file must be an object with \"Items\"");
      auto it = json.find("Items");
      wrapper.Items = it == json.end() ? std::vector<T>() : it->template get<std::vector<T>>();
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
