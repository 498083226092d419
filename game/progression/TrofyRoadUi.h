#pragma once
// The trophy road's points, their reward icons, the reward cards and the
// button that slides the road on demand.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/GameEnums.h"

namespace game {

class LevelManager;
class SkinPageManager;
class TrofyRoad;

SF_ENUM(TrofyType, Gem = 0, Unit = 1, Skin = 2)

/// One point of the road: a level number and the icon of its reward.
class TrofyPoint : public engine::Component {
 public:
  static constexpr float FRONT_EXIT_X = -100;

  // Editor values.
  float duration = 0.5f;
  int skinRewardIndex = 5;  // a skin is offered on levels divisible by it
  engine::Ref<engine::Image> icon;
  std::string yellowSprite = "trofy_point_reached";
  engine::Ref<engine::RectTransform> spawnTransform;

  TrofyType GetTrofyType() const { return trofyType; }
  engine::RectTransform* GetRectTransform() const { return rectTransform.get(); }
  engine::GameObject* RewardIcon() const { return rewardTransform ? &rewardTransform->gameObject() : nullptr; }
  bool IsKaijuLevelPoint() const { return isKaijuLevelPoint; }
  int ShownLevel() const { return shownLevel; }

  /// Chooses and shows this point's reward for level `level`.
  void SetRewardUI(int level, const std::string& unitPanel, const std::string& gemPanel, const std::string& skinPanel,
                   bool isMaxUnitOpened);
  void ChangeIcon();
  /// Slides to the world x that `previous` has now.
  void StartMove(const engine::RectTransform& previous);
  /// Slides off the front, to world x = -100.
  void StartMove();
  /// Slides to world x `x`.
  void MoveTo(float x);

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;

 private:
  void PlaceIcon(const std::string& templateName);

  TrofyType trofyType = TrofyType::Gem;
  engine::Ref<LevelManager> levelManager;
  engine::Ref<SkinPageManager> skinPageManager;
  engine::Ref<engine::Text> levelText;
  engine::Ref<TrofyRoad> trofyRoad;
  engine::Ref<engine::RectTransform> rewardTransform;
  engine::Ref<engine::RectTransform> rectTransform;
  bool isKaijuLevelPoint = false;
  int shownLevel = 0;
};

/// A reward card: fades in with what was granted; its button takes it away.
class TrofyCard : public engine::Component {
 public:
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Button> button;
  float duration = 0.25f;

  bool IsShown() const { return shown; }
  virtual void ShowCard(const std::string& unitSprite, UnitType unitType);
  virtual void ShowCard(int rewardAmount);
  virtual void GetReward();

 protected:
  void Awake() override;
  /// Fades the card in (shown, taking taps) or out.
  void Fade(bool in);

  engine::Ref<engine::CanvasGroup> canvasGroup;
  bool shown = false;
};

class GemTrofyCard : public TrofyCard {
 public:
  using TrofyCard::ShowCard;
  void ShowCard(int rewardAmount) override;
};

class UnitTrofyCard : public TrofyCard {
 public:
  engine::Ref<engine::Image> unitIcon;
  using TrofyCard::ShowCard;
  void ShowCard(const std::string& unitSprite, UnitType unitType) override;
};

/// The skin card: shows the skin the road has just given; its button only hides it.
class SkinTrofyCard : public TrofyCard {
 public:
  engine::Ref<engine::Image> skinImage;
  using TrofyCard::ShowCard;
  void ShowCard();

  void Inject(engine::Container& c) override;

 private:
  engine::Ref<SkinPageManager> skinPageManager;
};

/// The small reward icons on the points.
class TrofyPanel : public engine::Component {};

class GemTrofyPanel : public TrofyPanel {
 public:
  engine::Ref<engine::Text> text;
  void SetText(int value);
};

class UnitTrofyPanel : public TrofyPanel {};

/// Shows the sprite of the next skin on sale, a second after its start.
class SkinTrofyPanel : public TrofyPanel {
 public:
  static constexpr double SHOW_DELAY_MS = 1000;
  engine::Ref<engine::Image> skinIcon;

  void Inject(engine::Container& c) override;

 protected:
  void Start() override;

 private:
  engine::Ref<SkinPageManager> skinPageManager;
};

/// Slides the road one point further on demand, granting the front reward
/// again for nothing: the scene places it only for developers.
class OpenTrofyRoadButton : public engine::Component {
 public:
  engine::Ref<TrofyRoad> trofyRoad;  // the scene's road when not set

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
};

}  // namespace game
