#include "app/App.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "app/HeadlessRun.h"
#include "engine/storage/DataFolder.h"

namespace app {

int Run(int argc, char** argv) {
  RunOptions options;
  std::string dataDir;
  CLI::App cli{"squadforge: the headless game (virtual clock, no window)", "squadforge"};
  cli.set_version_flag("--version", std::string("squadforge ") + SQUADFORGE_VERSION);
  cli.add_option("--data-dir", dataDir, "Folder for saves, settings and logs")
      ->default_str(engine::DataFolder::Default().string());
  cli.add_option("--seed", options.seed, "Seed of the random source, so runs replay")->capture_default_str();
  cli.add_option("--seconds", options.seconds, "Stop after this much game time")
      ->check(CLI::Range(0.001, 1.0e7))
      ->capture_default_str();
  cli.add_option("--levels", options.levels, "Play this many levels through the headless player")
      ->check(CLI::Range(0, 100000));
  std::string inputFile;
  cli.add_option("--input", inputFile,
                 "Play this script of timed pointer actions ('<seconds> press|move <x> <y>' or '<seconds> release' "
                 "per line) instead of the built-in player");
  cli.add_flag("--developer", options.developer,
               "Turn the developer panels on for this run (level selector, unit selector)");
  bool waitOnTerms = false;
  cli.add_flag("--wait-on-terms", waitOnTerms, "Leave the terms screen unanswered (the run waits there)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(cli.help().c_str(), stdout);
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::printf("%s\n", cli.version().c_str());
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "squadforge: error: %s (see --help)\n", e.what());
    return 2;
  }
  options.acceptTerms = !waitOnTerms;
  options.inputScript = inputFile;
  options.dataDir = dataDir.empty() ? engine::DataFolder::Default() : std::filesystem::path(dataDir);
  return RunHeadless(options);
}

}  // namespace app
