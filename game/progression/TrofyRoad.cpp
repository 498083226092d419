#include "game/progression/TrofyRoad.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/di/Container.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Extensions.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyWallet.h"
#include "game/core/Saver.h"
#include "game/core/WindowsManager.h"
#include "game/data/Content.h"
#include "game/data/UnitTypes.h"
#include "game/progression/SkinShop.h"

namespace game {

void TrofyRoad::Inject(engine::Container& c) {
  levelManager = c.Resolve<LevelManager>();
  windowsManager = c.Resolve<WindowsManager>();
  skinPageManager = c.Resolve<SkinPageManager>();
  moneyWallet = c.Resolve<MoneyWallet>();
}

void TrofyRoad::Awake() {
  Singleton<TrofyRoad, UnitUnlocks>::Awake();
  LoadPurchaisedUnits();
  Load();
  if (getGemButton) getGemButton->onClick.Subscribe(*this, [this] { BackToPreparation(); });
  if (unitGemButton) unitGemButton->onClick.Subscribe(*this, [this] { BackToPreparation(); });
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

std::optional<UnitType> TrofyRoad::UnitWaitingForPurchase() const {
  if (!trofySave.NewUnitIsReadyToBuy) return std::nullopt;
  return trofySave.unitForBuy;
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
  WindowsManager* windows = windowsManager.get();
  const auto& support = Content::Get().units.support;
  const auto index = unit_types::IndexOf(type);
  if (windows && index && *index < support.size())
    windows->SwapWindowToCardFirstSpawn(WindowType::UnitCard, type, support[*index].data);
}

int TrofyRoad::RoadLevel() const {
  if (isTest) return testLevel;
  return levelManager ? levelManager->GetLevel() : 1;
}

void TrofyRoad::StartRoad() {
  const int L = RoadLevel();
  startLevel = L;
  if (L == 1)
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->SetAlpha(0);
  // A level not granted yet stands on the second point until the slide.
  const int base = trofySave.trofyGettedOnLevel >= L || L == 1 ? L : L - 1;
  for (std::size_t i = 0; i < trofyPoints.size(); ++i)
    if (trofyPoints[i])
      trofyPoints[i]->SetRewardUI(base + static_cast<int>(i), unitRewardPanel, gemsRewardPanel, skinRewardPanel,
                                  IsMaxUnitOpened());
  TrofyRoadEnded(true);
  if (L > 1 && trofySave.trofyGettedOnLevel < L) StartSlide();
}

int TrofyRoad::GemRewardUncapped(int level) {
  // 16 L^2 in single precision, L^2 taken in double first; the sum truncated.
  const double L = level;
  const float square = static_cast<float>(L * L);
  const double x = 1.8 * L + static_cast<double>(16.0f * square);
  return Extensions::RoundTo(Extensions::ToIntClamped(x), 10);
}

int TrofyRoad::GemReward(int level) const { return std::min(GemRewardUncapped(level), economicSO.MaxGemReward()); }

void TrofyRoad::StartSlide() {
  // A slide asked for while one runs would grant the same point twice.
  if (sliding) return;
  if (trofyPoints.size() < 2) {
    engine::Debug::LogError("TrofyRoad: the road needs at least two points to slide");
    return;
  }
  StartRoutine(MovingCooldown());
}

engine::Routine TrofyRoad::MovingCooldown() {
  sliding = true;
  if (rewardPlace) engine::Tweens::Fade(*rewardPlace, 0, FADE_SECONDS);
  if (bgImage) engine::Tweens::Fade(*bgImage, DARK_BACKGROUND, FADE_SECONDS);
  co_await engine::WaitForSeconds{0.15f};

  SetMainButtons(false);
  TrofyRoadEnded(false);
  co_await engine::WaitForSecondsRealtime{1};

  // Every point moves to where the one before it stands now, before any has moved.
  std::vector<float> xs;
  for (auto& point : trofyPoints) xs.push_back(point ? point->transform().position().x : 0.0f);
  if (trofyPoints[0]) trofyPoints[0]->StartMove();
  for (std::size_t i = 1; i < trofyPoints.size(); ++i)
    if (trofyPoints[i]) trofyPoints[i]->MoveTo(xs[i - 1]);
  co_await engine::WaitForSecondsRealtime{1};

  TrofyPoint* reached = trofyPoints[1].get();
  if (reached) reached->ChangeIcon();
  TrofyRoadEnded(true);
  // The level is marked as granted in the same write that records the reward
  // (or before it is paid), so a run killed here can lose it but a restart
  // never grants it again.
  trofySave.trofyGettedOnLevel = levelManager ? levelManager->GetLevel() : startLevel;
  ShowRewardCard(reached ? reached->GetTrofyType() : TrofyType::Gem);
  SetMainButtons(true);
  if (bgImage) engine::Tweens::Fade(*bgImage, 0, FADE_SECONDS);
  if (rewardPlace) engine::Tweens::Fade(*rewardPlace, 1, FADE_SECONDS);
  sliding = false;
}

void TrofyRoad::ShowRewardCard(TrofyType type) {
  engine::Debug::Log(std::string(engine::EnumName(type)));
  SkinPageManager* shop = skinPageManager.get();
  // What the point promised may be gone: no skin left on sale, or no unit type past the last.
  if (type == TrofyType::Skin && (!shop || shop->IsAllSkinPurchased() || !skinRewardCard)) type = TrofyType::Gem;
  const int current = static_cast<int>(trofySave.currentUnit);
  if (type == TrofyType::Unit && (current >= BUYABLE_UNIT_COUNT || current < 1 || !unitRewardCard))
    type = TrofyType::Gem;
  // The record is written before anything is paid: a kill in between loses the
  // reward rather than paying it twice.
  switch (type) {
    case TrofyType::Skin: {
      // The skin is the player's as soon as the road grants it; the card only
      // shows it, so leaving with the card up loses nothing.
      SkinItemButton* skin = shop->SkinButtonToUnlock();
      skinRewardCard->ShowCard();
      Save();
      if (skin) skin->TryPurchaseForce();
      break;
    }
    case TrofyType::Unit: {
      const auto next = static_cast<UnitType>(current + 1);
      trofySave.currentUnit = next;
      const auto index = static_cast<std::size_t>(current);
      unitRewardCard->ShowCard(index < unitSprites.size() ? unitSprites[index] : std::string(), next);
      trofySave.unitForBuy = next;
      trofySave.NewUnitIsReadyToBuy = true;
      Save();
      break;
    }
    case TrofyType::Gem: {
      const int amount = GemReward(startLevel);
      if (gemRewardCard) gemRewardCard->ShowCard(amount);
      Save();
      if (moneyWallet) moneyWallet->Add(amount, MoneyType::Gem);
      break;
    }
  }
}

void TrofyRoad::SetMainButtons(bool on) {
  for (auto& button : mainButtons)
    if (button) button->interactable = on;
}

void TrofyRoad::BackToPreparation() {
  if (windowsManager) windowsManager->SwapWindow(WindowType::PrepareToBattle);
}

}  // namespace game
