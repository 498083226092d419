/*
 * Sets the started flag before the completion callback, which runs inside Init itself.
 */
#include "platform/LocalSocialPlatform.h"

namespace platform {

void LocalSocialPlatform::Init(std::function<void()> onInitComplete, std::function<void(bool)> /*onHide*/) {
  initialized_ = true;
  if (onInitComplete) onInitComplete();
}

}  // namespace platform
