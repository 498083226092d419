#include "game/vehicle/UpgradeMenu.h"

#include <algorithm>
#include <climits>

#include "engine/di/Container.h"
#include "engine/log/Debug.h"
#include "game/core/MoneyWallet.h"
#include "game/core/Saver.h"
#include "game/vehicle/UpgradeBar.h"

namespace game {

namespace {
UpgradeStats Fresh(const UpgradeSO& so) { return UpgradeStats{so.startPrise, 1, 0, 1, 0}; }
}  // namespace

void UpgradeMenu::Inject(engine::Container& c) { moneyWallet = c.Resolve<MoneyWallet>(); }

void UpgradeMenu::Awake() {
  Singleton<UpgradeMenu>::Awake();
  healthStats = Fresh(healthSO);
  damageStats = Fresh(damageSO);
}

void UpgradeMenu::Start() { StartRoutine(Load()); }

engine::Routine UpgradeMenu::Load() {
  // The wait lets listeners that subscribe in their Start, as the upgrade bars do, hear the first
  // announcement.
  co_await engine::WaitForSeconds{LOAD_DELAY};
  LoadRecords();
  // Set before the events, so a listener that asks Loaded during them already gets true.
  loaded = true;
  const bool max = IsMaxTier();
  StatsUpgraded(UpgradeType::Damage, damageStats.pointToTier, max);
  StatsUpgraded(UpgradeType::Health, healthStats.pointToTier, max);
  TierUpgraded(tierStats.tier);
  UpgradeCountChanged(UpgradeType::Health, healthStats.upgradesCount);
  UpgradeCountChanged(UpgradeType::Damage, damageStats.upgradesCount);
  CheckTierPanel();
}

UpgradeStats UpgradeMenu::Sanitised(UpgradeStats s, const UpgradeSO& so) {
  // Each field is within its range already (the record's rules); what is left
  // is how the bar's third and its purchases in it go together.
  const UpgradeStats before = s;
  s.subLevel = s.pointToTier >= 3 ? 3 : std::clamp(s.subLevel, 0, 2);
  if (!(s == before))
    engine::Debug::LogError(engine::Format("Upgrade record {0} held values no purchase gives; they were put right",
                                           so.saveKey));
  return s;
}

void UpgradeMenu::LoadRecords() {
  // Through the one record loader, like every other record: a field out of
  // its range is logged and takes its default, and a file that is no record
  // (a folder, a FIFO, a link to a device) is set aside, never read through.
  tierStats = Saver::LoadRecord<Tier>(tierSaveKey).value_or(Tier{});
  auto load = [](const UpgradeSO& so) {
    if (auto saved = Saver::LoadRecord<UpgradeStats>(so.saveKey, Fresh(so))) return Sanitised(*saved, so);
    return Fresh(so);
  };
  damageStats = load(damageSO);
  healthStats = load(healthSO);
}

UpgradeStats* UpgradeMenu::Stats(UpgradeType type) {
  if (type == UpgradeType::Health) return &healthStats;
  if (type == UpgradeType::Damage) return &damageStats;
  return nullptr;
}

int UpgradeMenu::CheckPrise(UpgradeType type) const {
  if (type == UpgradeType::Health) return healthStats.prise;
  if (type == UpgradeType::Damage) return damageStats.prise;
  return 0;
}

bool UpgradeMenu::UpgradeStep(UpgradeStats& s, int maxUpgradePrise, bool& reachedThird) {
  reachedThird = false;
  if (s.pointToTier > 2) return false;
  s.subLevel += 1;
  if (s.prise < maxUpgradePrise) s.prise = static_cast<int>(std::min<long long>(2LL * s.prise, INT_MAX));
  if (s.subLevel == 3) {
    const int old = s.pointToTier;
    s.pointToTier += 1;
    s.level = std::min(s.level, UpgradeStats::MAX_STEPS - 1) + 1;
    if (old == 1) s.subLevel = 0;
    reachedThird = true;
  }
  return true;
}

bool UpgradeMenu::TryUpgradeStats(UpgradeType type) {
  UpgradeStats* s = Stats(type);
  if (!s) return false;
  bool reachedThird = false;
  // A late or repeated rewarded callback on a bar that has filled since must
  // not raise the stat past the bar.
  if (!UpgradeStep(*s, economicSO.maxUpgradePrise, reachedThird)) return false;
  if (reachedThird) CheckTierPanel();
  StatsUpgraded(type, s->pointToTier, IsMaxTier());
  s->upgradesCount = std::min(s->upgradesCount, UpgradeStats::MAX_STEPS - 1) + 1;
  SaveAll();
  UpgradeCountChanged(type, s->upgradesCount);
  return true;
}

void UpgradeMenu::UpgradeTier() {
  MoneyWallet* wallet = moneyWallet.get();
  if (!wallet || wallet->GemCount() < damageStats.prise) return;
  if (healthStats.pointToTier < 3 || damageStats.pointToTier < 3) return;  // the panel is hidden then
  const int paid = damageStats.prise;
  tierStats.tier = std::min(tierStats.tier, Tier::MAX_TIER - 1) + 1;
  for (UpgradeStats* s : {&healthStats, &damageStats}) {
    s->subLevel = 0;
    s->pointToTier = 1;
  }
  // What was bought is written before the wallet: a run killed in between
  // keeps the gems rather than losing them with the tier.
  SaveAll();
  wallet->Get(paid, MoneyType::Gem);
  if (UpgradeTierPanel* panel = tierButton.get()) panel->ButtonCanvasGroup(0, false, 0);
  StatsUpgraded(UpgradeType::Damage, 1, IsMaxTier());
  StatsUpgraded(UpgradeType::Health, 1, IsMaxTier());
  TierUpgraded(tierStats.tier);
}

void UpgradeMenu::GetStats() {
  StatsUpgraded(UpgradeType::Health, healthStats.pointToTier, IsMaxTier());
  StatsUpgraded(UpgradeType::Damage, damageStats.pointToTier, IsMaxTier());
}

void UpgradeMenu::SaveAll() const {
  // The tier first: a run killed after it keeps the new tier with its bars
  // still full, never empty bars without the tier they were emptied for.
  Saver::Save(tierStats, tierSaveKey);
  Saver::Save(healthStats, healthSO.saveKey);
  Saver::Save(damageStats, damageSO.saveKey);
}

void UpgradeMenu::CheckTierPanel() {
  UpgradeTierPanel* panel = tierButton.get();
  if (!panel) return;
  if (healthStats.pointToTier >= 3 && damageStats.pointToTier >= 3)
    panel->ButtonCanvasGroup(1, true, damageStats.prise);
  else
    panel->ButtonCanvasGroup(0, false, 0);
}

}  // namespace game
