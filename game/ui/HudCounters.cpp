#include "game/ui/HudCounters.h"

#include <algorithm>

#include "engine/di/Container.h"
#include "engine/log/Format.h"
#include "game/core/GameLoading.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyWallet.h"
#include "game/ui/UnitSelector.h"

namespace game {

namespace {
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->text = text;
}
}  // namespace

// ------------------------------------------------------------ dollars

void MoneyDisplay::Inject(engine::Container& c) {
  moneyWallet = c.Resolve<MoneyWallet>();
  gameLoader = c.Resolve<GameLoading>();
}

void MoneyDisplay::Start() {
  // The wallet comes from Inject, which therefore has to run before Start; without it the counter
  // stays unsubscribed.
  if (!moneyWallet) return;
  if (moneyPerLevel) {
    moneyWallet->DollarPerLevelChanged.Subscribe(*this, [this](int n) { ShowPerLevel(n); });
  } else {
    moneyWallet->DollarCountChanged.Subscribe(*this, [this](int n) { Show(n); });
    // The wallet may have announced its loaded counts before this start.
    Show(moneyWallet->DollarCount());
  }
}

void MoneyDisplay::Show(int count) { SetText(moneyText, engine::Format("{0}", count)); }

void MoneyDisplay::ShowPerLevel(int count) { SetText(moneyText, engine::Format("+{0}", count)); }

void MoneyDisplay::OnEnable() {
  // Connected on enable and dropped in OnDisable, so a counter that is switched off and on again
  // still handles a click once.
  if (button) click = button->onClick.Subscribe(*this, [this] { OnClick(); });
}

void MoneyDisplay::OnDisable() { click.Disconnect(); }

void MoneyDisplay::SetUnitSelector(UnitSelector& selector) { unitSelector = &selector; }

void MoneyDisplay::OnClick() {
  if (!DeveloperAidsOn(gameLoader.get())) return;
  if (UnitSelector* selector = unitSelector.get()) selector->Show();
}

// --------------------------------------------------------------- gems

void GemDisplay::Inject(engine::Container& c) {
  moneyWallet = c.Resolve<MoneyWallet>();
  gameLoader = c.Resolve<GameLoading>();
}

void GemDisplay::Awake() {
  MoneyWallet* wallet = moneyWallet.get();
  if (!wallet) return;
  if (gemPerLevel) {
    wallet->GemPerLevelChanged.Subscribe(*this, [this](int n) { SetText(gemText, engine::Format("+{0}", n)); });
  } else {
    wallet->GemCountChanged.Subscribe(*this, [this](int n) { SetText(gemText, engine::Format("{0}", n)); });
  }
}

void GemDisplay::OnEnable() {
  if (button) click = button->onClick.Subscribe(*this, [this] { OnClick(); });
}

void GemDisplay::OnDisable() { click.Disconnect(); }

void GemDisplay::OnClick() {
  if (!DeveloperAidsOn(gameLoader.get())) return;
  if (moneyWallet) moneyWallet->Add(DEVELOPER_GEMS, MoneyType::Gem);
}

// -------------------------------------------------------- level strip

void LevelBar::Inject(engine::Container& c) { levelManager = c.Resolve<LevelManager>(); }

void LevelBar::Start() { Draw(levelManager ? levelManager->GetLevel() : 1); }

void LevelBar::Draw(int L) {
  // At least 1, since the division below would fail on a zero count.
  const int N = std::max(levelCount, 1);
  level = L;
  const int q = L / N;
  remainder = L - q * N;
  loopCount = static_cast<float>(q);
  // First level of the block that holds L. With N = 5, level 7 gives q = 1, remainder 2 and start
  // 6. Level 10 divides evenly (q = 2, remainder 0), so it steps back to 10 - 4 = 6 and stays the
  // last cell of its block instead of opening the next.
  startIndex = static_cast<float>(remainder != 0 ? q * N + 1 : q * N - (N - 1));
  // Only cells that have both their image and their number are drawn.
  const std::size_t cells = std::min(barImages.size(), texts.size());
  for (std::size_t i = 0; i < cells; ++i) {
    if (!barImages[i] || !texts[i]) continue;
    const int shown = static_cast<int>(startIndex) + static_cast<int>(i);
    texts[i]->text = engine::Format("{0}", shown);
    barImages[i]->color = shown < L ? PASSED : AHEAD;
    // Overrides the grey just set for the current level: at level 7 cell 6 is green, 7 red and 8
    // to 10 grey.
    if (shown == L) barImages[i]->color = CURRENT;
  }
}

// -------------------------------------------------------------- stars

void StarDisplay::Inject(engine::Container& c) { stateManager = c.Resolve<GameStateManager>(); }

void StarDisplay::Start() {
  GameStateManager* state = stateManager.get();
  if (!state) return;
  state->HideUnits.Subscribe(*this, [this](bool hide) { ShowFirst(currentLevel, !hide); });
  state->AttackStarted.Subscribe(*this, [this] { ShowFirst(static_cast<int>(stars.size()), false); });
}

void StarDisplay::ShowFirst(int count, bool on) {
  // Capped at the images present; a count of zero or less changes nothing.
  const int n = std::min(count, static_cast<int>(stars.size()));
  for (int i = 0; i < n; ++i)
    if (stars[i]) stars[i]->gameObject().SetActive(on);
}

void StarDisplay::SetStars(int level, bool isGoldRank) {
  currentLevel = level;
  // Clears the stars of the previous level first, as the new level may need fewer.
  ShowFirst(static_cast<int>(stars.size()), false);
  // Levels 4 to 6 start again at one star, so level 5 shows two. The sprite follows `isGoldRank`,
  // not the level.
  if (currentLevel > 3) currentLevel -= 3;
  if (currentLevel < 1) return;
  const int n = std::min(currentLevel, static_cast<int>(stars.size()));
  for (int i = 0; i < n; ++i) {
    if (!stars[i]) continue;
    stars[i]->gameObject().SetActive(true);
    stars[i]->sprite = isGoldRank ? goldStar : standardStar;
  }
}

void PlayerStarDisplay::Inject(engine::Container& c) { stateManager = c.Resolve<GameStateManager>(); }

void PlayerStarDisplay::Start() {
  GameStateManager* state = stateManager.get();
  if (!state) return;
  state->HideUnits.Subscribe(*this, [this](bool hide) {
    if (crown) crown->gameObject().SetActive(!hide);
  });
  state->AttackStarted.Subscribe(*this, [this] {
    if (crown) crown->gameObject().SetActive(false);
  });
}

}  // namespace game
