/*
 * Holds the economy's whole-number settings, all 0 until filled, behind read-only accessors. The
 * macro at the end declares the record whose field list stands in the source file, so a new field
 * belongs there too.
 */
#pragma once
#include "engine/storage/Record.h"

namespace game {

/// The economy's caps and start amounts (content: economy.json).
struct EconomicSO {
  int maxGemReward = 0;
  int maxDollarReward = 0;
  int maxUpgradePrise = 0;
  int maxUnitPrise = 0;
  int dollarCount = 0;
  int gemCount = 0;

  int MaxGemReward() const { return maxGemReward; }
  int MaxDollarReward() const { return maxDollarReward; }
  int MaxUpgradePrise() const { return maxUpgradePrise; }
  int MaxUnitPrise() const { return maxUnitPrise; }
  int StartDollarCount() const { return dollarCount; }
  int StartGemCount() const { return gemCount; }
};
SF_DECLARE_RECORD(EconomicSO)

}  // namespace game
