/*
 * Follows Linux's /proc/self/exe link, using an error code so that failure doesn't throw.
 */
#include "engine/app/Executable.h"

#include <system_error>

namespace engine {

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return self.parent_path();
}

}  // namespace engine
