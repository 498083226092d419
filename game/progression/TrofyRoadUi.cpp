#include "game/progression/TrofyRoadUi.h"

#include "engine/core/Engine.h"
#include "engine/di/Container.h"
#include "engine/log/Format.h"
#include "engine/tween/Tweens.h"
#include "game/core/LevelManager.h"
#include "game/progression/SkinShop.h"
#include "game/progression/TrofyRoad.h"

namespace game {

// ---------------------------------------------------------------- point

void TrofyPoint::Inject(engine::Container& c) {
  levelManager = c.Resolve<LevelManager>();
  skinPageManager = c.Resolve<SkinPageManager>();
}

// The road is looked up among the parents, so a point has to sit below it in the hierarchy;
// without it a gem icon keeps its template text.
void TrofyPoint::Awake() {
  levelText = GetComponentInChildren<engine::Text>(true);
  trofyRoad = GetComponentInParent<TrofyRoad>();
  rectTransform = GetComponent<engine::RectTransform>();
}

void TrofyPoint::SetRewardUI(int level, const std::string& unitPanel, const std::string& gemPanel,
                             const std::string& skinPanel, bool isMaxUnitOpened) {
  shownLevel = level;
  if (levelText) levelText->text = engine::Format("{0}", level);
  if (levelManager && levelManager->IsKaijuLevel(level)) isKaijuLevelPoint = true;
  SkinPageManager* shop = skinPageManager.get();
  if (isKaijuLevelPoint && !isMaxUnitOpened) {
    PlaceIcon(unitPanel);
    trofyType = TrofyType::Unit;
  } else if (level >= 2 && skinRewardIndex > 0 && level % skinRewardIndex == 0 && shop && !shop->IsAllSkinPurchased()) {
    PlaceIcon(skinPanel);
    trofyType = TrofyType::Skin;
  } else {
    PlaceIcon(gemPanel);
    if (rewardTransform && trofyRoad)
      if (auto* gems = rewardTransform->GetComponent<GemTrofyPanel>()) gems->SetText(trofyRoad->GemReward(level));
    trofyType = TrofyType::Gem;
  }
  if (level < 2 && rewardTransform) rewardTransform->gameObject().SetActive(false);
}

void TrofyPoint::PlaceIcon(const std::string& templateName) {
  const engine::Vector3 at = spawnTransform ? spawnTransform->transform().position() : transform().position();
  // Through the scene's container: the skin icon needs the shop.
  engine::GameObject* made = gameObject().scene()->container().InstantiateTemplate(templateName, &transform(), at);
  rewardTransform = made ? made->GetComponent<engine::RectTransform>() : nullptr;
}

void TrofyPoint::ChangeIcon() {
  if (icon) icon->sprite = yellowSprite;
}

void TrofyPoint::StartMove(const engine::RectTransform& previous) { MoveTo(previous.transform().position().x); }

void TrofyPoint::StartMove() { MoveTo(FRONT_EXIT_X); }

// Only x changes; y and z stay as they are at the call.
void TrofyPoint::MoveTo(float x) {
  engine::Vector3 target = transform().position();
  target.x = x;
  engine::Tweens::Move(transform(), target, duration);
}

// ---------------------------------------------------------------- cards

void TrofyCard::Awake() {
  canvasGroup = GetComponent<engine::CanvasGroup>();
  if (button) button->onClick.Subscribe(*this, [this] { GetReward(); });
}

void TrofyCard::Fade(bool in) {
  shown = in;
  if (!canvasGroup) return;
  // A fade still running would pull the alpha against the new one.
  engine::Tweens::KillTweensOf(*canvasGroup);
  engine::Tweens::Fade(*canvasGroup, in ? 1.0f : 0.0f, duration);
  // Input switches at once, not when the fade ends, so a card fading out takes no further taps.
  canvasGroup->interactable = in;
  canvasGroup->blocksRaycasts = in;
}

void TrofyCard::ShowCard(const std::string&, UnitType) { Fade(true); }

void TrofyCard::ShowCard(int) { Fade(true); }

void TrofyCard::GetReward() { Fade(false); }

void GemTrofyCard::ShowCard(int rewardAmount) {
  TrofyCard::ShowCard(rewardAmount);
  if (text) text->text = engine::Format("{0}", rewardAmount);
}

void UnitTrofyCard::ShowCard(const std::string& unitSprite, UnitType unitType) {
  TrofyCard::ShowCard(unitSprite, unitType);
  if (unitIcon) unitIcon->sprite = unitSprite;
  if (text) text->text = std::string(engine::EnumName(unitType));
}

void SkinTrofyCard::Inject(engine::Container& c) { skinPageManager = c.Resolve<SkinPageManager>(); }

void SkinTrofyCard::ShowCard() {
  Fade(true);
  const SkinSO* skin = skinPageManager ? skinPageManager->SkinToUnlock() : nullptr;
  if (skinImage && skin) skinImage->sprite = skin->skinSprite;
}

// ---------------------------------------------------------------- icons

void GemTrofyPanel::SetText(int value) {
  if (text) text->text = engine::Format("{0}", value);
}

void SkinTrofyPanel::Inject(engine::Container& c) { skinPageManager = c.Resolve<SkinPageManager>(); }

void SkinTrofyPanel::Start() {
  DelayCall(SHOW_DELAY_MS, [this] {
    const SkinSO* skin = skinPageManager ? skinPageManager->SkinToUnlock() : nullptr;
    if (skinIcon && skin) skinIcon->sprite = skin->skinSprite;
  });
}

void OpenTrofyRoadButton::Inject(engine::Container& c) {
  if (!trofyRoad) trofyRoad = c.Resolve<TrofyRoad>();
}

void OpenTrofyRoadButton::Awake() {
  if (auto* button = GetComponent<engine::Button>())
    button->onClick.Subscribe(*this, [this] {
      if (trofyRoad) trofyRoad->StartSlide();
    });
}

}  // namespace game
