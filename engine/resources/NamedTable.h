#pragma once
// The engine's by-name table of one kind of asset (materials, meshes, clips,
// templates, controllers, resources): made on first use, gone with the
// running engine.  Include it from .cpp files only; each kind keeps its own
// public calls and what a missing name does.
#include <map>
#include <string>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {

template <class Value, class Key = std::string>
class NamedTable {
 public:
  /// Adds or replaces the entry under `key`.
  static Value& Set(Key key, Value value) {
    return Entries().insert_or_assign(std::move(key), std::move(value)).first->second;
  }
  /// The entry under `key`, or null.
  template <class K>
  static const Value* Find(const K& key) {
    auto& entries = Entries();
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
  }
  template <class K>
  static bool Has(const K& key) {
    return Find(key) != nullptr;
  }
  /// Removes the entry; false when there was none.
  template <class K>
  static bool Erase(const K& key) {
    auto& entries = Entries();
    auto it = entries.find(key);
    if (it == entries.end()) return false;
    entries.erase(it);
    return true;
  }

 private:
  struct Owned {
    std::map<Key, Value, std::less<>> entries;
  };
  static std::map<Key, Value, std::less<>>& Entries() { return Engine::Current().Owned<Owned>().entries; }
};

}  // namespace engine
