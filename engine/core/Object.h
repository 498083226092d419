#pragma once
// Base of everything that lives in a scene.  An object's life flag is shared
// with the Ref<T> handles that point at it, so a handle reads as null once the
// object is destroyed ("destroyed equals null").
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct ObjectLife {
  bool alive = true;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::uint64_t GetInstanceID() const { return id_; }
  bool IsAlive() const { return life_->alive; }
  const std::shared_ptr<ObjectLife>& life() const { return life_; }

 protected:
  void MarkDead() { life_->alive = false; }
  std::string name_;

 private:
  friend class ObjectPool;
  /// A new identity for the same object (a pooled copy back in its pool):
  /// handles made before read null, and the instance ID changes.
  void Renew();

  std::uint64_t id_;
  std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
