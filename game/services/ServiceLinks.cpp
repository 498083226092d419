#include "game/services/ServiceLinks.h"

#include "engine/core/Engine.h"

namespace game {

ServiceLinks& ServiceLinks::Current() { return engine::Engine::Current().Owned<ServiceLinks>(); }

}  // namespace game
