#pragma once
// Where the running program lives, so it finds the files installed beside it.
#include <filesystem>

namespace engine {

/// The folder holding the running executable (symbolic links resolved); empty
/// when the system does not say.
std::filesystem::path ExecutableFolder();

}  // namespace engine
