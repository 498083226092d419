/*
 * Gives each object a counting ID and a life flag shared with its handles.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
std::uint64_t nextObjectId = 1;
}

Object::Object() : id_(nextObjectId++), life_(std::make_shared<ObjectLife>()) {}

Object::~Object() { life_->alive = false; }

void Object::Renew() {
  // Old handles keep this flag, so it is cleared before being replaced.
  life_->alive = false;
  life_ = std::make_shared<ObjectLife>();
  id_ = nextObjectId++;
}

}  // namespace engine
