#pragma once
// Ref<T>: a weak handle to an engine object (or to an interface an object
// implements).  It reads as null once the object is destroyed, so anything
// kept across frames is a Ref, never a raw pointer.
#include <cassert>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Prefetch.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* ptr) { Reset(ptr); }
  Ref(T& ref) { Reset(&ref); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.get());
  }

  T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  /// Asks the processor ahead for what get() and a first call on the object
  /// read: the life flag and the object's start (loads nothing).
  void PrefetchTarget() const {
    Prefetch(life_.get());
    Prefetch(ptr_);
  }
  T* operator->() const {
    T* p = get();
    assert(p && "Ref used after its object was destroyed");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  void Reset(T* ptr = nullptr) {
    ptr_ = ptr;
    life_.reset();
    if (!ptr) return;
    const Object* object;
    if constexpr (std::is_base_of_v<Object, T>)
      object = ptr;
    else
      object = dynamic_cast<const Object*>(ptr);
    assert(object && "Ref target is not an engine object");
    if (object) life_ = object->life();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
