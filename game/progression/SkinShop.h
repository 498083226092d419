#pragma once
// The skin shop in the upgrade window: skin cards over pages, one shop button
// that buys, selects or shows the state of the card last tapped, and the
// appliers on the vehicle's bodies that put the chosen skin's material on.
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/storage/Record.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"
#include "game/data/SkinSO.h"

namespace game {

class ADManager;
class MoneyWallet;
class SkinItemButton;
class SkinShopButton;
class WindowsManager;

/// The selected skin's id.
struct SkinSave {
  int ID = 0;
  bool operator==(const SkinSave&) const = default;
};
SF_DECLARE_RECORD(SkinSave)

/// The shop's cards, pages, selection and save files.
class SkinPageManager : public Singleton<SkinPageManager> {
 public:
  static constexpr const char* BUTTON_SAVE = "SkinButtonSave";
  static constexpr const char* SKIN_SAVE = "SkinSave";

  // Editor values.
  std::vector<SkinSO> skinSOs;                         // index = id
  std::vector<engine::Ref<SkinItemButton>> skinButtons;  // index = id of its skin
  std::vector<engine::Ref<engine::CanvasGroup>> pages;
  engine::Ref<engine::Button> nextPageButton;
  engine::Ref<engine::Button> prevPageButton;
  engine::Ref<SkinShopButton> shopButton;

  /// A card was tapped: preview.
  engine::Event<const SkinSO&, SkinItemButton&> OnSkinItemClicked;
  /// A skin was selected or is to be shown again.
  engine::Event<const SkinSO&> OnSkinChanged;

  /// The selected skin.
  const SkinSO& SelectedSkin() const;
  SkinItemButton* CurrentSkinButton() const { return currentSkinButton.get(); }
  int CurrentPage() const { return currentPage; }
  /// No card is on sale.
  bool IsAllSkinPurchased() const;
  /// The first card on sale, in list order; null when none is.
  SkinItemButton* SkinButtonToUnlock() const;
  const SkinSO* SkinToUnlock() const;
  SkinShopButton* ShopButton() const { return shopButton.get(); }

  void OnItemClick(const SkinSO& skinSO, SkinItemButton& button);
  void OnSkinChange(const SkinSO& skinSO, SkinItemButton& button);
  /// Shows the selected skin again (the upgrade window closed on a preview).
  void ReturnToSelectedSkin();
  void NextPage();
  void PreviousPage();

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;

 private:
  void Load();
  void Save();
  int CardCount() const;

  engine::Ref<SkinItemButton> currentSkinButton;
  engine::Ref<WindowsManager> windowsManager;
  SkinSave skinSave;
  int currentPage = 0;
};

/// One skin card.
class SkinItemButton : public engine::Component {
 public:
  // Editor values.
  SkinSO skinSO;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Image> lightFrame;
  engine::Ref<engine::GameObject> goldPanel;
  engine::Ref<engine::GameObject> adPanel;
  engine::Color selected{1, 0.85f, 0, 1};
  engine::Color hide = engine::Color::WHITE;
  engine::Ref<engine::Text> priseText;
  engine::Ref<SkinPageManager> buttonManager;

  ShopButtonState ButtonState() const { return buttonState; }
  void SetButtonState(ShopButtonState state) { SetPurchaseState(state); }
  void SetPurchaseState(ShopButtonState state);
  const SkinSO& GetSkinSO() const { return skinSO; }
  /// Unlocks and selects this skin for free (the trophy road's reward).
  void TryPurchaseForce();

  ShopButtonState buttonState = ShopButtonState::OnSale;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void RefreshLook();

  engine::Ref<engine::GameObject> prisePanel;
  engine::Ref<engine::Button> button;
};

/// Buys, selects or shows the state of the card last tapped.
class SkinShopButton : public engine::Component {
 public:
  // Editor values: 0 buy for dollars, 1 buy with a video, 2 select, 3 selected.
  std::vector<engine::Ref<engine::GameObject>> buttonStates;
  engine::Ref<engine::Text> priseText;
  engine::Ref<SkinItemButton> currentItem;

  SkinItemButton* CurrentItem() const { return currentItem.get(); }
  void OnClick();
  /// Free selection of the given card.
  void TryPurchaseForce(SkinItemButton& itemButton);
  void RefreshUI(ShopButtonState state);

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void TryPurchase(SkinItemButton& item);
  void Select(SkinItemButton& item);
  void ShowState(int index);

  engine::Ref<MoneyWallet> moneyWallet;
  engine::Ref<ADManager> adManager;
  engine::Ref<SkinPageManager> skinPageManager;
  engine::Ref<engine::Button> button;
};

/// One renderer slot of a vehicle body that wears the skin.
class SkinBase : public engine::Component {
 public:
  int materialID = 0;
  virtual void SetSkinMaterial(const engine::Material& material) = 0;

 protected:
  /// Puts `material` into slot materialID of a copy of the renderer's list and gives the list back.
  void PutInSlot(engine::Renderer& renderer, const engine::Material& material) const;
};

class SkinMR : public SkinBase {
 public:
  engine::Ref<engine::MeshRenderer> meshRenderer;
  void SetSkinMaterial(const engine::Material& material) override;
};

class SkinSMR : public SkinBase {
 public:
  engine::Ref<engine::SkinnedMeshRenderer> SMRenderer;
  void SetSkinMaterial(const engine::Material& material) override;
};

/// On a vehicle body: applies the selected skin at start and follows the
/// shop's previews and selections.
class SkinManager : public engine::Component {
 public:
  std::vector<engine::Ref<SkinBase>> skins;

  void SetSkin(const SkinSO& skinSO);

  void Inject(engine::Container& c) override;

 protected:
  void Start() override;

 private:
  engine::Ref<SkinPageManager> skinPageManager;
};

}  // namespace game
