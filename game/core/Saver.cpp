#include "game/core/Saver.h"

#include "engine/storage/DataFolder.h"

namespace game {

std::string Saver::savePath;

std::string Saver::PathOf(const std::string& fileName) { return (engine::DataFolder::Get() / fileName).string(); }

std::string Saver::JsonPathOf(const std::string& fileName) {
  // Plain concatenation, unlike family 1's path join.
  return engine::DataFolder::Get().string() + "/" + fileName + FILES_TYPE;
}

bool Saver::IsFileExists(const std::string& fileName) {
  savePath = PathOf(fileName);
  return engine::FileExists(savePath);
}

std::optional<std::string> Saver::LoadWithString(const std::string& fileName) {
  savePath = PathOf(fileName);
  return engine::ReadTextFile(savePath);
}

void Saver::SetAside(const std::string& path, const std::string& problem) {
  engine::Debug::LogError(
      engine::Format("Save file {0} does not parse ({1}); kept as {0}.corrupt, using defaults", path, problem));
  engine::MoveAside(path, ".corrupt");
}

void Saver::LogFailure(const std::string& path, const char* what) {
  engine::Debug::LogError(engine::Format("Save file {0}: {1}", path, what));
}

}  // namespace game
