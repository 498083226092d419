// Every save record's loader on one damaged file: each must load or fall back
// to its defaults without a sanitizer report, and a loaded record must hold
// only values its fields allow.
#include <cstdlib>
#include <vector>

#include "engine/core/Engine.h"
#include "fuzz/FuzzSupport.h"
#include "game/board/ShopPrises.h"
#include "game/data/SlotStat.h"
#include "game/core/LevelSave.h"
#include "game/core/MoneyAndGems.h"
#include "game/core/Saver.h"
#include "game/progression/TrofySave.h"
#include "game/ui/ScreenFlow.h"
#include "game/ui/Settings.h"

namespace {
constexpr const char* NAME = "Record";

// Writes the input afresh for each type, so every loader starts from the same bytes whatever an
// earlier load did to the file.
template <class T>
std::optional<T> LoadOne(std::string_view text) {
  fuzzing::WriteRaw(fuzzing::Folder() / NAME, text);
  return game::Saver::LoadRecord<T>(NAME);
}

// Aborting turns a broken rule into a crash, which is how libFuzzer notices it and keeps the
// input.
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzzing::Text(data, size);
  fuzzing::Folder();
  engine::Engine eng;  // the saver runs in one
  if (auto r = LoadOne<game::LevelSave>(text)) Check(r->level >= 1 && r->map >= 1);
  if (auto r = LoadOne<game::MoneyAndGems>(text)) Check(r->dollarCount >= 0 && r->gemCount >= 0);
  if (auto r = LoadOne<game::ShopPrises>(text)) Check(r->_unitPrise >= 0 && r->_slotPrise >= 0);
  if (auto r = LoadOne<game::TrofySave>(text))
    Check(game::BUYABLE_UNITS.Allows(r->currentUnit) && game::BUYABLE_UNITS.Allows(r->unitForBuy));
  LoadOne<game::SettingStats>(text);
  if (auto r = LoadOne<game::Fill>(text)) Check(r->fillAmount >= 0 && r->fillAmount <= 100);

  fuzzing::WriteRaw(fuzzing::Folder() / NAME, text);
  if (auto cells = game::Saver::Load<game::SlotStat>(NAME))
    for (const auto& c : *cells) Check(c.unitLevel >= 0 && c.unitLevel <= game::MAX_SQUAD_LEVEL);
  fuzzing::WriteRaw(fuzzing::Folder() / NAME, text);
  game::Saver::Load<int>(NAME);
  fuzzing::WriteRaw(fuzzing::Folder() / (std::string(NAME) + ".json"), text);
  game::Saver::TryLoadFromJson<game::LevelSave>(NAME);
  return 0;
}
