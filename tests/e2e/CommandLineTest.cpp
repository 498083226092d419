#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/storage/TempDataFolder.h"
#include "game/board/SlotStat.h"
#include "game/core/JsonHelper.h"
#include "game/data/Content.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Result {
  int status;
  std::string out;
};

Result RunGame(const std::string& args) {
  std::string cmd = std::string(SQUADFORGE_BINARY) + " " + args + " 2>&1";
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
  for (const char* args : {"--bogus", "--seconds abc", "--seconds -1", "--seed x"}) {
    Result r = RunGame(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.out.rfind("squadforge: error: ", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
  }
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
  std::erase(lines, mediation);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind(R"({"event":"level_start","params":{"level_number":1,"level_name":"01_Green")", 0), 0u)
      << lines[0];
  std::filesystem::remove_all(dir);
  EXPECT_EQ(RunGame("--version").status, 0);
}

TEST(CommandLine, PlaysLevelsThroughTheInputPathAndReplaysWithTheSameSeed) {
  auto dir = std::filesystem::temp_directory_path() / ("sf-play-" + std::to_string(::getpid()));
  auto play = [&] {
    std::filesystem::remove_all(dir);
    return RunGame(" --data-dir " + dir.string() + " --levels 3 --seed 5 2>/dev/null");
  };
  Result first = play();
  ASSERT_EQ(first.status, 0) << first.out;
  EXPECT_NE(first.out.find("level 1, type NORMAL, result won, reward 300"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("level 2, type NORMAL, result won, reward 400"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("3 levels played, 3 won"), std::string::npos) << first.out;
  // The files agree with what was printed: the record is on the third level
  // (the run ends at its result window), the wallet holds the last printed
  // dollars, three levels finished as won.
  EXPECT_EQ(testsupport::ReadRaw(dir / "Level"), R"({"bonusMapType":0,"isBonusLevel":false,"level":3,"map":3})");
  auto at = first.out.rfind("dollars ");
  ASSERT_NE(at, std::string::npos);
  int printed = std::stoi(first.out.substr(at + 8));
  EXPECT_NE(testsupport::ReadRaw(dir / "MoneyAndGems").find("\"dollarCount\":" + std::to_string(printed)),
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
  EXPECT_EQ(testsupport::ReadRaw(dir / "Player_Tier"),
            R"({"tier":)" + std::to_string(std::stoi(first.out.substr(tierAt + 7))) + "}");
  EXPECT_NE(first.out.find(", health ", tierAt), std::string::npos);
  Result second = play();
  EXPECT_EQ(second.out, first.out);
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
  std::vector<SlotStat> board(game::Content::Get().board.cells.size(), SlotStat{SlotState::Busy, UnitType::Humvee, 3});
  board[0] = {SlotState::Busy, UnitType::MachineGunner, 1};
  board[2] = {SlotState::Busy, UnitType::Player, 1};
  {
    std::ofstream out(dir / "SlotManager");
    out << game::JsonHelper::ToJson(board);
  }
  Result r = RunGame(" --data-dir " + dir.string() + " --levels 1 --seed 2 2>/dev/null");
  ASSERT_EQ(r.status, 0) << r.out;
  auto after = game::JsonHelper::FromJson<SlotStat>(testsupport::ReadRaw(dir / "SlotManager"));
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

// Where a world point of the board shows on screen, through the game's own camera set-up.
engine::Vector2 BoardPointOnScreen(engine::Vector3 world) {
  engine::Engine eng;
  const auto& b = game::Content::Get().board;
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
  const auto& cells = game::Content::Get().board.cells;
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
  auto record = game::JsonHelper::FromJson<game::SlotStat>(testsupport::ReadRaw(dir / "data" / "SlotManager"));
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
  EXPECT_EQ(testsupport::ReadRaw(dir / "data" / "SlotManager"), game::JsonHelper::ToJson(record));
  EXPECT_EQ(RunGame(data + " --input " + (dir / "missing.txt").string()).status, 2);
  std::filesystem::remove_all(dir);
}

}  // namespace
