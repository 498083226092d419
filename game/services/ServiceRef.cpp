#include "game/services/ServiceRef.h"

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"

namespace game::detail {

void RefuseService(engine::GameObject& object, const char* duplicateError) {
  engine::Debug::LogError(duplicateError);
  engine::Destroy(object);
}

void KeepAcrossLoads(engine::GameObject& object) { engine::DontDestroyOnLoad(object); }

// The engine destroys at the end of the frame; the service is forgotten
// before this is called, so nothing reaches it afterwards.
void DestroyServiceObject(engine::GameObject& object) { engine::Destroy(object); }

}  // namespace game::detail
