/*
 * Holds the out-of-line definition of the listener interface's virtual destructor.
 */
#include "engine/physics/TriggerListener.h"

namespace engine {

TriggerListener::~TriggerListener() = default;

}  // namespace engine
