/*
 * Gives the engine's record macro the one field of ICDVariants.
 */
#include "game/services/ICDVariants.h"

namespace game {

SF_RECORD(ICDVariants, datasList)

}  // namespace game
