#include "game/progression/TutorialManager.h"

#include <algorithm>

#include "engine/di/Container.h"
#include "engine/log/Debug.h"
#include "engine/storage/KeyValueStore.h"
#include "game/board/Slot.h"
#include "game/core/LevelManager.h"
#include "game/progression/TutorialUI.h"
#include "game/progression/UISpawner.h"

namespace game {

namespace {
// Load clamps to this pair, which relies on BuyUnit being the lowest enumerator and End the
// highest.
constexpr int FIRST = static_cast<int>(TutorialStep::BuyUnit);
constexpr int LAST = static_cast<int>(TutorialStep::End);
}  // namespace

void TutorialManager::Inject(engine::Container& c) { levelManager = c.Resolve<LevelManager>(); }

bool TutorialManager::IsTutorEnd() const { return isTest || tutorialStep == TutorialStep::End; }

void TutorialManager::Awake() {
  Singleton<TutorialManager>::Awake();
  Load();
  engine::GameObject* layout = uiSpawner ? uiSpawner->SpawnUI(IsTutorEnd()) : nullptr;
  // The tutorial's hints and locks live in the layout it has just made.
  if (!IsTutorEnd() && layout) tutorialUI = layout->GetComponentInChildren<TutorialUI>();
}

void TutorialManager::Load() {
  // Without a stored key the run begins at the editor's step.
  int step = engine::Prefs::HasKey(SAVE_KEY) ? engine::Prefs::GetInt(SAVE_KEY, tutorialSave.currentStep)
                                              : tutorialSave.currentStep;
  // A stored value outside the steps would leave every button locked with no
  // step waiting: past the end counts as finished, below the start as a first run.
  if (step < FIRST || step > LAST) {
    engine::Debug::LogWarning(engine::Format("Stored tutorial step {0} is not a step; using {1}", step,
                                             std::clamp(step, FIRST, LAST)));
    step = std::clamp(step, FIRST, LAST);
  }
  tutorialStep = static_cast<TutorialStep>(step);
}

void TutorialManager::Start() {
  if (IsTutorEnd()) return;
  if (!tutorialUI) {
    engine::Debug::LogError("The tutorial layout holds no TutorialUI");
    return;
  }
  ChangeStep(tutorialStep);
  SubsribeButtons();
}

// Merge and End bring up no panel, and the previous one stays visible until the caller runs
// CloseUI.
void TutorialManager::ChangeStep(TutorialStep step) {
  tutorialStep = step;
  if (step != TutorialStep::Merge && step != TutorialStep::End && tutorialUI) tutorialUI->ChangeUI(step);
}

// Locks the lockable buttons first, then frees and hooks what the current step needs. It
// dereferences tutorialUI unchecked, so Start calls it after its null check.
void TutorialManager::SubsribeButtons() {
  engine::Debug::Log(engine::Format("Current Tutorial Step = {0}", tutorialStep));
  TutorialUI& ui = *tutorialUI;
  ui.SetAllButtons(false);
  switch (tutorialStep) {
    case TutorialStep::BuyUnit:
      if (auto* b = ui.ActionButton(0)) b->onClick.AddListener(*this, &TutorialManager::BuyUnit);
      break;
    case TutorialStep::Merge:
      ui.CloseUI();
      ShowMergeHand();
      break;
    case TutorialStep::OpenUpMenu:
      ui.EnableUpMenuButton();
      if (auto* b = ui.ActionButton(1)) b->onClick.AddListener(*this, &TutorialManager::OpenUpMenu);
      break;
    case TutorialStep::ShowUpgradeButton:
    case TutorialStep::CloseUpMenu:
    case TutorialStep::ShowAttackButton:
      // Whatever happened in the upgrade window, the run goes on at the attack.
      ChangeStep(TutorialStep::ShowAttackButton);
      // Undoes the lock set at the top of this method.
      ui.SetAllButtons(true);
      if (auto* b = ui.ActionButton(4)) b->onClick.AddListener(*this, &TutorialManager::ShowAttackButton);
      break;
    case TutorialStep::End:
      break;
  }
}

// tutorialSave.currentStep doubles as the high-water mark: a step below it is skipped, an equal
// one is written again.
void TutorialManager::Save() {
  if (isTest) return;
  const int step = static_cast<int>(tutorialStep);
  if (step < tutorialSave.currentStep) return;
  tutorialSave.currentStep = step;
  engine::Prefs::SetInt(SAVE_KEY, step);
  engine::Debug::Log(engine::Format("Saving {0}", tutorialStep));
}

void TutorialManager::BuyUnit() {
  if (auto* b = tutorialUI ? tutorialUI->ActionButton(0) : nullptr)
    b->onClick.RemoveListener(*this, &TutorialManager::BuyUnit);
  engine::Debug::Log("Buy Unit!");
  // MergeStep ignores merges in other steps, so the step changes before the hands are called up.
  ChangeStep(TutorialStep::Merge);
  ShowMergeHand();
  if (tutorialUI) tutorialUI->CloseUI();
  Save();
}

void TutorialManager::MergeStep(Slot& slot) {
  if (tutorialStep != TutorialStep::Merge) return;
  // Just the merging slot is unsubscribed; a later merge on another one stops at the step check
  // above.
  slot.MergeEvent.Unsubscribe(*this, &TutorialManager::MergeStep);
  if (!tutorialUI) return;
  tutorialUI->EnableUpMenuButton();
  ChangeStep(TutorialStep::OpenUpMenu);
  if (auto* b = tutorialUI->ActionButton(1)) b->onClick.AddListener(*this, &TutorialManager::OpenUpMenu);
  Save();
}

void TutorialManager::OpenUpMenu() {
  if (!tutorialUI) return;
  if (auto* b = tutorialUI->ActionButton(1)) b->onClick.RemoveListener(*this, &TutorialManager::OpenUpMenu);
  ChangeStep(TutorialStep::ShowUpgradeButton);
  Save();
  if (auto* b = tutorialUI->ActionButton(2)) {
    b->onClick.AddListener(*this, &TutorialManager::ShowUpgradeButton);
  } else {
    // A scene without the health button could never leave this step.
    engine::Debug::LogError("Tutorial: the scene has no health upgrade button; that step is passed");
    // Calling the handler directly moves on to CloseUpMenu within the same click.
    ShowUpgradeButton();
  }
}

void TutorialManager::ShowUpgradeButton() {
  if (!tutorialUI) return;
  if (auto* b = tutorialUI->ActionButton(2)) b->onClick.RemoveListener(*this, &TutorialManager::ShowUpgradeButton);
  ChangeStep(TutorialStep::CloseUpMenu);
  if (auto* b = tutorialUI->ActionButton(3)) b->onClick.AddListener(*this, &TutorialManager::CloseUpMenu);
  // The window can now be closed and opened again; the other locks are left alone until
  // CloseUpMenu lifts all five.
  tutorialUI->EnableUpMenuButton();
  tutorialUI->EnableCloseButton();
  Save();
}

void TutorialManager::CloseUpMenu() {
  if (!tutorialUI) return;
  if (auto* b = tutorialUI->ActionButton(3)) b->onClick.RemoveListener(*this, &TutorialManager::CloseUpMenu);
  ChangeStep(TutorialStep::ShowAttackButton);
  if (auto* b = tutorialUI->ActionButton(4)) b->onClick.AddListener(*this, &TutorialManager::ShowAttackButton);
  tutorialUI->SetAllButtons(true);
  Save();
}

void TutorialManager::ShowAttackButton() {
  if (!tutorialUI) return;
  if (auto* b = tutorialUI->ActionButton(4)) b->onClick.RemoveListener(*this, &TutorialManager::ShowAttackButton);
  ChangeStep(TutorialStep::End);
  tutorialUI->CloseUI();
  tutorialUI->SetAllButtons(true);
  // With End stored, the next Awake spawns a regular layout and Start returns at once.
  Save();
}

}  // namespace game
