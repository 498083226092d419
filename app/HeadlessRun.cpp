#include "app/HeadlessRun.h"

#include "app/HeadlessPlayer.h"
#include "app/InputScript.h"
#include "app/SceneSearch.h"
#include "game/core/WindowsManager.h"
#include <cstdio>
#include <optional>
#include <string>
#include <vector>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileIO.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyWallet.h"
#include "game/battle/fighters/UnitManager.h"
#include "game/data/Content.h"
#include "game/progression/RewardOffers.h"
#include "game/progression/SkinShop.h"
#include "game/progression/TrofyRoad.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/Templates.h"

namespace app {

namespace {
constexpr double FRAME_SECONDS = 1.0 / 60.0;
double lastRunGameSeconds = 0;
double lastRunLibrarySeconds = 0;

// Times the library floor of a run, the crowd update and the physics step,
// from the frame after each of the two first joins the engine (asking for
// them here would join them earlier, and so change the order they run in).
void MeasureLibrary(engine::Engine& eng, bool on) {
  if (!on) return;
  if (auto* navigation = eng.FindModule<engine::NavigationWorld>()) navigation->measureLibrary = true;
  if (auto* physics = eng.FindModule<engine::PhysicsWorld>()) physics->measureLibrary = true;
}

double LibrarySeconds(const engine::Engine& eng) {
  const auto* navigation = eng.FindModule<engine::NavigationWorld>();
  const auto* physics = eng.FindModule<engine::PhysicsWorld>();
  return (navigation ? navigation->librarySeconds() : 0) + (physics ? physics->librarySeconds() : 0);
}

void PrintSummary(engine::Engine& eng) {
  std::printf("squadforge: %.2f s of game time, %ld frames, scene '%s'", eng.time(), eng.frameCount(),
              eng.activeScene().name().c_str());
  if (auto* levels = Service<game::LevelManager>())
    std::printf(", level %d", levels->GetLevel());
  if (auto* state = Service<game::GameStateManager>())
    std::printf(", state %s", std::string(engine::EnumName(state->CurrentState())).c_str());
  if (auto* windows = Service<game::WindowsManager>())
    std::printf(", window %s", std::string(engine::EnumName(windows->CurrentWindow())).c_str());
  if (auto* wallet = Service<game::MoneyWallet>())
    std::printf(", dollars %d, gems %d", wallet->DollarCount(), wallet->GemCount());
  if (auto* units = Service<game::UnitManager>()) {
    auto alive = [](const auto& list) {
      int n = 0;
      for (auto& u : list) n += u && !u->IsDead();
      return n;
    };
    std::printf(", army %d, enemies %d", alive(units->SupportUnits()), alive(units->EnemyUnits()));
  }
  std::printf("\n");
}

// The complete window's reward multiplier, while it is in view.
game::RewardCountButton* CompleteOffer() {
  auto* windows = Service<game::WindowsManager>();
  const auto complete = static_cast<std::size_t>(game::WindowType::Complete);
  if (!windows || complete >= windows->windows.size() || !windows->windows[complete]) return nullptr;
  return windows->windows[complete]->gameObject().GetComponentInChildren<game::RewardCountButton>();
}

struct LevelStart {
  int level = 0;
  std::string type;
  int dollars = 0;
  double time = 0;
};

std::optional<LevelStart> Observe(engine::Engine& eng) {
  auto* levels = Service<game::LevelManager>();
  auto* wallet = Service<game::MoneyWallet>();
  if (!levels || !wallet || !levels->CurrentLevel()) return std::nullopt;
  return LevelStart{levels->GetLevel(), std::string(engine::EnumName(levels->CurrentLevel()->levelType)),
                    wallet->DollarCount(), eng.time()};
}

// What a finished level's line says; the offers after the result (the reward
// multiplier) still add to it until the level is left.
struct LevelLine {
  LevelStart start;
  bool won = false;
  int reward = 0;
  int dollars = 0;
  int gems = 0;
  // Stays 0 unless the multiplier offer was taken, and Print then leaves it out.
  int multiplier = 0;
  std::string units;
  int skin = 0;
  int tier = 0;
  int health = 0;
  std::string road;
  std::string gold;
  double seconds = 0;
  // Subscriptions belong to the line, so they last no longer than the values they write to.
  std::vector<engine::ScopedConnection> follow;

  void Follow(game::MoneyWallet& wallet) {
    follow.emplace_back(wallet.DollarPerLevelChanged.Subscribe([this](int n) {
      reward = n;
      // Paid by the multiplier: the offer on the complete window knows what it paid.
      if (auto* offer = CompleteOffer())
        if (offer->Taken()) multiplier = offer->TakenMultiplier();
    }));
    follow.emplace_back(wallet.DollarCountChanged.Subscribe([this](int n) { dollars = n; }));
    follow.emplace_back(wallet.GemCountChanged.Subscribe([this](int n) { gems = n; }));
  }
  void Print() const {
    std::printf("level %d, type %s, result %s, reward %d, dollars %d, gems %d, units %s, skin %d", start.level,
                start.type.c_str(), won ? "won" : "lost", reward, dollars, gems, units.c_str(), skin);
    if (multiplier > 0) std::printf(", multiplied x%d", multiplier);
    if (!road.empty()) std::printf(", road %s", road.c_str());
    if (!gold.empty()) std::printf(", gold %s", gold.c_str());
    std::printf(", seconds %.1f, tier %d, health %d\n", seconds, tier, health);
  }
};

LevelLine Finished(engine::Engine& eng, const LevelStart& start, const LevelOutcome& outcome) {
  LevelLine line;
  line.start = start;
  line.won = outcome.won;
  line.tier = outcome.tier;
  line.health = outcome.health;
  line.road = outcome.road;
  line.gold = outcome.gold;
  line.seconds = eng.time() - start.time;
  if (auto* wallet = Service<game::MoneyWallet>()) {
    line.reward = wallet->DollarPerLevel();
    line.dollars = wallet->DollarCount();
    line.gems = wallet->GemCount();
  }
  if (auto* road = Service<game::TrofyRoad>())
    line.units = std::string(engine::EnumName(road->GetTrofySave().currentUnit));
  if (auto* shop = Service<game::SkinPageManager>()) line.skin = shop->SelectedSkin().id;
  return line;
}

// Plays levels through the headless player and prints a line for each, when
// the level is left (the last one at its result).
int PlayLevels(engine::Engine& eng, HeadlessPlayer& player, const RunOptions& options) {
  int played = 0, won = 0;
  std::optional<LevelStart> start;
  std::optional<LevelLine> finished;
  engine::Ref<game::LevelManager> current;  // reads null once its scene is gone
  while (played < options.levels) {
    player.BeforeFrame();
    MeasureLibrary(eng, options.measureLibrary);
    eng.Step(FRAME_SECONDS);
    for (const std::string& line : player.TakeTutorialLines()) std::printf("%s\n", line.c_str());
    if (!current) {
      if (finished) {
        finished->Print();
        finished.reset();
        if (++played == options.levels) break;
      }
      if (eng.activeScene().name() == "Game" && (start = Observe(eng))) current = Service<game::LevelManager>();
    }
    if (!start) continue;
    if (auto outcome = player.TakeOutcome()) {
      won += outcome->won;
      finished.emplace(Finished(eng, *start, *outcome));
      // Followed from where it stays: the listeners hold its address.
      if (auto* wallet = Service<game::MoneyWallet>()) finished->Follow(*wallet);
      start.reset();
      if (played + 1 == options.levels) {
        finished->Print();
        finished.reset();
        ++played;
      }
      continue;
    }
    if (eng.time() - start->time > options.levelBudgetSeconds) {
      std::printf("level %d, type %s, result unfinished after %.0f s of game time\n", start->level,
                  start->type.c_str(), options.levelBudgetSeconds);
      std::printf("squadforge: %d of %d levels played, %d won\n", played, options.levels, won);
      return 3;
    }
  }
  std::printf("squadforge: %d levels played, %d won\n", played, won);
  return 0;
}

}  // namespace

double LastRunGameSeconds() { return lastRunGameSeconds; }
double LastRunLibrarySeconds() { return lastRunLibrarySeconds; }

int RunHeadless(const RunOptions& options) {
  // A folder that cannot be created, written or locked is an error: a run that
  // saved nothing, or raced another run's saves, would look like success.
  engine::Debug::SetConsoleLevel(engine::LogLevel::Warning);
  engine::DataFolderLock lock;
  // The spares the record writes keep go when the run ends, before the lock.
  struct SparesRemoved {
    ~SparesRemoved() { engine::RemoveSpareFiles(); }
  } spares;
  std::string folderError;
  std::error_code made;
  std::filesystem::create_directories(options.dataDir, made);
  if (made)
    folderError = engine::Format("the data folder {0} cannot be created ({1})", options.dataDir.string(), made.message());
  else if (engine::DataFolder::Set(options.dataDir))
    lock.Acquire(engine::DataFolder::Get(), folderError);
  if (!lock.Held()) {
    if (folderError.empty())
      folderError = engine::Format("the data folder {0} cannot be created", options.dataDir.string());
    std::fprintf(stderr, "squadforge: error: %s\n", folderError.c_str());
    return 1;
  }
  // The log first, so it records the leftovers removed.
  engine::Debug::SetFile((engine::DataFolder::Get() / "log.txt").string());
  engine::RemoveStaleTemporaries(engine::DataFolder::Get());
  const int failedBefore = engine::FailedWrites();
  // The levels' navigation meshes are built once and read back at later starts.
  engine::NavMeshCache::SetFolder(engine::NavMeshCache::DefaultFolder());
  game::GameContent content;
  try {
    content = game::Content::Load(options.contentDir.empty() ? game::Content::DefaultFolder() : options.contentDir);
    if (options.developer) content.developer.cheatIsOn = true;
  } catch (const game::ContentError& e) {
    std::fprintf(stderr, "squadforge: content error: %s\n", e.what());
    return 1;
  }

  std::optional<InputScript> script;
  if (!options.inputScript.empty()) {
    std::string error;
    script.emplace();
    if (!script->Load(options.inputScript, error)) {
      std::fprintf(stderr, "squadforge: input error: %s\n", error.c_str());
      return 2;
    }
  }

  int status = 0;
  {
    // The content, the templates, every by-name table and the random state belong to this engine.
    engine::Engine eng;
    engine::Random::InitState(options.seed);
    game::Content::Set(std::move(content));
    game::RegisterTemplates(game::Content::Get());
    eng.SetBuildList(game::BuildList(options.platforms));
    if (!eng.LoadScene(game::LOADER_SCENE)) return 1;
    HeadlessPlayer player({options.acceptTerms, options.levels > 0});
    if (options.levels > 0) {
      status = PlayLevels(eng, player, options);
    } else {
      while (eng.time() < options.seconds) {
        if (script) script->Feed(eng.time());
        player.BeforeFrame();  // without --levels it only answers the terms screen
        MeasureLibrary(eng, options.measureLibrary);
        eng.Step(FRAME_SECONDS);
      }
    }
    // A desktop run has no focus loss of its own: an orderly end counts as
    // one, so what is saved at a focus loss is saved when the run ends.
    eng.SetApplicationFocus(false);
    PrintSummary(eng);
    lastRunGameSeconds = eng.time();
    lastRunLibrarySeconds = LibrarySeconds(eng);
  }
  // A run whose saves did not reach the disk (a full disk, a size limit) did
  // not keep what it played: that is no success.
  if (const int failed = engine::FailedWrites() - failedBefore; failed > 0) {
    std::printf("squadforge: %d saves failed, so this run's progress is not all kept (see log.txt)\n", failed);
    if (status == 0) status = SAVES_FAILED;
  }
  engine::Debug::SetFile("");
  return status;
}

}  // namespace app
