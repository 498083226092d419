#include "game/progression/TrofyRoad.h"

#include <algorithm>

#include "engine/log/Debug.h"
#include "game/core/Saver.h"

#include "game/core/WindowsManager.h"
#include "game/data/Content.h"
#include "game/data/UnitTypes.h"

namespace game {

void TrofyRoad::Awake() {
  Singleton<TrofyRoad>::Awake();
  LoadPurchaisedUnits();
  Load();
}

void TrofyRoad::Start() { StartRoad(); }

TrofySave TrofyRoad::Defaults() const {
  TrofySave save;
  save.currentUnit = startMaxUnit;
  return save;
}

void TrofyRoad::Load() {
  // A damaged file has already been logged and set aside by the Saver.
  const TrofySave defaults = Defaults();
  trofySave = Saver::LoadRecord<TrofySave>(saveKey, defaults).value_or(defaults);
}

void TrofyRoad::LoadPurchaisedUnits() {
  // Any number is a valid entry (one other than t at index t - 1 means "not
  // bought yet"), so the list is read as plain numbers; an entry that is not a
  // number reads as not bought.
  if (auto saved = Saver::Load<int>(PURCHASED_UNITS_KEY, [](std::size_t) { return static_cast<int>(UnitType::Null); })) {
    purchasedUnits.clear();
    for (int entry : *saved) purchasedUnits.push_back(static_cast<UnitType>(entry));
  }
  GrowPurchasedUnits();
}

void TrofyRoad::GrowPurchasedUnits() {
  // A short list (an older file or the content's) would leave some types no entry to be marked in.
  if (purchasedUnits.size() < static_cast<std::size_t>(BUYABLE_UNIT_COUNT))
    purchasedUnits.resize(BUYABLE_UNIT_COUNT, UnitType::Null);
}

void TrofyRoad::Save() { Saver::Save(trofySave, saveKey); }

void TrofyRoad::SavePurchaisedUnits() { Saver::SaveList(purchasedUnits, PURCHASED_UNITS_KEY); }

bool TrofyRoad::CheckUnitIsPurchased(UnitType type) const {
  return std::find(purchasedUnits.begin(), purchasedUnits.end(), type) != purchasedUnits.end();
}

void TrofyRoad::SetPurchasedUnit(UnitType type) {
  const auto index = unit_types::IndexOf(type);
  if (!index) {
    engine::Debug::LogError(
        engine::Format("TrofyRoad: unit type {0} cannot be bought; purchase not recorded", static_cast<int>(type)));
    return;
  }
  if (CheckUnitIsPurchased(type)) return;
  GrowPurchasedUnits();
  purchasedUnits[*index] = type;
  trofySave.NewUnitIsReadyToBuy = false;
  Save();
  SavePurchaisedUnits();
  OpenUnitCardFirstSpawn(type);
}

void TrofyRoad::OpenUnitCardFirstSpawn(UnitType type) {
  WindowsManager* windows = WindowsManager::Instance();
  const auto& support = Content::Get().units.support;
  const auto index = unit_types::IndexOf(type);
  if (windows && index && *index < support.size())
    windows->SwapWindowToCardFirstSpawn(WindowType::UnitCard, type, support[*index].data);
}

void TrofyRoad::StartRoad() {}

}  // namespace game
