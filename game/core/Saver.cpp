#include "game/core/Saver.h"

#include "engine/core/Engine.h"
#include "engine/storage/DataFolder.h"

namespace game {

namespace {
// Family 1's last path in the running engine.
struct LastPath {
  std::string path;
};

std::string& Last() { return engine::Engine::Current().Owned<LastPath>().path; }
}  // namespace

const std::string& Saver::savePath() { return Last(); }

const std::string& Saver::SetSavePath(const std::string& fileName) { return Last() = PathOf(fileName); }

std::string Saver::PathOf(const std::string& fileName) { return (engine::DataFolder::Get() / fileName).string(); }

std::string Saver::JsonPathOf(const std::string& fileName) {
  // Plain concatenation, unlike family 1's path join.
  return engine::DataFolder::Get().string() + "/" + fileName + FILES_TYPE;
}

bool Saver::IsFileExists(const std::string& fileName) {
  const std::string path = SetSavePath(fileName);
  return engine::FileExists(path);
}

std::optional<std::string> Saver::LoadWithString(const std::string& fileName) {
  const std::string path = SetSavePath(fileName);
  return engine::ReadTextFile(path);
}

void Saver::SetAside(const std::string& path, const std::string& problem) {
  if (auto kept = engine::MoveAside(path, ".corrupt")) {
    engine::Debug::LogError(
        engine::Format("Save file {0} is damaged ({1}); kept as {2}, using defaults", path, problem, kept->string()));
    return;
  }
  engine::ProtectFromWrites(path);
  engine::Debug::LogError(engine::Format(
      "Save file {0} is damaged ({1}) and could not be set aside; it is kept as it is, not saved over in this run, "
      "and the game uses defaults",
      path, problem));
}

std::optional<engine::ParsedJson> Saver::ReadJson(const std::string& path) {
  engine::FileRead read = engine::ReadFileBounded(path, engine::MAX_RECORD_BYTES);
  switch (read.status) {
    // Silent, since a first run has no file yet.
    case engine::FileRead::Status::Missing: return std::nullopt;
    case engine::FileRead::Status::Unreadable:
      // The content may be intact, so the file is not marked corrupt, only shielded from later
      // saves.
      engine::ProtectFromWrites(path);
      engine::Debug::LogError(engine::Format(
          "Save file {0} cannot be read ({1}); it is kept as it is, not saved over in this run, and the game uses "
          "defaults",
          path, read.problem));
      return std::nullopt;
    case engine::FileRead::Status::Damaged: SetAside(path, read.problem); return std::nullopt;
    case engine::FileRead::Status::Read: break;
  }
  try {
    return engine::ParsedJson(read.text);
  } catch (const engine::JsonError& e) {
    SetAside(path, e.what());
  }
  return std::nullopt;
}

// Field problems alone do not reject a record: a level of 0 is logged, its default stands in, and
// the result is still true.
bool Saver::Report(const std::string& path, bool isObject, const engine::FieldProblems& problems) {
  if (!isObject) {
    SetAside(path, "the top level is not an object");
    return false;
  }
  for (const auto& p : problems)
    engine::Debug::LogWarning(engine::Format("Save file {0}: field '{1}' {2}", path, p.field, p.text));
  return true;
}

void Saver::LogFailure(const std::string& path, const char* what) {
  engine::Debug::LogError(engine::Format("Save file {0}: {1}", path, what));
}

}  // namespace game
