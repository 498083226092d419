// A run killed between any two writes of a payout: a scripted run goes through
// every action that pays or grants, and is killed, through the record writer's
// seam, after each of its writes in turn.  The records left behind, and what a
// new start on that folder makes of them, must show nothing granted twice and
// nothing paid for lost: each value is where the action found it or where it
// leaves it, and what marks the grant (or what was bought) is on disk before
// the payment (or the price) is.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/KeyValueStore.h"
#include "game/board/Shop.h"
#include "game/board/ShopPrises.h"
#include "game/data/SlotStat.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelSave.h"
#include "game/core/MoneyAndGems.h"
#include "game/core/Saver.h"
#include "game/progression/RewardOffers.h"
#include "game/progression/SkinShop.h"
#include "game/progression/TrofyRoad.h"
#include "game/progression/TrofySave.h"
#include "game/vehicle/UpgradeBar.h"
#include "game/vehicle/UpgradeMenu.h"
#include "game/data/UpgradeRecords.h"
#include "support/ServicesFixture.h"

namespace {

using game::Saver;
using State = std::map<std::string, long long>;

/// What the records on disk give the player, by name; the name's first part
/// says which record holds it.
State OnDisk() {
  State s;
  const auto money = Saver::LoadRecord<game::MoneyAndGems>("MoneyAndGems").value_or(game::MoneyAndGems{});
  s["wallet.dollars"] = money.dollarCount;
  s["wallet.gems"] = money.gemCount;
  const auto road = Saver::LoadRecord<game::TrofySave>("TrofySave").value_or(game::TrofySave{});
  s["road.grantedLevel"] = road.trofyGettedOnLevel;
  s["unit.highest"] = static_cast<int>(road.currentUnit);
  s["unit.forBuy"] = static_cast<int>(road.unitForBuy);
  s["unit.waits"] = road.NewUnitIsReadyToBuy;
  long long bought = 0;
  const auto list = Saver::Load<int>(game::TrofyRoad::PURCHASED_UNITS_KEY).value_or(std::vector<int>{});
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == static_cast<int>(i) + 1) bought |= 1LL << i;
  s["bought.types"] = bought;
  const auto level = Saver::LoadRecord<game::LevelSave>("Level").value_or(game::LevelSave{});
  s["level.number"] = level.level;
  s["level.map"] = level.map;
  s["bonus.next"] = level.isBonusLevel;
  s["bonusOffer.used"] =
      Saver::TryLoadFromJson<game::BonusLevelSave>(game::BonusLevelButton::SAVE_KEY).isNotFirstBonusLevel;
  for (const char* bar : {"Player_Health", "Player_Damage"}) {
    const auto stats = Saver::LoadRecord<game::UpgradeStats>(bar).value_or(game::UpgradeStats{});
    const std::string name = bar;
    s[name + ".count"] = stats.upgradesCount;
    s[name + ".third"] = stats.pointToTier;
    s[name + ".step"] = stats.subLevel;
    s[name + ".prise"] = stats.prise;
  }
  s["tier.tier"] = Saver::LoadRecord<game::Tier>("Player_Tier").value_or(game::Tier{}).tier;
  // A card's state, or its authored one past the list; the stored id is selected whatever the list says.
  const auto states = Saver::TryLoadListFromJson<game::ShopButtonState>(game::SkinPageManager::BUTTON_SAVE);
  const int selected = Saver::TryLoadFromJson<game::SkinSave>(game::SkinPageManager::SKIN_SAVE).ID;
  const auto& skins = game::Content::Get().progression.skins;
  long long owned = 0;
  for (std::size_t i = 0; i < skins.size(); ++i) {
    const auto state = i < states.size() ? states[i] : skins[i].authoredState;
    if (state != game::ShopButtonState::OnSale || static_cast<int>(i) == selected) owned |= 1LL << i;
  }
  s["skins.owned"] = owned;
  s["skins.selected"] = selected;
  const auto multiplier = Saver::LoadRecord<game::RewardButtonSettings>(game::RewardCountButton::SAVE_KEY);
  s["multiplier.shown"] = multiplier ? multiplier->rewardAmount : 0;
  s["multiplier.taken"] = multiplier ? multiplier->isGetReward : -1;
  s["gold.chance"] = Saver::TryLoadFromJson<game::ShowChance>("GoldPanelShowChance").chance;
  long long squads = 0, locked = 0;
  for (const auto& cell : Saver::Load<game::SlotStat>("SlotManager").value_or(std::vector<game::SlotStat>{})) {
    squads += cell.slotState == game::SlotState::Busy;
    locked += cell.slotState == game::SlotState::Locked;
  }
  s["board.squads"] = squads;
  s["board.locked"] = locked;
  const auto prices = Saver::LoadRecord<game::ShopPrises>("ShopPrises").value_or(game::ShopPrises{});
  s["prices.unit"] = prices._unitPrise;
  s["prices.cell"] = prices._slotPrise;
  return s;
}

bool Marks(const std::vector<std::string>& marks, const std::string& field) {
  for (const auto& m : marks)
    if (field.rfind(m, 0) == 0) return true;
  return false;
}

class KillOrder : public testing_support::ServicesTest {
 protected:
  struct Step {
    const char* name;
    // Fields that record the grant or what was bought; every other field the
    // step changes (wallet, prices, the grant itself) may move only after them.
    std::vector<std::string> marks;
    // What the step pays or takes; each must move, or the script no longer reaches the payout.
    std::vector<std::string> pays;
    std::function<void(KillOrder&)> run;
  };

  void Seed() {
    Saver::Save(game::MoneyAndGems{20000, 5000}, "MoneyAndGems");
    Saver::Save(game::LevelSave{game::MapType::Green, false, 2, 2}, "Level");
    Saver::Save(game::TrofySave{game::UnitType::MachineGunner, game::UnitType::Rifleman, 0, 1, false}, "TrofySave");
    // One purchase short of full on both bars.
    for (const char* bar : {"Player_Health", "Player_Damage"}) Saver::Save(game::UpgradeStats{160, 2, 2, 2, 5}, bar);
    engine::WriteTextFileAtomic(folder / "GoldPanelShowChance.json", R"({"chance":100})");
    engine::Prefs::SetInt(game::GameStateManager::RATE_US, 1);
  }
  void Begin() {
    MakeServices();
    mediation->rewarded()->MakeReady();
    LoadGameScene();
    Frame();
  }
  /// Lets the start-up run: the board, the upgrades, and the road's slide with its grant.
  void Settle() { Advance(3); }
  void Reloaded() {
    for (int i = 0; i < 3; ++i) Frame();
    Settle();
  }
  void WatchVideo() {
    mediation->FinishShow();
    Frame();
    mediation->rewarded()->MakeReady();
  }
  game::UpgradeBar& Bar(game::UpgradeType type) {
    for (auto* bar : engine::Engine::Current().FindObjectsOfType<game::UpgradeBar>())
      if (bar->upgradeType == type) return *bar;
    throw std::runtime_error("no upgrade bar");
  }
  /// The level selector's jump; the new level's start-up is the next step.
  void JumpTo(int level) {
    game::LevelManager::Instance()->LoadNeededLevel(level);
    for (int i = 0; i < 3; ++i) Frame();
  }
  void Win() { game::GameStateManager::Instance()->ChangeState(game::GameState::Victory); }
  void TakeMultiplier() {
    engine::FindFirstObjectOfType<game::RewardCountButton>()->OnClickReward();
    WatchVideo();
  }

  std::vector<Step> Script() {
    using game::UpgradeType;
    return {
        {"road gems at level 2",
         {"road."},
         {"wallet.gems"},
         [](KillOrder& t) {
           t.Begin();
           t.Settle();
         }},
        {"squad purchase",
         {"board.", "bought.", "unit."},
         {"wallet.dollars", "prices.unit"},
         [](KillOrder&) { game::Shop::Instance()->BuyUnit(); }},
        {"cell purchase",
         {"board."},
         {"wallet.dollars", "prices.cell"},
         [](KillOrder&) { game::Shop::Instance()->BuyCell(); }},
        {"health upgrade",
         {"Player_Health."},
         {"wallet.gems"},
         [](KillOrder& t) { t.Bar(UpgradeType::Health).TryUpgrade(); }},
        {"damage upgrade",
         {"Player_Damage."},
         {"wallet.gems"},
         [](KillOrder& t) { t.Bar(UpgradeType::Damage).TryUpgrade(); }},
        {"tier purchase",
         {"tier."},
         {"wallet.gems", "Player_Health.third", "Player_Damage.third"},
         [](KillOrder&) { game::UpgradeMenu::Instance()->UpgradeTier(); }},
        {"skin purchase",
         {"skins."},
         {"wallet.dollars"},
         [](KillOrder&) {
           auto* shop = engine::FindFirstObjectOfType<game::SkinShopButton>();
           shop->currentItem = game::SkinPageManager::Instance()->skinButtons[1];
           shop->OnClick();
         }},
        {"gold vehicle",
         {"gold."},
         {},
         [](KillOrder& t) {
           game::GameStateManager::Instance()->ChangeState(game::GameState::Battle);
           t.Frame();
           for (auto* panel : engine::Engine::Current().FindObjectsOfType<game::GoldVehiclePanel>())
             if (panel->IsShown()) {
               ++t.goldOffers;
               panel->ClickToAD();
             }
           t.WatchVideo();
         }},
        {"victory", {""}, {"wallet.dollars", "gold.chance"}, [](KillOrder& t) { t.Win(); }},
        {"reward multiplier", {"level.", "multiplier."}, {"wallet.dollars"}, [](KillOrder& t) { t.TakeMultiplier(); }},
        {"road skin at level 3", {"road."}, {"skins.owned"}, [](KillOrder& t) { t.Reloaded(); }},
        {"to level 9", {""}, {}, [](KillOrder& t) { t.JumpTo(9); }},
        {"road unit at level 9", {"road."}, {"unit.highest"}, [](KillOrder& t) { t.Settle(); }},
        {"first squad of the new type",
         {"board.", "bought.", "unit."},
         {"wallet.dollars"},
         [](KillOrder&) { game::Shop::Instance()->BuyUnit(); }},
        {"to the mini-boss level 5",
         {""},
         {},
         [](KillOrder& t) {
           t.JumpTo(5);
           t.Settle();
         }},
        {"victory on the mini-boss level", {""}, {"wallet.dollars"}, [](KillOrder& t) { t.Win(); }},
        {"multiplier on the mini-boss level",
         {"level.", "multiplier."},
         {"wallet.dollars"},
         [](KillOrder& t) { t.TakeMultiplier(); }},
        {"bonus level offer",
         {"bonusOffer."},
         {"bonus.next"},
         [](KillOrder& t) {
           engine::FindFirstObjectOfType<game::BonusLevelButton>()->OnClickReward();
           t.Advance(1.5);
           t.Reloaded();
         }},
        {"bonus level victory", {"bonus."}, {"wallet.dollars", "wallet.gems"}, [](KillOrder& t) { t.Win(); }},
    };
  }

  /// Runs the script on a fresh folder; `kill` writes reach the disk, then the
  /// run dies (negative: it runs to its end).  Returns the number of writes
  /// that reached the disk before each step and after the last.
  std::vector<int> RunScript(int kill) {
    RestartEngine();
    std::filesystem::remove_all(folder);
    engine::DataFolder::Set(folder);
    engine::Prefs::SetInt(game::TutorialManager::SAVE_KEY, static_cast<int>(game::TutorialStep::End));
    Seed();
    engine::Random::InitState(1);  // the same squads at every run
    int written = 0;
    bool dead = false;
    engine::SetWriteInterruption([&](engine::WriteStage stage, const std::filesystem::path&) {
      if (stage != engine::WriteStage::Begin) return dead;
      if (dead || written == kill) return dead = true;
      ++written;
      return false;
    });
    std::vector<int> bounds;
    for (const auto& step : Script()) {
      bounds.push_back(written);
      if (dead) break;
      step.run(*this);
    }
    if (!dead) bounds.push_back(written);
    engine::SetWriteInterruption(nullptr);
    return bounds;
  }

  int goldOffers = 0;

  /// A new start on the folder as the run left it; what its records then hold.
  State Restarted() {
    RestartEngine();
    engine::Random::InitState(2);
    MakeServices();
    LoadGameScene();
    Frame();
    Settle();
    return OnDisk();
  }
};

TEST_F(KillOrder, NoKillBetweenTheWritesOfAPayoutGrantsTwiceOrLosesWhatWasPaidFor) {
  const auto steps = Script();
  const std::vector<int> bounds = RunScript(-1);
  ASSERT_EQ(bounds.size(), steps.size() + 1);
  const int writes = bounds.back();
  EXPECT_EQ(goldOffers, 1) << "the attack offers the gold vehicle";

  // Where each step's writes end, and what a start makes of each kill point.
  std::vector<State> disk(writes + 1), restarted(writes + 1);
  for (int w = 0; w <= writes; ++w) {
    RunScript(w);
    disk[w] = OnDisk();
    restarted[w] = Restarted();
  }
  // Each step reaches its payout: what marks it and what it pays move.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const State& before = disk[bounds[i]];
    const State& after = disk[bounds[i + 1]];
    auto moved = [&](const std::string& prefix) {
      for (const auto& [field, value] : before)
        if (field.rfind(prefix, 0) == 0 && value != after.at(field)) return true;
      return false;
    };
    EXPECT_TRUE(std::any_of(steps[i].marks.begin(), steps[i].marks.end(), moved)) << steps[i].name;
    for (const auto& paid : steps[i].pays) EXPECT_TRUE(moved(paid)) << steps[i].name << " leaves " << paid;
  }

  int kills = 0, failures = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const State& before = disk[bounds[i]];
    const State& after = disk[bounds[i + 1]];
    for (int w = bounds[i] + 1; w < bounds[i + 1]; ++w) {
      ++kills;
      std::ostringstream faults;
      const State& killed = disk[w];
      bool marked = true;
      for (const auto& [field, value] : before)
        if (Marks(steps[i].marks, field) && value != after.at(field) && killed.at(field) != after.at(field))
          marked = false;
      for (const auto& [field, value] : before) {
        const long long end = after.at(field), got = killed.at(field), start = restarted[w].at(field);
        if (got != value && got != end)
          faults << " " << field << " is " << got << " (from " << value << " to " << end << ")";
        if (!marked && !Marks(steps[i].marks, field) && got != value)
          faults << " " << field << " moved to " << got << " before what marks the step";
        // A start may finish a grant (the road) but never repeat one.
        const long long allowed[] = {value, end, restarted[bounds[i]].at(field), restarted[bounds[i + 1]].at(field)};
        if (std::find(std::begin(allowed), std::end(allowed), start) == std::end(allowed))
          faults << " after a restart " << field << " is " << start << " (from " << value << " to " << end << ")";
      }
      if (!faults.str().empty()) {
        ++failures;
        ADD_FAILURE() << steps[i].name << ", killed after write " << w << " of " << writes << ":" << faults.str();
      }
    }
  }
  std::cout << "[ KillOrder ] " << writes << " writes, " << kills << " kills inside a step, " << failures
            << " failing\n";
}

}  // namespace
