/*
 * Holds two process-wide objects, each built on its first Current() call and shared by reference.
 */
#include "game/services/ServiceLinks.h"

namespace game {

ServiceLinks& ServiceLinks::Current() {
  static ServiceLinks links;
  return links;
}

ServicePlatforms& ServicePlatforms::Current() {
  static ServicePlatforms platforms;
  return platforms;
}

}  // namespace game
