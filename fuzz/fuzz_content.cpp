// The content loaders on a damaged content file: the first byte picks which
// file of a copy of content/ the rest replaces; the load must succeed or fail
// with a ContentError, never crash.  Animator controllers are read from text.
#include <array>

#include "engine/anim/AnimatorControllers.h"
#include "fuzz/FuzzSupport.h"
#include "game/data/Content.h"

namespace {
constexpr std::array<const char*, 11> FILES = {
    "economy.json",  "levels.json",      "links.json",         "sounds.json",      "units.json",
    "board.json",    "weapons.json",     "projectiles.json",   "level_layouts.json", "enemy_tiers.json",
    "QuillfenCustomSettings.json"};

const std::filesystem::path& ContentCopy() {
  static const std::filesystem::path copy = [] {
    auto c = fuzzing::Folder() / "content";
    std::filesystem::create_directories(c);
    for (const auto& entry : std::filesystem::directory_iterator(game::Content::DefaultFolder()))
      std::filesystem::copy_file(entry.path(), c / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    return c;
  }();
  return copy;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto& copy = ContentCopy();
  const std::string_view text = fuzzing::Text(data + 1, size - 1);
  const std::size_t pick = data[0] % (FILES.size() + 1);
  if (pick == FILES.size()) {
    engine::AnimatorControllers::LoadJson(text, "fuzz");
    engine::AnimatorControllers::Clear();
    return 0;
  }
  const auto file = copy / FILES[pick];
  fuzzing::WriteRaw(file, text);
  try {
    game::Content::Load(copy);
  } catch (const game::ContentError&) {
  }
  std::filesystem::copy_file(game::Content::DefaultFolder() / FILES[pick], file,
                             std::filesystem::copy_options::overwrite_existing);
  return 0;
}
