#include "engine/core/Object.h"

namespace engine {

namespace {
std::uint64_t nextObjectId = 1;
}

Object::Object() : id_(nextObjectId++), life_(std::make_shared<ObjectLife>()) {}

Object::~Object() { life_->alive = false; }

}  // namespace engine
