// The merge board through the game scene: buying, merging, swapping,
// deleting, the record and what survives a stop.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/input/Pointer.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/ParticleSystem.h"
#include "support/TempDataFolder.h"
#include "engine/ui/Screen.h"
#include "game/battle/death/ParticleHandler.h"
#include "game/battle/fighters/BaseUnit.h"
#include "game/battle/fighters/StickmanUnit.h"
#include "game/battle/fighters/UnitModel.h"
#include "game/board/DragManager.h"
#include "game/board/GroupManager.h"
#include "game/board/Shop.h"
#include "game/board/SlotManager.h"
#include "game/vehicle/PlayerController.h"
#include "game/core/GameStateManager.h"
#include "game/core/MoneyWallet.h"
#include "game/core/JsonHelper.h"
#include "game/core/Saver.h"
#include "game/battle/fighters/UnitManager.h"
#include "game/core/WindowsManager.h"
#include "game/progression/TrofyRoad.h"
#include "support/ServicesFixture.h"

namespace {

using game::Slot;
using game::SlotManager;
using game::SlotState;
using game::SlotStat;
using game::UnitGroup;
using game::UnitType;

class Board : public testing_support::ServicesTest {
 public:
  void Start() {
    MakeServices();
    LoadGameScene();
    Advance(0.3);  // the board loads 0.2 s after start
    board = SlotManager::Instance();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->Loaded());
  }
  Slot& Cell(int i) { return *board->unitSlots.at(i); }
  /// Puts a squad of `type` at `level` into cell `i` the way a load does.
  UnitGroup& Put(int i, UnitType type, int level) {
    game::GroupManager::Instance()->LoadUnitGroup(type, level, i);
    board->RefreshSlots(Cell(i), Cell(i).Group(), SlotState::Busy, i, true);
    Frame();  // the squad creates its units
    return *Cell(i).Group();
  }
  /// Picks the squad of `from` up and drops it on `to`, as the drag manager does.
  void Drag(int from, Slot& to) {
    UnitGroup* g = Cell(from).GetGroupFromSlot();
    Cell(from).ClearSlot();
    to.Refresh(*g, Cell(from));
  }
  std::vector<SlotStat> SavedRecord() { return game::Saver::Load<SlotStat>(board->saveKey).value_or(std::vector<SlotStat>{}); }
  /// A restart: the scene is loaded again and the board reads its record.
  void Reload() {
    LoadGameScene();
    Advance(0.3);
    board = SlotManager::Instance();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->Loaded());
  }
  /// The cells over which a spawn puff is playing now, one entry per puff (-1: over no cell).
  std::multiset<int> Puffs() {
    std::multiset<int> cells;
    for (auto* fx : eng->FindObjectsOfType<game::ParticleHandler>()) {
      auto* particle = fx->GetComponent<engine::ParticleSystem>();
      if (fx->poolName != content().board.spawnFx.pool || !particle || !particle->isPlaying()) continue;
      int at = -1;
      for (int i = 0; i < static_cast<int>(board->unitSlots.size()); ++i)
        if (engine::Distance(fx->transform().position(), Cell(i).transform().position()) < 1e-3f) at = i;
      cells.insert(at);
    }
    return cells;
  }
  /// The cells whose merge hint is playing.
  std::set<int> Hints() {
    std::set<int> cells;
    for (int i = 0; i < static_cast<int>(board->unitSlots.size()); ++i)
      if (Cell(i).MergeFX() && Cell(i).MergeFX()->isPlaying()) cells.insert(i);
    return cells;
  }
  engine::Vector2 ScreenOf(int cell) {
    engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(Cell(cell).transform().position());
    return {p.x, p.y};
  }
  /// Touches a cell and holds, as a finger does; the drag manager acts in the next frames.
  void PressOn(int cell) {
    engine::Pointer::Press(ScreenOf(cell));
    Frame();
    Frame();
  }
  /// Slides the held finger to a cell and lifts it there.
  void ReleaseOn(int cell) {
    engine::Pointer::MoveTo(ScreenOf(cell));
    Frame();
    engine::Pointer::Release();
    Frame();
    Frame();
  }
  SlotManager* board = nullptr;
};

TEST_F(Board, FirstRunHoldsThePlayersSquadAndWritesNothing) {
  Start();
  // Stays -1 when no cell holds the player's squad, which then fails the comparison with 2.
  int player = -1;
  for (int i = 0; i < static_cast<int>(board->unitSlots.size()); ++i)
    if (Cell(i).Group() && Cell(i).Group()->IsPlayer()) player = i;
  EXPECT_EQ(player, 2);
  // Loading the content's own board must not create a record; the file should appear only once
  // something changes.
  EXPECT_FALSE(std::filesystem::exists(folder / board->saveKey));
}

TEST_F(Board, BuyingPaysRaisesThePriceAndPlacesASquad) {
  Start();
  auto* shop = game::Shop::Instance();
  auto* wallet = game::MoneyWallet::Instance();
  std::size_t busy = board->BusySlots().size();
  shop->BuyUnit();
  // The wallet starts at 600 and the first squad costs 100, which leaves 500; the next one then
  // costs 200.
  EXPECT_EQ(wallet->DollarCount(), 500);
  EXPECT_EQ(shop->UnitPrise(), 200);
  EXPECT_EQ(board->BusySlots().size(), busy + 1);
  auto record = SavedRecord();
  int riflemen = 0;
  // Each busy Rifleman cell adds one. The first-run board has none, so the single one found is the
  // purchase.
  for (auto& s : record) riflemen += s.slotState == SlotState::Busy && s.unitType == UnitType::Rifleman;
  EXPECT_EQ(riflemen, 1);
  EXPECT_TRUE(game::TrofyRoad::Instance()->CheckUnitIsPurchased(UnitType::Rifleman));
  EXPECT_EQ(game::WindowsManager::Instance()->CurrentWindow(), game::WindowType::UnitCard);
}

TEST_F(Board, EqualSquadsMergeAndTheOldUnitsLeaveTheRegistry) {
  Start();
  auto& a = Put(0, UnitType::Rifleman, 3);
  Put(1, UnitType::Rifleman, 3);
  // Keeps hold of the dragged squad, because after the merge no cell leads to it any more.
  engine::Ref<UnitGroup> old(&a);
  auto* units = game::UnitManager::Instance();
  // Counted after both squads have created their units, so the six that leave are included.
  std::size_t before = units->SupportUnits().size();
  Drag(0, Cell(1));
  ASSERT_NE(Cell(1).Group(), nullptr);
  EXPECT_EQ(Cell(1).Group()->currentLevel, 4);
  EXPECT_FALSE(old->gameObject().activeSelf());
  // Checked before the next frame, in which the merged squad creates its own unit; later the
  // difference would be five.
  EXPECT_EQ(units->SupportUnits().size(), before - 6);  // both squads' three units
  Frame();
  EXPECT_EQ(Cell(1).Group()->Units().size(), 1u);  // gold rank: level minus 3
  EXPECT_EQ(game::WindowsManager::Instance()->CurrentWindow(), game::WindowType::UnitCard);
  auto record = SavedRecord();
  EXPECT_EQ(record[0], SlotStat::EmptyCell());
  EXPECT_EQ(record[1], (SlotStat{SlotState::Busy, UnitType::Rifleman, 4}));
}

TEST_F(Board, UnequalSquadsSwapAndTheHighestLevelNeverMerges) {
  Start();
  // Levels 2 and 1 differ, so the drop exchanges the squads and the record must show the levels in
  // swapped cells.
  Put(0, UnitType::Rifleman, 2);
  Put(1, UnitType::Rifleman, 1);
  Drag(0, Cell(1));
  auto record = SavedRecord();
  EXPECT_EQ(record[0], (SlotStat{SlotState::Busy, UnitType::Rifleman, 1}));
  EXPECT_EQ(record[1], (SlotStat{SlotState::Busy, UnitType::Rifleman, 2}));
  // Two equal tanks would merge at a lower level, but 6 is the top, so both cells must still hold
  // a squad of level 6.
  Put(3, UnitType::Tank, 6);
  Put(4, UnitType::Tank, 6);
  Drag(3, Cell(4));
  EXPECT_EQ(Cell(3).Group()->currentLevel, 6);
  EXPECT_EQ(Cell(4).Group()->currentLevel, 6);
}

TEST_F(Board, DeleteRefundsTheCurrentPriceAndThePlayersSquadGoesBack) {
  Start();
  auto* shop = game::Shop::Instance();
  auto* wallet = game::MoneyWallet::Instance();
  shop->BuyUnit();  // 600 -> 500, price 200
  // The shop picks the cell itself, so the bought squad is found as the busy cell that is not the
  // player's.
  int cell = -1;
  for (auto& s : board->BusySlots())
    if (!s->Group()->IsPlayer()) cell = s->index;
  ASSERT_GE(cell, 0);
  auto* del = engine::FindFirstObjectOfType<game::DeleteSlot>();
  Drag(cell, *del);
  // The refund is the present price of 200 and not the 100 that was paid: 500 + 200 = 700.
  // Deleting does not lower the price again.
  EXPECT_EQ(wallet->DollarCount(), 700);
  EXPECT_EQ(shop->UnitPrise(), 200);
  EXPECT_EQ(SavedRecord()[cell], SlotStat::EmptyCell());
  // On a first run cell 2 holds the player's squad. The delete cell must refuse it and hand it
  // back to the cell it came from.
  Drag(2, *del);
  ASSERT_NE(Cell(2).Group(), nullptr);
  EXPECT_TRUE(Cell(2).Group()->IsPlayer());
}

TEST_F(Board, BoughtLoadedAndMergedSquadsShareOneScale) {
  Start();
  // Returns the world scale of the squad and of its first unit. A fatal assertion cannot be used
  // in a function that returns a value, so an empty squad is reported and then gives 0 instead of
  // being indexed.
  auto scaleOf = [](UnitGroup& g) {
    EXPECT_FALSE(g.Units().empty());
    float unit = g.Units().empty() ? 0 : g.Units()[0]->transform().lossyScale().x;
    return std::pair{g.transform().lossyScale().x, unit};
  };
  game::Shop::Instance()->BuyUnit();
  Advance(0.5);  // grown into its cell
  int cell = -1;
  for (auto& s : board->BusySlots())
    if (!s->Group()->IsPlayer()) cell = s->index;
  ASSERT_GE(cell, 0);
  const auto bought = scaleOf(*Cell(cell).Group());
  EXPECT_NEAR(bought.first, SlotManager::SPAWN_SCALE, 1e-4);
  LoadGameScene();  // a restart loads it from the record
  Advance(0.3);
  // Must come before the next Cell call, since the reloaded scene has its own board and cells.
  board = SlotManager::Instance();
  ASSERT_NE(Cell(cell).Group(), nullptr);
  const auto loaded = scaleOf(*Cell(cell).Group());
  EXPECT_NEAR(loaded.first, bought.first, 1e-4);
  EXPECT_NEAR(loaded.second, bought.second, 1e-4);
  // Uses cell 0, or cell 1 when the purchase landed in 0, so the second squad never replaces the
  // one it should merge with.
  int other = cell == 0 ? 1 : 0;
  Put(other, UnitType::Rifleman, 1);
  Drag(other, Cell(cell));
  // The merged squad creates its units in this frame; before it there would be no unit to measure.
  Frame();
  const auto merged = scaleOf(*Cell(cell).Group());
  EXPECT_NEAR(merged.first, bought.first, 1e-4);
  EXPECT_NEAR(merged.second, bought.second, 1e-4);
}

TEST_F(Board, ASquadPickedUpWhenTheGameStopsIsStillInItsCell) {
  Start();
  Put(0, UnitType::Rifleman, 2);
  // Picks the squad up without dropping it anywhere. Neither this call nor the clearing may touch
  // the saved record, or a stop at this point would lose the squad.
  Cell(0).GetGroupFromSlot();
  Cell(0).ClearSlot();
  // The game stops mid-drag: the next start reads the file.
  EXPECT_EQ(SavedRecord()[0], (SlotStat{SlotState::Busy, UnitType::Rifleman, 2}));
  LoadGameScene();
  Advance(0.3);
  board = SlotManager::Instance();
  ASSERT_NE(Cell(0).Group(), nullptr);
  EXPECT_EQ(Cell(0).Group()->currentLevel, 2);
}

TEST_F(Board, ADamagedRecordIsFittedToTheBoardWithExactlyOneVehicle) {
  const SlotStat empty = SlotStat::EmptyCell(), locked{SlotState::Locked, UnitType::Null, 0};
  const SlotStat vehicle{SlotState::Busy, UnitType::Player, 1}, tank{SlotState::Busy, UnitType::Tank, 2};
  // The content's board: the vehicle in cell 2, cells 8 to 14 locked.
  std::vector<SlotStat> own(15, empty);
  own[2] = vehicle;
  for (int i = 8; i < 15; ++i) own[i] = locked;
  auto with = [&](std::vector<std::pair<int, SlotStat>> cells) {
    auto b = own;
    for (auto& [i, s] : cells) b[i] = s;
    return b;
  };
  struct Case {
    const char* name;
    std::string text;
    std::vector<SlotStat> expected;
    const char* logged;
  };
  const Case cases[] = {
      {"empty list", R"({"Items":[]})", own, "holds 0 cells"},
      {"no list", R"({})", own, "'Items' is missing"},
      {"short list keeps its cells, the rest are the board's own",
       R"({"Items":[{"slotState":2,"unitType":7,"unitLevel":2},{"slotState":1,"unitType":14,"unitLevel":0}]})",
       with({{0, tank}}), "holds 2 cells"},
      {"bad fields", R"({"Items":[{"slotState":2,"unitType":99,"unitLevel":1},{"slotState":2,"unitType":7,"unitLevel":9},)"
                     R"({"slotState":2,"unitType":7,"unitLevel":2}]})",
       with({{0, vehicle}, {2, tank}}), "no vehicle squad; it is placed in cell 0"},
      {"two vehicles", game::JsonHelper::ToJson(with({{0, vehicle}, {5, vehicle}})), with({{0, vehicle}, {2, empty}}),
       "second vehicle squad"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::WriteRaw(folder / "SlotManager", c.text);
    engine::ScopedLogCapture cap;
    Start();
    EXPECT_EQ(board->SlotStats(), c.expected);
    EXPECT_TRUE(cap.Contains(c.logged, engine::LogLevel::Warning));
    int vehicles = 0;
    for (auto& cell : board->unitSlots) vehicles += cell->Group() && cell->Group()->IsPlayer();
    EXPECT_EQ(vehicles, 1);
  }
}

TEST_F(Board, UpgradeMenuShrinksAndRestoresTheUnits) {
  Start();
  auto& g = Put(0, UnitType::Rifleman, 2);
  ASSERT_FALSE(g.Units().empty());
  // Read before any hiding, as the value the units must return to at the end.
  engine::Vector3 scale = g.Units()[0]->transform().localScale();
  g.ScalingUnits(1, 0.3f, true);  // a show with nothing hidden changes nothing
  auto* state = game::GameStateManager::Instance();
  state->ChangeState(game::GameState::UpgradeMenu);
  state->ChangeState(game::GameState::UpgradeMenu);  // a second hide must not store the shrunk scale
  Advance(0.4);
  EXPECT_NEAR(g.Units()[0]->transform().localScale().x, 0, 1e-3);
  state->ChangeState(game::GameState::PrepareToBattle);
  Advance(0.4);
  EXPECT_NEAR(g.Units()[0]->transform().localScale().x, scale.x, 1e-3);
}

TEST_F(Board, AttackLocksTheCellsAndSendsTheUnitsWalking) {
  Start();
  auto& g = Put(0, UnitType::Rifleman, 1);
  // The cast gives null for any other kind of unit, which the next check turns into a clear
  // failure.
  auto* stickman = dynamic_cast<game::StickmanUnit*>(g.Units()[0].get());
  ASSERT_NE(stickman, nullptr);
  ASSERT_NE(stickman->particle.get(), nullptr);
  EXPECT_EQ(stickman->particle->emission.rateOverTime, 0);  // no dust standing
  game::GameStateManager::Instance()->ChangeState(game::GameState::Battle);
  // Read without a frame in between, so the cells must lock and the units must change state during
  // the state change itself.
  EXPECT_EQ(Cell(0).GetSlotState(), SlotState::Locked);
  EXPECT_EQ(g.Units()[0]->CurrentState(), game::UnitState::Walk);
  Frame();  // the walk's first step raises the dust
  EXPECT_EQ(stickman->particle->emission.rateOverTime, game::StickmanUnit::WALK_DUST);
}

// The units a squad makes at run time follow the battle as the scene's own do.
TEST_F(Board, ASquadsUnitsCheerWhenTheBattleIsWon) {
  Start();
  auto& g = Put(0, UnitType::Rifleman, 2);
  ASSERT_EQ(g.Units().size(), 2u);
  auto* state = game::GameStateManager::Instance();
  state->ChangeState(game::GameState::Battle);
  state->ChangeState(game::GameState::Victory);
  for (auto& u : g.Units()) EXPECT_EQ(u->CurrentState(), game::UnitState::Victory);
}

TEST_F(Board, ABattleWithTheWholeArmyDeadIsLost) {
  Start();
  auto& g = Put(0, UnitType::Rifleman, 2);
  auto* state = game::GameStateManager::Instance();
  state->ChangeState(game::GameState::Battle);
  // A hit of about a billion is meant to kill at once, while staying at half the int range so that
  // taking it from a positive health value cannot overflow.
  for (auto& u : g.Units()) u->GetDamage(1 << 30);
  EXPECT_EQ(state->CurrentState(), game::GameState::Battle) << "the vehicle still fights";
  game::PlayerController::Instance()->GetDamage(1 << 30);
  // The vehicle was the last fighter, so the loss must follow within its death and not wait for a
  // frame.
  EXPECT_EQ(state->CurrentState(), game::GameState::Fail);
}

TEST_F(Board, AnAttackWithNoFighterIsLostAtOnce) {
  Start();  // a first run: only the player's own squad, whose vehicle is its one fighter
  auto* state = game::GameStateManager::Instance();
  // The vehicle is taken off the list but not killed, so no death is reported; the loss has to
  // come from a check made after the attack starts.
  game::UnitManager::Instance()->RemoveUnit(*game::PlayerController::Instance());
  state->ChangeState(game::GameState::Battle);
  Frame();
  Frame();
  EXPECT_EQ(state->CurrentState(), game::GameState::Fail);
}

TEST_F(Board, ASquadBoughtInTheAttacksFrameStillFights) {
  Start();
  // The cell is busy right after the purchase, but the squad creates its units in its first frame,
  // which here comes after the attack has begun.
  game::Shop::Instance()->BuyUnit();
  auto* state = game::GameStateManager::Instance();
  state->ChangeState(game::GameState::Battle);  // before the new squad's first frame
  Frame();
  Frame();
  EXPECT_EQ(state->CurrentState(), game::GameState::Battle);
}

TEST_F(Board, RewardedPurchaseCreatesOnlyWhenAVideoPaysAndNotAfterTheShopIsGone) {
  Start();
  auto* wallet = game::MoneyWallet::Instance();
  // Takes out the full balance. With nothing left to pay with, BuyUnit starts a rewarded video
  // instead.
  wallet->Get(wallet->DollarCount(), game::MoneyType::Dollar);  // no dollars: the video look
  mediation->rewarded()->MakeReady();
  auto* shop = game::Shop::Instance();
  shop->BuyUnit();
  // Counted while the video is still running, so the rewarded squad is not included.
  std::size_t busy = board->BusySlots().size();
  LoadGameScene();  // the shop goes before the video ends
  // Delivers the reward after the shop that asked for it is gone. The callback must notice this
  // and do nothing.
  mediation->FinishShow();
  Advance(0.3);
  // The late answer found no shop: nothing was added to the new board (and ASan saw no freed shop used).
  EXPECT_EQ(SlotManager::Instance()->BusySlots().size(), busy);
}

TEST_F(Board, AVideoThatPaysBuysASquadAndACellWithoutDollars) {
  Start();
  auto* wallet = game::MoneyWallet::Instance();
  wallet->Get(wallet->DollarCount(), game::MoneyType::Dollar);  // no dollars: the video look
  auto* shop = game::Shop::Instance();
  const std::size_t busy = board->BusySlots().size(), locked = board->LockedSlots().size();
  ASSERT_GT(locked, 0u);
  mediation->rewarded()->MakeReady();
  shop->BuyUnit();
  mediation->FinishShow();
  Advance(0.3);
  EXPECT_EQ(board->BusySlots().size(), busy + 1);
  mediation->rewarded()->MakeReady();
  shop->BuyCell();
  mediation->FinishShow();
  Advance(0.3);
  EXPECT_EQ(board->LockedSlots().size(), locked - 1);
  EXPECT_EQ(wallet->DollarCount(), 0);
}

// The bought squad's type is drawn from every type the trophy road opened,
// never one beyond it.
TEST_F(Board, RandomPurchasesDrawFromTheTypesTheTrophyRoadOpened) {
  Start();
  ASSERT_NE(game::TrofyRoad::Instance(), nullptr);
  // A record that has opened the first four types.
  game::Saver::Save(game::TrofySave{UnitType::RPGman, UnitType::RPGman, 0, 0, false},
                    game::TrofyRoad::Instance()->saveKey);
  Reload();
  auto* road = game::TrofyRoad::Instance();
  const int highest = static_cast<int>(road->GetTrofySave().currentUnit);
  ASSERT_GT(highest, static_cast<int>(UnitType::Rifleman));
  auto* groups = game::GroupManager::Instance();
  std::set<UnitType> drawn;
  for (int i = 0; i < 20 && !board->FreeSlots().empty(); ++i) {
    groups->CreateUnitInRandomSlot();
    drawn.insert(groups->RandomUnitType());
  }
  EXPECT_GT(drawn.size(), 1u) << "more than the first type";
  for (UnitType t : drawn) EXPECT_LE(static_cast<int>(t), highest) << static_cast<int>(t);
}

// A type the trophy road has just opened is what the next purchase creates;
// that first purchase clears the wait.
TEST_F(Board, APurchaseCreatesTheTypeTheTrophyRoadOpenedForIt) {
  Start();
  game::Saver::Save(game::TrofySave{UnitType::RPGman, UnitType::Sniper, 0, 0, true}, game::TrofyRoad::Instance()->saveKey);
  Reload();
  auto count = [&](UnitType type) {
    int n = 0;
    for (auto& s : SavedRecord()) n += s.slotState == SlotState::Busy && s.unitType == type;
    return n;
  };
  game::Shop::Instance()->BuyUnit();
  EXPECT_EQ(count(UnitType::Sniper), 1) << "the waiting type, though beyond the highest opened one";
  EXPECT_FALSE(game::TrofyRoad::Instance()->GetTrofySave().NewUnitIsReadyToBuy);
  game::Shop::Instance()->BuyUnit();
  EXPECT_EQ(count(UnitType::Sniper), 1) << "then random purchases again";
}

TEST_F(Board, ARewardedSquadLandsOnlyInATrulyEmptyCellBeforeTheAttack) {
  // Both rounds let the reward arrive when it has no place to go: first while the only
  // free-looking cell belongs to a squad in the player's hand, then with a free cell but the
  // battle already begun.
  for (bool afterAttack : {false, true}) {
    SCOPED_TRACE(afterAttack ? "after the attack" : "mid-drag");
    Start();
    // Every empty cell but one filled; the last one's squad is then carried.
    std::vector<int> empty;
    // The indices are collected first because filling the cells changes which ones count as empty.
    for (auto& s : board->EmptySlots()) empty.push_back(s->index);
    ASSERT_FALSE(empty.empty());
    for (int i : empty) Put(i, UnitType::Tank, 1);
    const int carried = empty.back();
    auto* wallet = game::MoneyWallet::Instance();
    wallet->Get(wallet->DollarCount(), game::MoneyType::Dollar);  // the video look
    if (afterAttack) {
      // A free cell waits when the video starts; the attack comes before its end.
      Cell(carried).Group()->SwitchOff();
      Cell(carried).ClearSlot();
    } else {
      // The pointer works in screen coordinates, so the cell's world position is projected through
      // the camera.
      auto* cam = engine::Camera::main();
      engine::Vector3 p = cam->WorldToScreenPoint(Cell(carried).transform().position());
      engine::Pointer::Press({p.x, p.y});
      Frame();
      Frame();
      // Confirms that the press really picked the squad up; otherwise the round would only test a
      // full board.
      ASSERT_NE(game::DragManager::Instance()->Carried(), nullptr);
    }
    mediation->rewarded()->MakeReady();
    game::Shop::Instance()->BuyUnit();
    if (afterAttack) game::GameStateManager::Instance()->ChangeState(game::GameState::Battle);
    // Taken after the video has started and, in the second round, after the attack, so that any
    // later difference can come only from the reward.
    const auto recordBefore = SavedRecord();
    const std::size_t busyBefore = board->BusySlots().size();
    mediation->FinishShow();
    // Leaves time for a late placement to show up before the board is compared.
    Advance(0.5);
    EXPECT_EQ(board->BusySlots().size(), busyBefore);
    EXPECT_EQ(SavedRecord(), recordBefore);
    if (!afterAttack) {
      engine::Pointer::Release();  // over its own cell: it goes back there
      Frame();
      Frame();
      ASSERT_NE(Cell(carried).Group(), nullptr);
      EXPECT_EQ(Cell(carried).Group()->unitType, UnitType::Tank);
      int live = 0;  // no second squad in or under that cell
      // Looks through the children too and counts the active squads: a rewarded squad placed in
      // the cell during the drag would make it 2.
      for (auto* g : Cell(carried).GetComponentsInChildren<UnitGroup>()) live += g->gameObject().activeInHierarchy();
      EXPECT_EQ(live, 1);
    }
    // The next round needs a first run again. The engine is restarted, the used video service
    // replaced and both records removed, so that the board and the dollars return to their
    // starting values.
    RestartEngine();
    mediation = std::make_shared<platform::ScriptedAdMediation>(testing_support::InstantAds());
    std::filesystem::remove(folder / "SlotManager");
    std::filesystem::remove(folder / "MoneyAndGems");
  }
}

TEST_F(Board, DraggingThroughThePointerMergesTwoSquads) {
  Start();
  Put(0, UnitType::Rifleman, 1);
  Put(1, UnitType::Rifleman, 1);
  auto* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  // Projects a cell to the screen and drops the depth, which the pointer does not need.
  auto screenOf = [&](int i) {
    engine::Vector3 p = cam->WorldToScreenPoint(Cell(i).transform().position());
    return engine::Vector2(p.x, p.y);
  };
  engine::Pointer::Press(screenOf(0));
  Frame();
  Frame();
  // Checked before moving on, so a failed pick-up is told apart from a failed drop.
  EXPECT_EQ(game::DragManager::Instance()->DragState(), game::DragManager::State::Busy);
  engine::Pointer::MoveTo(screenOf(1));
  // Lets the carried squad follow the pointer to the other cell before the release decides where
  // it lands.
  Frame();
  engine::Pointer::Release();
  Frame();
  Frame();
  ASSERT_NE(Cell(1).Group(), nullptr);
  // Two squads of level 1 become one of level 2, and the source cell is left empty.
  EXPECT_EQ(Cell(1).Group()->currentLevel, 2);
  EXPECT_EQ(Cell(0).Group(), nullptr);
  // The manager may still be busy right after the drop, so it gets one more frame before it must
  // be empty again.
  Frame();
  EXPECT_EQ(game::DragManager::Instance()->DragState(), game::DragManager::State::Empty);
}

TEST_F(Board, TheDeleteCellIsOnScreenUnlockedAndTakesADraggedSquad) {
  Start();
  game::Shop::Instance()->BuyUnit();  // 600 -> 500
  Advance(0.5);
  int cell = -1;
  for (auto& s : board->BusySlots())
    if (!s->Group()->IsPlayer()) cell = s->index;
  ASSERT_GE(cell, 0);
  auto* del = engine::FindFirstObjectOfType<game::DeleteSlot>();
  ASSERT_NE(del, nullptr);
  EXPECT_FALSE(del->lockedRenderer->enabled());
  auto* cam = engine::Camera::main();
  // Takes a transform instead of an index because the delete cell is found separately from the
  // board's numbered cells.
  auto screenOf = [&](const engine::Transform& t) {
    engine::Vector3 p = cam->WorldToScreenPoint(t.position());
    return engine::Vector2(p.x, p.y);
  };
  const engine::Vector2 target = screenOf(del->transform());
  // The middle of the delete cell must lie strictly inside the screen, or a pointer could not
  // reach it.
  EXPECT_GT(target.x, 0);
  EXPECT_LT(target.x, engine::Screen::width());
  EXPECT_GT(target.y, 0);
  EXPECT_LT(target.y, engine::Screen::height());
  engine::Pointer::Press(screenOf(Cell(cell).transform()));
  Frame();
  Frame();
  engine::Pointer::MoveTo(target);
  Frame();
  engine::Pointer::Release();
  Frame();
  Frame();
  EXPECT_EQ(Cell(cell).Group(), nullptr);
  EXPECT_EQ(game::MoneyWallet::Instance()->DollarCount(), 700);  // the current price, 200, back
  EXPECT_EQ(SavedRecord()[cell], SlotStat::EmptyCell());
}

TEST_F(Board, ReleasingOverNothingReturnsTheSquad) {
  Start();
  Put(0, UnitType::Tank, 2);
  auto* cam = engine::Camera::main();
  engine::Vector3 p = cam->WorldToScreenPoint(Cell(0).transform().position());
  engine::Pointer::Press({p.x, p.y});
  Frame();
  Frame();
  // A point near the corner of the screen with no cell beneath it, so the release finds nothing to
  // drop on.
  engine::Pointer::MoveTo({5, 5});
  Frame();
  engine::Pointer::Release();
  Frame();
  Frame();
  ASSERT_NE(Cell(0).Group(), nullptr);
  // The record must equal the one from before the drag, with type, level and cell unchanged.
  EXPECT_EQ(SavedRecord()[0], (SlotStat{SlotState::Busy, UnitType::Tank, 2}));
}


TEST_F(Board, APurchaseAndTheUpgradeWindowPuffOverTheSquadsCells) {
  Start();
  Put(0, UnitType::Rifleman, 1);
  EXPECT_EQ(Puffs(), std::multiset<int>{}) << "a loaded squad appears without a puff";
  game::Shop::Instance()->BuyUnit();
  int bought = -1;
  for (auto& s : board->BusySlots())
    if (s->index != 0 && !s->Group()->IsPlayer()) bought = s->index;
  ASSERT_GE(bought, 0);
  EXPECT_EQ(Puffs(), std::multiset<int>{bought});
  const std::string& pool = content().board.spawnFx.pool;
  Advance(content().board.spawnFx.duration + 0.2);
  EXPECT_EQ(Puffs(), std::multiset<int>{});
  EXPECT_EQ(engine::ObjectPool::CountFree(pool), engine::ObjectPool::CountAll(pool)) << "the puff went back to its pool";

  // Both ways, every squad but the vehicle's (cell 2) puffs over its cell.
  auto* state = game::GameStateManager::Instance();
  for (game::GameState s : {game::GameState::UpgradeMenu, game::GameState::PrepareToBattle}) {
    SCOPED_TRACE(engine::EnumName(s));
    state->ChangeState(s);
    EXPECT_EQ(Puffs(), (std::multiset<int>{0, bought}));
    Advance(content().board.spawnFx.duration + 0.2);
  }
}

TEST_F(Board, TheBuyButtonsShowTheDollarLookFromExactlyTheirPrice) {
  game::Saver::Save(game::ShopPrises{300, 500}, "ShopPrises");
  Start();
  auto* shop = game::Shop::Instance();
  auto* wallet = game::MoneyWallet::Instance();
  using Look = game::MainBuyButton::ButtonBuyState;
  struct Row {
    int dollars;
    Look unit, cell;
  };
  const Row rows[] = {{299, Look::BuyWithADs, Look::BuyWithADs}, {300, Look::BuyWithGold, Look::BuyWithADs},
                      {499, Look::BuyWithGold, Look::BuyWithADs}, {500, Look::BuyWithGold, Look::BuyWithGold},
                      {501, Look::BuyWithGold, Look::BuyWithGold}, {0, Look::BuyWithADs, Look::BuyWithADs}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.dollars << " dollars");
    wallet->Get(wallet->DollarCount(), game::MoneyType::Dollar);
    wallet->Add(row.dollars, game::MoneyType::Dollar);
    for (auto [button, look] : {std::pair{shop->unitButton.get(), row.unit}, std::pair{shop->cellButton.get(), row.cell}}) {
      EXPECT_EQ(button->ButtonState(), look);
      EXPECT_EQ(button->states[0]->activeSelf(), look == Look::BuyWithGold);
      EXPECT_EQ(button->states[1]->activeSelf(), look == Look::BuyWithADs);
    }
  }
}

TEST_F(Board, ACellBoughtWithItsExactPriceUnlocksTheLowestLockedCellAndThePriceStopsAtTheCap) {
  const int cap = content().economy.MaxUnitPrise();
  struct Row {
    int price, priceAfter;
  };
  const Row rows[] = {{100, 200}, {cap - 100, cap}, {cap, cap}, {cap + 50, cap + 50}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "cell price " << row.price);
    game::Saver::Save(game::ShopPrises{100, row.price}, "ShopPrises");
    game::Saver::Save(game::MoneyAndGems{row.price, 0}, "MoneyAndGems");
    std::filesystem::remove(folder / "SlotManager");
    if (board)
      Reload();
    else
      Start();
    ASSERT_EQ(board->LockedSlots().size(), 7u);  // cells 8 to 14
    game::Shop::Instance()->BuyCell();
    EXPECT_EQ(game::MoneyWallet::Instance()->DollarCount(), 0);
    EXPECT_EQ(game::Shop::Instance()->SlotPrise(), row.priceAfter);
    EXPECT_EQ(game::Saver::LoadRecord<game::ShopPrises>("ShopPrises")->_slotPrise, row.priceAfter);
    EXPECT_EQ(board->LockedSlots().size(), 6u);
    EXPECT_EQ(Cell(8).GetSlotState(), SlotState::Empty);
    EXPECT_EQ(Cell(14).GetSlotState(), SlotState::Locked);
    ASSERT_EQ(SavedRecord().size(), 15u);
    EXPECT_EQ(SavedRecord()[8], SlotStat::EmptyCell());
  }
  // The next unlock takes the next lowest cell.
  board->UnlockSlot();
  EXPECT_EQ(Cell(9).GetSlotState(), SlotState::Empty);
  EXPECT_EQ(Cell(10).GetSlotState(), SlotState::Locked);
}

TEST_F(Board, ASquadDroppedOnALockedCellGoesBackToItsOwn) {
  Start();
  Put(0, UnitType::Tank, 2);
  ASSERT_EQ(Cell(8).GetSlotState(), SlotState::Locked);
  PressOn(0);
  ASSERT_EQ(game::DragManager::Instance()->DragState(), game::DragManager::State::Busy);
  ReleaseOn(8);
  ASSERT_NE(Cell(0).Group(), nullptr);
  EXPECT_EQ(Cell(0).Group()->unitType, UnitType::Tank);
  EXPECT_EQ(Cell(8).Group(), nullptr);
  EXPECT_EQ(Cell(8).GetSlotState(), SlotState::Locked);
  EXPECT_EQ(SavedRecord()[0], (SlotStat{SlotState::Busy, UnitType::Tank, 2}));
  EXPECT_EQ(SavedRecord()[8].slotState, SlotState::Locked);
}

TEST_F(Board, NoSquadIsPickedUpOutsideThePreparation) {
  Start();
  Put(0, UnitType::Tank, 2);
  auto* state = game::GameStateManager::Instance();
  for (game::GameState s : {game::GameState::UpgradeMenu, game::GameState::Pause}) {
    SCOPED_TRACE(engine::EnumName(s));
    state->ChangeState(s);
    PressOn(0);
    EXPECT_EQ(game::DragManager::Instance()->DragState(), game::DragManager::State::Empty);
    EXPECT_EQ(game::DragManager::Instance()->Carried(), nullptr);
    engine::Pointer::Release();
    Frame();
    ASSERT_NE(Cell(0).Group(), nullptr);
    EXPECT_EQ(Cell(0).GetSlotState(), SlotState::Busy);
  }
  state->ChangeState(game::GameState::PrepareToBattle);
  PressOn(0);
  EXPECT_EQ(game::DragManager::Instance()->DragState(), game::DragManager::State::Busy) << "the same touch in the preparation";
  ReleaseOn(0);
}

TEST_F(Board, TheMergeHintPlaysOnBothCellsOfEveryMergeablePairOnly) {
  using Squads = std::vector<std::pair<int, SlotStat>>;
  const auto busy = [](UnitType t, int level) { return SlotStat{SlotState::Busy, t, level}; };
  const auto rifle1 = busy(UnitType::Rifleman, 1);
  struct Case {
    const char* name;
    Squads squads;
    std::function<void(Board&)> then;  // what happens before the hint's first round
    std::set<int> hinted;
  };
  const auto carryFrom = [](int cell) { return [cell](Board& t) { t.PressOn(cell); }; };
  const auto enter = [](game::GameState s) {
    return [s](Board&) { game::GameStateManager::Instance()->ChangeState(s); };
  };
  const Case cases[] = {
      {"an equal pair", {{0, rifle1}, {1, rifle1}}, nullptr, {0, 1}},
      {"three equal squads and another", {{0, rifle1}, {1, rifle1}, {4, rifle1}, {5, busy(UnitType::Tank, 1)}}, nullptr,
       {0, 1, 4}},
      {"a gold pair below the top", {{0, busy(UnitType::Tank, 5)}, {6, busy(UnitType::Tank, 5)}}, nullptr, {0, 6}},
      {"a lone squad", {{0, rifle1}}, nullptr, {}},
      {"other levels", {{0, rifle1}, {1, busy(UnitType::Rifleman, 2)}}, nullptr, {}},
      {"other types", {{0, rifle1}, {1, busy(UnitType::Humvee, 1)}}, nullptr, {}},
      {"a pair at the top level", {{0, busy(UnitType::Tank, 6)}, {1, busy(UnitType::Tank, 6)}}, nullptr, {}},
      {"in the upgrade window", {{0, rifle1}, {1, rifle1}}, enter(game::GameState::UpgradeMenu), {}},
      {"in the pause", {{0, rifle1}, {1, rifle1}}, enter(game::GameState::Pause), {}},
      {"while a squad is carried", {{0, rifle1}, {1, rifle1}, {3, busy(UnitType::Tank, 1)}}, carryFrom(3), {}},
  };
  Start();
  const std::vector<SlotStat> own = board->SlotStats();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto record = own;
    for (auto& [i, s] : c.squads) record[i] = s;
    game::Saver::SaveList(record, board->saveKey);
    Reload();
    if (c.then) c.then(*this);
    Advance(SlotManager::HINT_INTERVAL + 0.1);
    EXPECT_EQ(Hints(), c.hinted);
    if (engine::Pointer::isPressed()) ReleaseOn(3);
  }
}

TEST_F(Board, APickUpStopsItsOwnCellsHintAndADropEveryHint) {
  Start();
  Put(0, UnitType::Rifleman, 1);
  Put(1, UnitType::Rifleman, 1);
  Advance(SlotManager::HINT_INTERVAL + 0.1);
  ASSERT_EQ(Hints(), (std::set<int>{0, 1}));
  PressOn(0);
  EXPECT_EQ(Hints(), std::set<int>{1});
  ReleaseOn(3);  // an empty cell
  ASSERT_NE(Cell(3).Group(), nullptr);
  EXPECT_EQ(Hints(), std::set<int>{});
}

TEST_F(Board, SquadUnitsTakeTheirStatsFromTheSquadLevel) {
  Start();
  struct Row {
    int cell;
    UnitType type;
    int level, health, damage;
  };
  // Rifleman: 120 health and 12 damage, +60 and +6 a level; tank: 1000 and 85, +480 and +40.
  const Row rows[] = {{0, UnitType::Rifleman, 1, 120, 12}, {1, UnitType::Rifleman, 3, 240, 24},
                      {3, UnitType::Rifleman, 5, 360, 36}, {4, UnitType::Tank, 2, 1480, 125},
                      {5, UnitType::Tank, 6, 3400, 285}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << engine::EnumName(row.type) << " level " << row.level);
    UnitGroup& g = Put(row.cell, row.type, row.level);
    ASSERT_FALSE(g.Units().empty());
    for (auto& u : g.Units()) {
      EXPECT_EQ(u->GetUnitModel()->healthPoints, row.health);
      EXPECT_EQ(u->GetUnitModel()->damagePoints, row.damage);
    }
  }
}
}  // namespace

namespace {

// A kill can land between any two writes of one player action: for every
// count of writes that reach the disk, the records the next start reads must
// show a state the action could pass through without duplicating a squad or
// money (at worst the payment's effect is lost).
TEST_F(Board, AKillBetweenTheWritesOfOneActionLeavesAConsistentBoardAndWallet) {
  using Squads = std::multiset<std::pair<int, int>>;
  auto squadsOnDisk = [&] {
    Squads squads;
    for (auto& s : game::Saver::Load<SlotStat>("SlotManager").value_or(std::vector<SlotStat>{}))
      if (s.slotState == SlotState::Busy) squads.insert({static_cast<int>(s.unitType), s.unitLevel});
    return squads;
  };
  auto dollarsOnDisk = [] { return game::Saver::LoadRecord<game::MoneyAndGems>("MoneyAndGems").value().dollarCount; };

  struct Action {
    const char* name;
    std::function<void(Board&)> run;
    // Squads and dollars before and after; true when the pair is a state the action may leave.
    std::function<bool(const Squads&, int, const Squads&, int)> consistent;
  };
  const Action actions[] = {
      {"purchase", [](Board&) { game::Shop::Instance()->BuyUnit(); },
       [](const Squads& s0, int d0, const Squads& s, int d) {
         const auto gained = static_cast<int>(s.size()) - static_cast<int>(s0.size());
         return (gained == 0 && d == d0) || (gained == 1 && (d == d0 || d == d0 - 100));
       }},
      {"swap", [](Board& t) { t.Drag(0, t.Cell(1)); },
       [](const Squads& s0, int d0, const Squads& s, int d) { return s == s0 && d == d0; }},
      {"delete", [](Board& t) { t.Drag(0, *engine::FindFirstObjectOfType<game::DeleteSlot>()); },
       [](const Squads& s0, int d0, const Squads& s, int d) {
         const auto lost = static_cast<int>(s0.size()) - static_cast<int>(s.size());
         return (lost == 0 && d == d0) || (lost == 1 && (d == d0 || d == d0 + 100));
       }},
  };
  for (const auto& action : actions) {
    for (int writes = 0; writes <= 6; ++writes) {
      SCOPED_TRACE(testing::Message() << action.name << " with " << writes << " writes on disk");
      std::vector<SlotStat> start(15, SlotStat::EmptyCell());
      start[0] = {SlotState::Busy, UnitType::Rifleman, 2};
      start[1] = {SlotState::Busy, UnitType::Tank, 1};
      start[2] = {SlotState::Busy, UnitType::Player, 1};
      game::Saver::SaveList(start, "SlotManager");
      game::Saver::Save(game::MoneyAndGems{600, 0}, "MoneyAndGems");
      game::Saver::Save(game::ShopPrises{100, 100}, "ShopPrises");
      const Squads squads0 = squadsOnDisk();
      Start();

      testing_support::DropWritesAfter(writes);
      action.run(*this);
      engine::SetWriteInterruption(nullptr);

      const Squads squads = squadsOnDisk();
      const int dollars = dollarsOnDisk();
      EXPECT_TRUE(action.consistent(squads0, 600, squads, dollars))
          << squads.size() << " squads, " << dollars << " dollars";
    }
  }
}

}  // namespace
