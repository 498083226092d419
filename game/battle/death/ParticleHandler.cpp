/*
 * Returns a pooled effect to its pool when its particle system reports that it has stopped.
 */
#include "game/battle/death/ParticleHandler.h"

#include "engine/log/Debug.h"
#include "engine/pool/ObjectPool.h"

namespace game {

void ParticleHandler::Awake() {
  particle = GetComponent<engine::ParticleSystem>();
  engine::ParticleSystem* p = particle.get();
  if (!p) {
    engine::Debug::LogError(
        engine::Format("ParticleHandler on '{0}': no ParticleSystem on the object", gameObject().name()));
    // Nothing is subscribed in this case, so OnStopped is never reached and the effect does not go
    // back by this path.
    return;
  }
  // The stop is only reported through the callback action.
  p->stopAction = engine::ParticleSystemStopAction::Callback;
  p->OnParticleSystemStopped.Subscribe(*this, [this] { OnStopped(); });
}

void ParticleHandler::OnStopped() {
  // The check and the release both go by the object itself; poolName only appears in the message.
  if (!engine::ObjectPool::IsPooled(gameObject())) {
    engine::Debug::LogError(engine::Format("ParticleHandler on '{0}': the effect is not from the pool '{1}'",
                                           gameObject().name(), poolName));
    return;
  }
  engine::ObjectPool::Release(gameObject());
}

}  // namespace game
