#pragma once
// Plays the game the way a person would: it looks at what is on screen and
// presses there, through the pointer input only.  It never calls game code.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/SceneSearch.h"
#include "app/TutorialFollower.h"
#include "engine/core/Component.h"
#include "engine/core/HierarchyStamp.h"
#include "engine/core/Ref.h"
#include "engine/core/TreeParts.h"
#include "engine/math/Math.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace game {
class CameraHandler;
class GameStateManager;
class LevelManager;
class PlayerController;
class UnitManager;
}  // namespace game

namespace app {

struct PlayerOptions {
  bool acceptTerms = true;  // press the terms screen's accept button
  bool play = false;        // play levels: buy, merge, attack, move on
};

/// What the player saw happen to one level.
struct LevelOutcome {
  bool won = false;
  int tier = 0;    // the vehicle's tier at the end
  int health = 0;  // the vehicle's health at the end
  std::string road;  // the trophy road's card answered: "gems", "unit" or "skin"; empty for none
  std::string gold;  // the gold vehicle that fought: "Helicopter" or "Mecha"; empty for none
};

class HeadlessPlayer {
 public:
  explicit HeadlessPlayer(PlayerOptions options) : options_(options) {}

  /// Looks at the screen and queues this frame's pointer input.
  void BeforeFrame();
  /// The result window the player is looking at, once per finished level.
  std::optional<LevelOutcome> TakeOutcome();
  /// What the player did to follow the first-run tutorial, a line per step.
  std::vector<std::string> TakeTutorialLines() { return tutorial_.TakeLines(); }

 private:
  struct Search;
  struct Look;
  /// The screen centre of a visible, pressable button of that name, if any.
  bool FindButton(std::string_view name, engine::Vector2& at);
  bool FindButton(Look& look, engine::Vector2& at);
  bool FindButton(Search& seen, engine::Vector2& at);
  bool LookShown(std::string_view buttonName, const std::string& look);
  /// Every object of that name in the scenes, active or not, from the handles
  /// kept in handles_.
  Search& Named(std::string_view name);
  Search& Named(Look& look);
  /// Forgets the handles of a scene no longer shown.
  void NoteScene();
  /// The search made again where it is new in this scene or may have gone stale.
  Search& Refresh(Search& seen, std::string_view name);
  /// The first object of that name that is active in the hierarchy.
  engine::GameObject* FindActive(std::string_view name);
  /// FindButton for a name only one object of the game scene carries: found once per scene.
  bool FindUniqueButton(const std::string& name, engine::Vector2& at);
  engine::GameObject* FindUnique(const std::string& name);
  /// FindUnique with the handle kept in `slot`.
  engine::GameObject* FindUnique(engine::Ref<engine::GameObject>& slot, std::string_view name);
  /// Screen points of two cells whose equal squads make a stronger one merged.
  static bool FindMerge(engine::Vector2& from, engine::Vector2& to);
  /// Screen points of a squad worth replacing and of the delete cell.
  bool FindDeletion(engine::Vector2& from, engine::Vector2& to);
  static bool BoardHasEmptyCell();
  static bool BoardHasLockedCell();
  void Tap(engine::Vector2 at);
  void Drag(engine::Vector2 from, engine::Vector2 to);
  void Play();
  /// Answers the offers and cards on screen: the trophy road's card, the
  /// bonus level, a gold vehicle, the reward multiplier.
  bool AnswerOffers();
  /// In the upgrade window: buys one skin, a video skin when a video can
  /// play, else a dollar skin the spare dollars allow (half of what the
  /// counter shows), and leaves the skin page.
  bool ShopSkins();
  /// The buy button shows its dollar look and a price the dollar counter covers.
  bool Affordable(const std::string& buyButton);
  /// The number a counter shows, or -1.
  int ShownNumber(const std::string& counter);
  bool PageShown(const std::string& name);
  /// In the upgrade window: one purchase the gems allow, else one step by a
  /// video per level when a video can play, else close it.
  bool Upgrade();
  /// In battle: holds the vehicle at the edge of its reach from the nearest
  /// living enemy, driving in when farther and backing away when closer.
  bool Steer();
  /// In the bonus battle: drags until the shells' landing point covers the
  /// monster on screen, and releases to fire.
  bool Aim();
  void ReleaseStick();
  /// Plays what the tutorial asks for; false once no tutorial runs.
  bool FollowTutorial();

  PlayerOptions options_;
  std::vector<std::pair<int, engine::Vector2>> script_;  // 0 press, 1 move, 2 release
  int wait_ = 0;
  bool sawResult_ = false;
  bool skinsDone_ = false;     // this level's look at the skin shop is over
  int skinPicked_ = -1;        // the card tapped, waiting for the shop button
  int skinPagesSeen_ = 0;
  bool offerAnswered_ = false;  // this level's multiplier was answered
  std::string roadCard_;        // the road's card answered in this level
  std::string goldAsked_;       // the gold vehicle whose video was asked for in this level
  bool visitedUpgrade_ = false;
  bool videoUpgraded_ = false;  // this level's video step on an upgrade bar was taken
  bool steering_ = false;
  engine::Vector2 stickAt_{0, 0};
  int aimWait_ = 0;
  int aimFrames_ = 0;
  bool aiming_ = false;
  engine::Vector2 aimAt_{0, 0};
  std::map<std::string, engine::Ref<engine::GameObject>> unique_;
  engine::Ref<engine::GameObject> joystick_;  // FindUnique's handle of the stick, asked every frame
  // The managers Steer and Aim ask for every frame.
  KeptService<game::PlayerController> car_;
  KeptService<game::UnitManager> units_;
  KeptService<game::LevelManager> levels_;
  KeptService<game::GameStateManager> state_;
  KeptService<game::CameraHandler> cameras_;
  /// Squads given to the delete cell in this preparation; one at most, so an
  /// unlucky shop cannot keep the player deleting.
  static constexpr int MAX_DELETIONS = 1;
  int deletions_ = 0;
  std::optional<LevelOutcome> outcome_;
  struct Search {
    std::vector<engine::Ref<engine::GameObject>> found;  // the trees' finds, in order
    std::uint64_t scene = 0;  // scene_ when it was made
    engine::TreeParts<std::vector<engine::Ref<engine::GameObject>>> trees;  // what each tree gave
    // The found objects' buttons and rects, null where there is none, as the
    // hierarchy stood at partsAt (a component added or removed changes it).
    engine::HierarchyStamp partsAt;
    std::vector<engine::Ref<engine::Button>> buttons;
    std::vector<engine::Ref<engine::RectTransform>> rects;
  };
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, Search, NameHash, std::equal_to<>> handles_;
  engine::Ref<engine::GameObject> sceneMark_;
  std::uint64_t scene_ = 1;  // counts the scenes seen; a search of another one is made again
  /// A name looked for every frame, with its search kept here rather than found by name.
  struct Look {
    std::string_view name;
    Search search{};
  };
  Look termsAccept_{"TermsAcceptButton"}, accept_{"AcceptButton"}, nextLevel_{"NextLevelButton"},
      restart_{"RestartButton"}, getReward_{"GetRewardButton"};
  TutorialFollower tutorial_;
};

}  // namespace app
