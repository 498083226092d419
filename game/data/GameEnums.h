/*
 * Declares the enumerations that content files, records and game logic share, with every number
 * written out. Content readers turn names into values through engine::EnumFromName, so renaming a
 * value changes what the content files must say, just as renumbering changes what a saved number
 * means.
 */
#pragma once
// Enumerations shared across the game; their numbers are saved in records.
#include "engine/core/Enum.h"

namespace game {

// Order counts too: the developer unit list accepts UnitType values by range, Rifleman (1) to
// Terminator (13), so Null (14) and Player (15) must stay outside it.
SF_ENUM(GameState, PrepareToBattle = 0, UpgradeMenu = 1, Battle = 2, Victory = 3, Fail = 4, Pause = 5)
SF_ENUM(UnitType, Rifleman = 1, Humvee = 2, MachineGunner = 3, RPGman = 4, Sniper = 5, Carrier = 6, Tank = 7,
        Artillery = 8, SniperTank = 9, MLRS = 10, GiantTank = 11, Helicopter = 12, Terminator = 13, Null = 14,
        Player = 15)
SF_ENUM(UnitState, Prepare = 0, Idle = 1, Walk = 2, Attack = 3, Victory = 4)
SF_ENUM(FractionSide, Support = 0, Enemy = 1)
SF_ENUM(LevelType, NORMAL = 0, MINIBOSS = 1, KAIJU = 2, BONUS_KAIJU = 3, CAMP = 4)
SF_ENUM(MapType, Green = 0, Sand = 1, Snow = 2, Swamp = 3, Mars = 4)
SF_ENUM(LevelDifficulty, EASY = 0, MEDIUM = 1, HARD = 2)
SF_ENUM(MoneyType, Dollar = 0, Gem = 1)
SF_ENUM(WindowType, PrepareToBattle = 0, Game = 1, Complete = 2, Fail = 3, Upgrade = 4, UnitCard = 5, RateUs = 6,
        GDPR = 7, BonusLevelVictory = 8, BonusLevelPanel = 9, Settings = 10)
SF_ENUM(SlotState, Locked = 0, Empty = 1, Busy = 2)
SF_ENUM(ColorState, Empty = 0, Highlighted = 1, Busy = 2)
SF_ENUM(UpgradeType, Health = 0, Damage = 1)
SF_ENUM(TutorialStep, BuyUnit = 0, Merge = 1, OpenUpMenu = 2, ShowUpgradeButton = 3, CloseUpMenu = 4,
        ShowAttackButton = 5, End = 6)
SF_ENUM(GoldVehicleType, Helicopter = 0, Mecha = 1)
SF_ENUM(ShopButtonState, OnSale = 0, Purchased = 1, Selected = 2)
SF_ENUM(ButtonStates, STANDARD = 0, ADS = 1, MAX = 2)
SF_ENUM(CameraType, MenuDefaultCamera = 0, MenuBonusLevelCamera = 1, FollowDefault = 2, FollowBonusLevel = 3,
        Upgrade = 4, FollowProjectileCamera = 5, KaijuLook = 6, CampLook = 7, FollowMecha = 8, FollowHelicopter = 9)

/// Number of values of a contiguous enumeration declared with SF_ENUM.
template <class E>
int EnumCount() {
  // The count works as an upper bound for indexes only when numbering starts at 0: MapType gives 5
  // for 0 to 4, but UnitType gives 15 for 1 to 15.
  return static_cast<int>(engine::EnumValues<E>().size());
}

}  // namespace game
