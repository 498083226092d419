#pragma once
#include "engine/event/Event.h"
#include "game/core/Singleton.h"
#include "game/data/GameEnums.h"
#include "game/progression/TutorialSave.h"

namespace game {

class LevelManager;
class Slot;
class TutorialUI;
class UISpawner;

/// The first-run tutorial: one purchase, one merge, one health upgrade and the
/// first attack, each step waiting on its button with the others locked.  Its
/// progress is one integer under "TUTORIAL_END" that only rises, so an
/// interrupted tutorial resumes at the next start.  At creation it also picks
/// the scene's UI layout.
class TutorialManager : public Singleton<TutorialManager> {
 public:
  static constexpr const char* SAVE_KEY = "TUTORIAL_END";

  // Editor values.
  engine::Ref<UISpawner> uiSpawner;
  TutorialSave tutorialSave;  // currentStep: the first step of a first run
  bool isTest = false;        // counts as finished and stores nothing

  /// Every merge hand shows itself a second later.
  engine::Event<> ShowMergeHand;

  TutorialStep Step() const { return tutorialStep; }
  /// True in test mode or once the step is End.
  bool IsTutorEnd() const;
  /// A cell's merge: ends the merge step (the first merge only).
  void MergeStep(Slot& slot);

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Load();
  void ChangeStep(TutorialStep step);
  void SubsribeButtons();
  void Save();
  // The step handlers, each added to its action button in turn and removed as it runs.
  void BuyUnit();
  void OpenUpMenu();
  void ShowUpgradeButton();
  void CloseUpMenu();
  void ShowAttackButton();

  TutorialStep tutorialStep = TutorialStep::BuyUnit;
  engine::Ref<LevelManager> levelManager;
  engine::Ref<TutorialUI> tutorialUI;
};

}  // namespace game
