#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <vector>

#include "app/HeadlessRun.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/log/Format.h"
#include "engine/storage/DataFolder.h"
#include "support/TempDataFolder.h"
#include "game/data/SlotStat.h"
#include "game/core/JsonHelper.h"
#include "game/data/Content.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The shipped board, read from the content folder (no engine runs here).
const game::BoardContent& ShippedBoard() {
  static const game::GameContent content = game::Content::Load(game::Content::DefaultFolder());
  return content.board;
}

struct Result {
  int status;
  std::string out;
};

// `before` runs in the shell first (e.g. a ulimit); a run that takes more
// than 10 minutes is stopped (status 124).
Result RunGame(const std::string& args, const std::string& before = "") {
  std::string cmd = before + "timeout 600 " + std::string(SQUADFORGE_BINARY) + " " + args + " 2>&1";
  Result r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 512> buf{};
  while (fgets(buf.data(), buf.size(), p)) r.out += buf.data();
  int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

TEST(CommandLine, BadOptionsAreOneLineErrorsWithStatusTwo) {
  for (const char* args : {"--bogus", "--seconds abc", "--seconds -1", "--seed x", "--seconds nan", "--seconds inf",
                           "--seconds -inf", "--seconds 1e400", "--data-dir ''", "--input ''",
                           "--input x --levels 2", "--seed ''", "--seed 0x10", "--seed -1", "--seed 4294967296",
                           "--data-dir /", "--data-dir /tmp/..", "--internet-check-url ftp://x"}) {
    Result r = RunGame(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.out.rfind("squadforge: error: ", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
  }
}

// The help tells what each option takes: the script's verbs, the conversion
// payload's file, every consent answer.
TEST(CommandLine, TheHelpNamesWhatTheOptionsTake) {
  Result r = RunGame("--help");
  EXPECT_EQ(r.status, 0);
  for (const char* says : {"focus-lost|focus-regained", "conversion payload read from this file", "privacy-options",
                           "not-required, unknown, error or silent"})
    EXPECT_NE(r.out.find(says), std::string::npos) << says << "\n" << r.out;
}

TEST(CommandLine, TheHomeFolderItselfIsNoDataFolderAndSchemesTakeAnyCase) {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    Result r = RunGame(std::string("--data-dir ") + home + "/");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("not / or the home folder itself"), std::string::npos) << r.out;
  }
  auto dir = std::filesystem::temp_directory_path() / ("sf-scheme-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  Result r = RunGame("--data-dir " + dir.string() + " --seconds 1 --offline --internet-check-url HTTP://127.0.0.1:9/");
  EXPECT_EQ(r.status, 0) << r.out;
  std::filesystem::remove_all(dir);
}

// Files in the data folder that are not what the game expects: none may hang
// the game, lose what was bought or reach out of the folder.  Each run is
// held to a time limit, so a hang fails the case instead of the suite.
TEST(CommandLine, FilesThatAreNotWhatTheGameExpectsNeitherHangItNorReachOutOfTheFolder) {
  const auto dir = std::filesystem::temp_directory_path() / ("sf-files-" + std::to_string(::getpid()));
  const auto data = dir / "data", outside = dir / "outside";
  const std::string torn(1020, 'x');  // a file with no line break, which the torn-line repair would cut to nothing
  auto fifo = [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); };
  struct Case {
    const char* file;
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* says;  // the one line the run prints about it
  };
  const Case cases[] = {
      {"Player_Health", "a FIFO", fifo, "is damaged (not a regular file)"},
      {"Player_Damage", "a FIFO", fifo, "is damaged (not a regular file)"},
      {"Player_Tier", "a FIFO", fifo, "is damaged (not a regular file)"},
      {"Player_Health", "a folder", [](const auto& p) { std::filesystem::create_directories(p / "x"); },
       "is damaged (not a regular file)"},
      {"Player_Health", "a link to /dev/zero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "is damaged (not a regular file)"},
      {"log.txt", "a FIFO", fifo, "Could not open the log file"},
      {"log.txt", "a link out of the folder",
       [&](const auto& p) { std::filesystem::create_symlink(outside / "kept", p); }, "it is a link"},
      {"product_analytics.jsonl", "a FIFO", fifo, "it is not a regular file"},
      {"product_analytics.jsonl", "a link out of the folder",
       [&](const auto& p) { std::filesystem::create_symlink(outside / "kept", p); }, "it is a link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << " as " << c.file);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(outside);
    testing_support::WriteRaw(outside / "kept", torn);
    c.make(data / c.file);
    Result r = RunGame("--data-dir " + data.string() + " --seconds 2");
    EXPECT_EQ(r.status, 0) << r.out;  // the time limit's status is 124
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_EQ(testing_support::ReadRaw(outside / "kept"), torn);
  }
  // A folder in an upgrade record's place: what the player buys is kept.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(data / "Player_Health" / "x");
  Result played = RunGame("--data-dir " + data.string() + " --levels 2 --seed 1");
  EXPECT_EQ(played.status, 0) << played.out;
  EXPECT_EQ(played.out.find("Could not write"), std::string::npos) << played.out;
  const std::string health = testing_support::ReadRaw(data / "Player_Health");
  EXPECT_EQ(health.find(R"("upgradesCount":0)"), std::string::npos) << health;
  std::filesystem::remove_all(dir);
}

// Saves that cannot reach the disk (here a file-size limit, as a full disk):
// each is logged, the run goes on, and it ends saying so with its own status.
TEST(CommandLine, ARunWhoseSavesFailSaysSoAndDoesNotEndWithSuccess) {
  const auto dir = std::filesystem::temp_directory_path() / ("sf-full-disk-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  Result r = RunGame("--data-dir " + dir.string() + " --levels 1 --seed 1", "ulimit -f 0; ");
  EXPECT_EQ(r.status, app::SAVES_FAILED) << r.out;
  EXPECT_NE(r.out.find("Could not write " + (dir / "MoneyAndGems").string()), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("saves failed, so this run's progress is not all kept"), std::string::npos) << r.out;
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, FirstRunWaitsOnTheTermsOrAcceptsThemAndStartsLevelOne) {
  auto dir = std::filesystem::temp_directory_path() / ("sf-cli-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::string data = " --data-dir " + dir.string();
  Result waiting = RunGame(data + " --seconds 3 --wait-on-terms");
  EXPECT_EQ(waiting.status, 0) << waiting.out;
  EXPECT_NE(waiting.out.find("scene 'Loader'"), std::string::npos) << waiting.out;

  Result r = RunGame(data + " --seconds 5 --seed 7");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("scene 'Game', level 1, state PrepareToBattle, window PrepareToBattle"), std::string::npos)
      << r.out;
  std::ifstream events(dir / "product_analytics.jsonl");
  // The game's first level, and each run's report of the ads service's
  // mediation start (the consent platform answered in both).
  std::vector<std::string> lines;
  for (std::string line; std::getline(events, line);) lines.push_back(line);
  const std::string mediation = R"({"event":"LevelPlayInit","params":{"init_success":null},"flush":false})";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), mediation), 2);
  // The services' own events (ads loaded, banner, play time) are left out here.
  std::erase_if(lines, [](const std::string& l) { return l.find(R"("event":"level_)") == std::string::npos; });
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind(R"({"event":"level_start","params":{"level_number":1,"level_name":"01_Green")", 0), 0u)
      << lines[0];
  std::filesystem::remove_all(dir);
  EXPECT_EQ(RunGame("--version").status, 0);
}

// Every answer of the consent platform plays a first run through. Where the
// services' own terms panel asked (no consent needed, an error, no answer),
// its acceptance is stored; elsewhere the consent platform's answer stands.
// The fresh folder's start is the attribution platform's first launch.
TEST(CommandLine, EveryConsentAnswerPlaysAFirstRunThrough) {
  auto dir = std::filesystem::temp_directory_path() / ("sf-consent-" + std::to_string(::getpid()));
  struct Case {
    const char* consent;
    bool termsPanel;
  };
  const Case cases[] = {{"obtained", false},    {"required", false}, {"privacy-options", false},
                        {"not-required", true}, {"unknown", false},  {"error", true},
                        {"silent", true}};
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir);
    Result r = RunGame(" --data-dir " + dir.string() + " --levels 1 --seed 1 --consent " + c.consent + " 2>/dev/null");
    SCOPED_TRACE(c.consent);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("squadforge: 1 levels played, 1 won"), std::string::npos) << r.out;
    const std::string stored = testing_support::ReadRaw(dir / "keyvalues.json");
    EXPECT_EQ(stored.find(R"("UserAcceptTerms":1)") != std::string::npos, c.termsPanel) << stored;
    EXPECT_NE(testing_support::ReadRaw(dir / "log.txt").find("[Quillfen] Campaign in json is null"), std::string::npos);
  }
  // A second run in the same folder is no first launch.
  RunGame(" --data-dir " + dir.string() + " --seconds 3 2>/dev/null");
  EXPECT_NE(testing_support::ReadRaw(dir / "log.txt").find("[Quillfen] Not first launch"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// Where the consent platform requires privacy options, the settings page shows
// a button that opens its privacy-options form; elsewhere the button is hidden.
TEST(CommandLine, ThePrivacyOptionsButtonOpensTheConsentPlatformsForm) {
  auto dir = std::filesystem::temp_directory_path() / ("sf-privacy-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto script = dir / "input.txt";
  // The settings button at the top right, then the privacy-options button under Privacy.
  std::ofstream(script) << "6.0 press 980 1820\n6.1 release\n7.0 press 540 720\n7.1 release\n";
  for (bool required : {false, true}) {
    std::filesystem::remove_all(dir / "data");
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "keyvalues.json") << R"({"TUTORIAL_END":6})";
    Result r = RunGame(" --data-dir " + (dir / "data").string() + " --seconds 8 --input " + script.string() +
                       " --consent " + (required ? "privacy-options" : "required") + " 2>/dev/null");
    SCOPED_TRACE(required);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("window Settings"), std::string::npos) << r.out;
    EXPECT_EQ(testing_support::ReadRaw(dir / "data" / "log.txt").find("the privacy options form was shown") !=
                  std::string::npos,
              required);
  }
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, PlaysLevelsThroughTheInputPathAndReplaysWithTheSameSeed) {
  auto dir = std::filesystem::temp_directory_path() / ("sf-play-" + std::to_string(::getpid()));
  auto play = [&] {
    std::filesystem::remove_all(dir);
    return RunGame(" --data-dir " + dir.string() + " --levels 3 --seed 1 2>/dev/null");
  };
  Result first = play();
  ASSERT_EQ(first.status, 0) << first.out;
  // The multiplier is taken whenever a video can play: three times the level's reward.
  EXPECT_NE(first.out.find("level 1, type NORMAL, result won, reward 900, "), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("units Rifleman, skin 0, multiplied x3"), std::string::npos)
      << first.out;
  EXPECT_NE(first.out.find("level 2, type NORMAL, result won, reward 1200"), std::string::npos) << first.out;
  // A video skin was bought on level 2; the road gave its skin on level 3 and a
  // second video skin was bought after it (the road's gems, like the start's,
  // go on the vehicle's upgrades).
  EXPECT_NE(first.out.find("units Rifleman, skin 2"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find(", tier 1, health "), std::string::npos) << first.out;
  // Each line names the road's card of its level.
  auto lineOf = [&](int level) {
    const std::string head = "level " + std::to_string(level) + ", ";
    auto from = first.out.find(head);
    return from == std::string::npos ? std::string() : first.out.substr(from, first.out.find('\n', from) - from);
  };
  EXPECT_EQ(lineOf(1).find(", road "), std::string::npos) << "level 1 shows no road";
  EXPECT_NE(lineOf(2).find(", road gems"), std::string::npos) << lineOf(2);
  EXPECT_NE(lineOf(3).find("skin 5, road skin"), std::string::npos) << lineOf(3);
  // No gold vehicle came (the video went on an upgrade step before each
  // attack), so each win added 25.
  EXPECT_EQ(first.out.find(", gold "), std::string::npos) << first.out;
  EXPECT_EQ(testing_support::ReadRaw(dir / "GoldPanelShowChance.json"), R"({"chance":75})");
  EXPECT_EQ(testing_support::ReadRaw(dir / "RewardButtonSettings"), R"({"rewardAmount":3,"isGetReward":true})");
  // The last card selected is written with the state it had; the stored id marks it.
  EXPECT_EQ(testing_support::ReadRaw(dir / "SkinSave.json"), R"({"ID":5})");
  EXPECT_EQ(testing_support::ReadRaw(dir / "SkinButtonSave.json"), R"({"Items":[1,1,1,0,0,0,0,0]})");
  EXPECT_NE(testing_support::ReadRaw(dir / "TrofySave").find(R"("trofyGettedOnLevel":3)"), std::string::npos);
  EXPECT_NE(first.out.find("3 levels played, 3 won"), std::string::npos) << first.out;
  // The first run follows the tutorial step by step before the first level ends.
  std::size_t step = 0;
  for (const char* s : {"\" -> press BuyUnitButton", "-> drag Cell", "\" -> press UpgradeButton",
                        "\" -> press HealthBarButton", "\" -> press CloseButton", "\" -> press AttackButton",
                        "level 1, type NORMAL"}) {
    step = first.out.find(s, step);
    ASSERT_NE(step, std::string::npos) << s << "\n" << first.out;
  }
  EXPECT_NE(testing_support::ReadRaw(dir / "keyvalues.json").find("\"TUTORIAL_END\":6"), std::string::npos);
  // The files agree with what was printed: the record is on the third level
  // (the run ends at its result window), the wallet holds the last printed
  // dollars, three levels finished as won.
  EXPECT_EQ(testing_support::ReadRaw(dir / "Level"), R"({"bonusMapType":0,"isBonusLevel":false,"level":3,"map":3})");
  auto at = first.out.rfind("dollars ");
  ASSERT_NE(at, std::string::npos);
  int printed = std::stoi(first.out.substr(at + 8));
  EXPECT_NE(testing_support::ReadRaw(dir / "MoneyAndGems").find("\"dollarCount\":" + std::to_string(printed)),
            std::string::npos);
  std::ifstream events(dir / "product_analytics.jsonl");
  std::string line;
  int finished = 0;
  while (std::getline(events, line))
    finished += line.find(R"("event":"level_finish")") != std::string::npos &&
                line.find(R"("result":1)") != std::string::npos;
  EXPECT_EQ(finished, 3);
  // The vehicle's tier and health end each line; the tier is the one on disk.
  auto tierAt = first.out.rfind(", tier ");
  ASSERT_NE(tierAt, std::string::npos) << first.out;
  EXPECT_EQ(testing_support::ReadRaw(dir / "Player_Tier"),
            R"({"tier":)" + std::to_string(std::stoi(first.out.substr(tierAt + 7))) + "}");
  EXPECT_NE(first.out.find(", health ", tierAt), std::string::npos);
  // The records' spare files go with the run: of the hidden names only the lock is left.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename();
    EXPECT_TRUE(name.front() != '.' || name == ".lock") << name;
  }
  Result second = play();
  EXPECT_EQ(second.out, first.out);
  std::filesystem::remove_all(dir);
}

// A stored chance past every roll: the first attack offers a gold vehicle, the
// player watches its video, the gold body fights with doubled health, and the
// offer's reset and the win show in the record.
TEST(CommandLine, TheHeadlessPlayerTakesTheGoldVehicleWhenItsVideoCanPlay) {
  auto dir = std::filesystem::temp_directory_path() / ("sf-gold-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  testing_support::WriteRaw(dir / "GoldPanelShowChance.json", R"({"chance":1000})");
  Result r = RunGame(" --data-dir " + dir.string() + " --levels 1 --seed 1 2>/dev/null");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto gold = r.out.find(", gold ");
  ASSERT_NE(gold, std::string::npos) << r.out;
  const auto health = r.out.find(", health ", gold);
  ASSERT_NE(health, std::string::npos) << r.out;
  // More than the tier body can have on level 1 (2000 and the tutorial's one health step, 2250).
  EXPECT_GT(std::stoi(r.out.substr(health + 9)), 2250) << r.out;
  EXPECT_EQ(testing_support::ReadRaw(dir / "GoldPanelShowChance.json"), R"({"chance":25})");
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, TheDeveloperOptionLetsTheLevelSelectorJump) {
  auto dir = std::filesystem::temp_directory_path() / ("sf-dev-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto script = dir / "input.txt";
  {
    // The selector's opening button at the top, then the level-7 button.
    std::ofstream out(script);
    out << "4.0 press 790 1840\n4.1 release\n4.5 press 360 1410\n4.6 release\n";
  }
  for (bool developer : {false, true}) {
    std::filesystem::remove_all(dir / "data");
    Result r = RunGame(" --data-dir " + (dir / "data").string() + " --seconds 7 --input " + script.string() +
                       (developer ? " --developer" : "") + " 2>/dev/null");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(developer ? "scene 'Game', level 7," : "scene 'Game', level 1,"), std::string::npos) << r.out;
  }
  std::filesystem::remove_all(dir);
}

// A data folder that cannot be used, or is in use, and a script that cannot be
// read whole are errors with a non-zero status, before anything is played.
TEST(CommandLine, UnusableDataFoldersAndScriptsAreErrors) {
  auto dir = std::filesystem::temp_directory_path() / ("sf-folder-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "data");
  testing_support::WriteRaw(dir / "file", "x");
  const std::string data = " --data-dir " + (dir / "data").string();
  struct Case {
    std::string args;
    int status;
    const char* says;
  };
  engine::DataFolderLock held;  // another run on the same folder
  std::filesystem::create_directories(dir / "busy");
  std::string error;
  ASSERT_TRUE(held.Acquire(dir / "busy", error)) << error;
  const Case cases[] = {
      {"--seconds 1 --data-dir " + (dir / "file" / "sub").string(), 1, "cannot be created"},
      {"--seconds 1 --data-dir " + (dir / "busy").string(), 1, "in use by another run"},
      {data + " --input /dev/zero", 2, "larger than the limit"},
      {data + " --input " + dir.string(), 2, "is a folder"},
  };
  for (const auto& c : cases) {
    Result r = RunGame(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  }
  // A start removes the temporary files a killed run left, and nothing else.
  testing_support::WriteRaw(dir / "data" / ".Level.123-4.tmp", "{");
  testing_support::WriteRaw(dir / "data" / "Level.tmp", "{}");
  EXPECT_EQ(RunGame(data + " --seconds 1").status, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "data" / ".Level.123-4.tmp"));
  EXPECT_NE(testing_support::ReadRaw(dir / "data" / "log.txt").find("Removed " + (dir / "data" / ".Level.123-4.tmp").string()),
            std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "Level.tmp"));
  std::filesystem::remove_all(dir);
}

// The built-in player on a full board: two level-3 squads would merge into one
// weaker figure, so they stay; a lone first-level squad of a weak type goes to
// the delete cell to make room for a new purchase.
TEST(CommandLine, TheHeadlessPlayerMergesOnlyForStrengthAndMakesRoomOnAFullBoard) {
  auto dir = std::filesystem::temp_directory_path() / ("sf-full-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  using game::SlotStat;
  using game::SlotState;
  using game::UnitType;
  std::vector<SlotStat> board(ShippedBoard().cells.size(), SlotStat{SlotState::Busy, UnitType::Humvee, 3});
  board[0] = {SlotState::Busy, UnitType::MachineGunner, 1};
  board[2] = {SlotState::Busy, UnitType::Player, 1};
  {
    std::ofstream out(dir / "SlotManager");
    out << game::JsonHelper::ToJson(board);
    // A returning player: the first-run tutorial, which asks for a merge, is behind them.
    std::ofstream(dir / "keyvalues.json") << R"({"TUTORIAL_END":6})";
  }
  Result r = RunGame(" --data-dir " + dir.string() + " --levels 1 --seed 2 2>/dev/null");
  ASSERT_EQ(r.status, 0) << r.out;
  auto after = game::JsonHelper::FromJson<SlotStat>(testing_support::ReadRaw(dir / "SlotManager"));
  ASSERT_EQ(after.size(), board.size());
  int humvees = 0, gunners = 0, riflemen = 0;
  for (const auto& s : after) {
    humvees += s == SlotStat{SlotState::Busy, UnitType::Humvee, 3};
    gunners += s.unitType == UnitType::MachineGunner;
    riflemen += s == SlotStat{SlotState::Busy, UnitType::Rifleman, 1};
  }
  EXPECT_EQ(humvees, static_cast<int>(board.size()) - 2) << "no level-3 pair was merged";
  EXPECT_EQ(gunners, 0) << "the weak squad went to the delete cell";
  EXPECT_EQ(riflemen, 1) << "and a purchase took its cell";
  std::filesystem::remove_all(dir);
}

// Both bars full for the tier and too few gems for the next tier: the tier
// button does nothing then, so the player must leave the upgrade window and play on.
TEST(CommandLine, TheHeadlessPlayerLeavesATierItCannotPayFor) {
  auto dir = std::filesystem::temp_directory_path() / ("sf-tier-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "keyvalues.json") << R"({"TUTORIAL_END":6})";
  std::ofstream(dir / "MoneyAndGems") << R"({"dollarCount":600,"gemCount":100})";
  for (const char* bar : {"Player_Health", "Player_Damage"})
    std::ofstream(dir / bar) << R"({"prise":640,"level":3,"subLevel":3,"pointToTier":3,"upgradesCount":6})";
  Result r = RunGame(" --data-dir " + dir.string() + " --levels 1 --seed 3 2>/dev/null");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("1 levels played, 1 won"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("tier 1,"), std::string::npos) << r.out;
  std::filesystem::remove_all(dir);
}

// The boss levels in a row, played by the headless player on one data folder:
// a camp, a monster, then a mini-boss whose victory offers the bonus monster
// level, which the player accepts and wins. A strong army and a vehicle whose
// shell fells the bonus monster at once keep it short.
TEST(CommandLine, TheBossLevelsArePlayedThroughToTheBonusLevel) {
  auto dir = std::filesystem::temp_directory_path() / ("sf-bosses-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  using game::SlotStat;
  using game::SlotState;
  using game::UnitType;
  std::vector<SlotStat> board(ShippedBoard().cells.size(), SlotStat{SlotState::Busy, UnitType::Helicopter, 6});
  board[2] = {SlotState::Busy, UnitType::Player, 1};
  std::ofstream(dir / "SlotManager") << game::JsonHelper::ToJson(board);
  std::ofstream(dir / "keyvalues.json") << R"({"TUTORIAL_END":6})";
  std::ofstream(dir / "MoneyAndGems") << R"({"dollarCount":0,"gemCount":0})";
  std::ofstream(dir / "Player_Damage") << R"({"prise":5120,"level":1,"subLevel":0,"pointToTier":1,"upgradesCount":1000})";
  auto play = [&](int level, int levels) {
    std::ofstream(dir / "Level") << engine::Format(R"({{"bonusMapType":0,"isBonusLevel":false,"level":{0},"map":{0}}})",
                                                   level);
    return RunGame(" --data-dir " + dir.string() + " --levels " + std::to_string(levels) + " 2>/dev/null");
  };
  struct Leg {
    int level, levels;
    std::vector<std::string> lines;
  };
  const Leg legs[] = {
      {7, 1, {"level 7, type CAMP, result won"}},
      {9, 1, {"level 9, type KAIJU, result won"}},
      {15, 2, {"level 15, type MINIBOSS, result won", "level 16, type BONUS_KAIJU, result won"}},
  };
  for (const Leg& leg : legs) {
    Result r = play(leg.level, leg.levels);
    ASSERT_EQ(r.status, 0) << r.out;
    for (const std::string& line : leg.lines) EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  }
  // The won bonus level clears the flag and stands where the skipped level stood;
  // the next offer costs a video.
  EXPECT_EQ(testing_support::ReadRaw(dir / "Level"), R"({"bonusMapType":2,"isBonusLevel":false,"level":16,"map":16})");
  EXPECT_EQ(testing_support::ReadRaw(dir / "BonusLevelSave.json"), R"({"isNotFirstBonusLevel":true})");
  std::filesystem::remove_all(dir);
}

// Where a world point of the board shows on screen, through the game's own camera set-up.
engine::Vector2 BoardPointOnScreen(engine::Vector3 world) {
  engine::Engine eng;
  const auto& b = ShippedBoard();
  auto& g = eng.CreateGameObject("cam");
  auto& cam = g.AddComponent<engine::Camera>();
  cam.fieldOfView = b.fieldOfView;
  g.transform().SetPosition({b.cameraX, b.cameraY, b.cameraZ});
  g.transform().SetRotation(engine::Euler(b.cameraPitch, 0, 0));
  engine::Vector3 p = cam.WorldToScreenPoint(world);
  return {p.x, p.y};
}

TEST(CommandLine, AScriptOfPointerActionsBuysAndDragsAndTheBoardComesBack) {
  auto dir = std::filesystem::temp_directory_path() / ("sf-input-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const auto& cells = ShippedBoard().cells;
  engine::Vector2 from = BoardPointOnScreen({cells[2].x, 0, cells[2].z});  // the vehicle's squad
  engine::Vector2 to = BoardPointOnScreen({cells[7].x, 0, cells[7].z});
  std::filesystem::create_directories(dir);
  auto script = dir / "input.txt";
  {
    std::ofstream out(script);
    out << "# buy a squad, then move the vehicle's squad\n"
        << "2.5 press 340 440  # the squad button\n2.6 release\n";
    out << "4.0 press " << from.x << " " << from.y << "\n4.3 move " << to.x << " " << to.y << "\n"
        << "4.6 release\n";
  }
  const std::string data = " --data-dir " + (dir / "data").string();
  Result r = RunGame(data + " --seconds 6 --input " + script.string());
  ASSERT_EQ(r.status, 0) << r.out;
  auto record = game::JsonHelper::FromJson<game::SlotStat>(testing_support::ReadRaw(dir / "data" / "SlotManager"));
  ASSERT_EQ(record.size(), cells.size());
  EXPECT_EQ(record[7], (game::SlotStat{game::SlotState::Busy, game::UnitType::Player, 1}));
  EXPECT_EQ(record[2], game::SlotStat::EmptyCell());
  int riflemen = 0;
  for (auto& s : record) riflemen += s.unitType == game::UnitType::Rifleman;
  EXPECT_EQ(riflemen, 1);
  EXPECT_NE(r.out.find("dollars 500"), std::string::npos) << r.out;
  // A second run restores the board and the wallet from the files.
  Result again = RunGame(data + " --seconds 1");
  EXPECT_NE(again.out.find("dollars 500"), std::string::npos) << again.out;
  EXPECT_EQ(testing_support::ReadRaw(dir / "data" / "SlotManager"), game::JsonHelper::ToJson(record));
  EXPECT_EQ(RunGame(data + " --input " + (dir / "missing.txt").string()).status, 2);
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// A campaign given to the local attribution platform changes the cooldown
// rules the run reports, and the play record is saved when the run ends.
TEST(CommandLine, AConversionPayloadSetsTheRulesItReports) {
  auto dir = std::filesystem::temp_directory_path() / ("sf-cli-conv-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto payload = dir / "conversion.json";
  std::ofstream(payload) << R"({"is_first_launch":true,"media_source":"net","campaign":"promo_ICD_60_20_40_ROFS_netA_ROFE",)"
                         << R"("install_time":"2024-01-15 10:20:30"})";
  Result r = RunGame(" --data-dir " + (dir / "data").string() + " --seconds 4 --conversion " + payload.string());
  EXPECT_EQ(r.status, 0) << r.out;
  std::ifstream events(dir / "data" / "product_analytics.jsonl");
  std::string text((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find(R"({"event":"af_campaign","params":{"icd_data":"ICD_60_20_40","media_source":"net",)"
                      R"("rof_data":"ROFS_netA_ROFE"})"),
            std::string::npos)
      << text;
  std::ifstream logFile(dir / "data" / "log.txt");
  std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("cooldown rules cooldownGeneral = 60, cooldownSession = 20, cooldownBetween = 40"),
            std::string::npos);
  EXPECT_NE(log.find("revenue-send limits: netA"), std::string::npos);
  std::ifstream kv(dir / "data" / "keyvalues.json");
  std::string stored((std::istreambuf_iterator<char>(kv)), std::istreambuf_iterator<char>());
  for (const char* key : {"\"afattrdataset2\"", "\"afrofdataset\"", "\"playtimedata\""})
    EXPECT_NE(stored.find(key), std::string::npos) << key;

  Result bad = RunGame(" --data-dir " + (dir / "data").string() + " --conversion " + (dir / "missing.json").string());
  EXPECT_EQ(bad.status, 2) << bad.out;
  std::filesystem::remove_all(dir);
}

}  // namespace
