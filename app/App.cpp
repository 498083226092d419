#include "app/App.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/HeadlessRun.h"
#include "engine/storage/DataFolder.h"
#include "game/services/ServiceLinks.h"
#include "platform/ScriptedAdMediation.h"
#include "platform/ScriptedConsent.h"
#include "platform/LocalAttribution.h"

namespace app {

namespace {

// The payload is handed over as it is: the game treats it as outside input.
bool ReadConversionPayload(const std::string& file, std::string& payload, std::string& error) {
  constexpr std::uintmax_t LIMIT = 64 * 1024;
  std::error_code ec;
  std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > LIMIT) {
    error = "--conversion: " + file + (ec ? " cannot be read" : " is larger than 64 KiB");
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    error = "--conversion: " + file + " cannot be read";
    return false;
  }
  payload = std::move(text);
  return true;
}

// A folder of its own: never the root or the home folder itself, whose other
// files a run would lock, set aside or clean up.
std::string CheckDataFolder(const std::string& value) {
  if (value.empty()) return "the data folder must not be empty";
  std::error_code ec;
  const auto chosen = std::filesystem::weakly_canonical(std::filesystem::absolute(value, ec), ec);
  const char* home = std::getenv("HOME");
  std::error_code homeError;
  const bool isHome = home != nullptr && *home != '\0' &&
                      chosen == std::filesystem::weakly_canonical(std::filesystem::path(home), homeError);
  if (!ec && (chosen == chosen.root_path() || isHome))
    return "the data folder must be a folder of its own, not / or the home folder itself";
  return {};
}

// Decimal digits only, within 32 bits: "", "0x10" or "-1" would seed something else than what was asked.
std::string CheckSeed(const std::string& value) {
  const bool digits = !value.empty() && value.size() <= 10 && value.find_first_not_of("0123456789") == std::string::npos;
  if (!digits || std::stoull(value) > 4294967295ull) return "must be a whole number from 0 to 4294967295";
  return {};
}

// http or https, the scheme in any case (schemes are case-insensitive).
std::string CheckHttpAddress(const std::string& value) {
  std::string scheme = value.substr(0, value.find("://"));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool http = value.find("://") != std::string::npos && (scheme == "http" || scheme == "https");
  return http ? std::string() : std::string("must be http or https");
}

}  // namespace

int Run(int argc, char** argv) {
  // A write past a file-size limit fails (and is logged) like any other
  // failed write, instead of killing the process without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  RunOptions options;
  std::string dataDir;
  CLI::App cli{"squadforge: the headless game (virtual clock, no window)", "squadforge"};
  cli.set_version_flag("--version", std::string("squadforge ") + SQUADFORGE_VERSION);
  auto* dataDirOption = cli.add_option("--data-dir", dataDir, "Folder for saves, settings and logs")
                            ->default_str(engine::DataFolder::Default().string())
                            ->check(CLI::Validator([](std::string& value) { return CheckDataFolder(value); },
                                                   "FOLDER", "a folder of its own"));
  (void)dataDirOption;
  std::string contentDir;
  cli.add_option("--content-dir", contentDir,
                 "Folder holding the game's content (default: share/squadforge beside the executable's bin/)");
  cli.add_option("--seed", options.seed, "Seed of the random source, so runs replay")
      ->check(CLI::Validator([](std::string& value) { return CheckSeed(value); }, "N", "0 to 4294967295"))
      ->capture_default_str();
  // CLI11's range test lets NaN through (every comparison with it is false).
  cli.add_option("--seconds", options.seconds, "Stop after this much game time")
      ->check(CLI::Validator(
          [](std::string& value) {
            char* end = nullptr;
            const double v = std::strtod(value.c_str(), &end);
            if (end == value.c_str() || *end != '\0' || !std::isfinite(v) || v < 0.001 || v > 1.0e7)
              return std::string("must be a number of seconds from 0.001 to 10000000");
            return std::string();
          },
          "SECONDS", "finite, 0.001 to 1e7"))
      ->capture_default_str();
  auto* levelsOption = cli.add_option("--levels", options.levels, "Play this many levels through the headless player")
                           ->check(CLI::Range(0, 100000));
  std::string inputFile;
  cli.add_option("--input", inputFile,
                 "Play this script of timed actions instead of the built-in player, one a line: "
                 "'<seconds> press|move <x> <y>', '<seconds> release', or '<seconds> focus-lost|focus-regained' "
                 "(the game loses or regains the focus); not with --levels")
      ->excludes(levelsOption)
      ->check(CLI::Validator(
          [](std::string& value) { return value.empty() ? std::string("the script name must not be empty") : std::string(); },
          "FILE", "not empty"));
  std::string conversionFile;
  cli.add_option("--conversion", conversionFile,
                 "Have the local attribution platform report the conversion payload read from this file (a JSON "
                 "object of at most 64 KiB, e.g. {\"is_first_launch\":true,\"campaign\":\"promo_ICD_60_20_40\","
                 "\"install_time\":\"2024-01-15 10:20:30\"}); without it an organic install is reported, a first "
                 "launch in a fresh data folder");
  cli.add_flag("--developer", options.developer,
               "Turn the developer panels on for this run (level selector, unit selector)");
  bool waitOnTerms = false;
  cli.add_flag("--wait-on-terms", waitOnTerms, "Leave the terms screen unanswered (the run waits there)");
  // The local stand-ins of the ads service's platforms, so every path can be tried.
  std::string consent = "obtained", adFill = "ok", adShow = "reward";
  int initFailures = 0;
  bool offline = false;
  std::string checkUrl = game::ServicePlatforms{}.internetCheckUrl;
  cli.add_option("--consent", consent,
                 "Consent platform's answer: obtained, required (a form the player answers), privacy-options (as "
                 "required, and privacy options are required: the settings page shows its Privacy options button), "
                 "not-required, unknown, error or silent (not-required, error and silence, after a 10 s time-out, "
                 "lead to the game's own terms panel)")
      ->check(CLI::IsMember({"obtained", "required", "privacy-options", "not-required", "unknown", "error", "silent"}))
      ->capture_default_str();
  cli.add_option("--ad-fill", adFill, "Every ad load: ok, silent, or fail:CODE (627 is retried after 60 s)")
      ->check([](const std::string& v) {
        if (v == "ok" || v == "silent") return std::string();
        if (v.rfind("fail:", 0) == 0 && v.size() > 5 && v.find_first_not_of("0123456789", 5) == std::string::npos &&
            v.size() < 14)
          return std::string();
        return std::string("must be ok, silent or fail:CODE");
      })
      ->capture_default_str();
  cli.add_option("--ad-show", adShow, "How every ad ends: reward (watched, then closed), close or fail (not displayed)")
      ->check(CLI::IsMember({"reward", "close", "fail"}))
      ->capture_default_str();
  cli.add_option("--ad-init-failures", initFailures, "The ad mediation's first this many starts fail")
      ->check(CLI::Range(0, 1000));
  cli.add_flag("--offline", offline, "The device reports no network (the internet check fails at once)");
  cli.add_option("--internet-check-url", checkUrl, "Address the internet check sends its HEAD request to (http/https)")
      ->check(CheckHttpAddress)
      ->capture_default_str();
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
  auto& platforms = options.platforms;
  if (!conversionFile.empty()) {
    std::string error;
    platform::LocalAttributionSettings attribution;
    if (!ReadConversionPayload(conversionFile, attribution.conversionPayload.emplace(), error)) {
      std::fprintf(stderr, "squadforge: error: %s (see --help)\n", error.c_str());
      return 2;
    }
    platforms.attribution = std::make_shared<platform::LocalAttribution>(std::move(attribution));
  }
  options.acceptTerms = !waitOnTerms;

  platform::MediationScript ads;
  ads.initFailures = initFailures;
  platform::LoadStep load;
  if (adFill == "silent") load.kind = platform::LoadStep::Kind::Silent;
  if (adFill.rfind("fail:", 0) == 0) load = {platform::LoadStep::Kind::Fail, std::stoi(adFill.substr(5)), 2.0};
  platform::ShowStep show = adShow == "close"  ? platform::ShowStep::CloseOnly
                            : adShow == "fail" ? platform::ShowStep::DisplayFailure
                                               : platform::ShowStep::RewardThenClose;
  for (platform::AdScript* kind : {&ads.rewarded, &ads.interstitial}) {
    kind->loads = {load};
    kind->shows = {show};
  }
  ads.banner = load;
  platform::ConsentScript consentScript;
  using Answer = platform::ConsentScript::Answer;
  using Status = platform::ConsentStatus;
  if (consent == "error") consentScript.update = Answer::Error;
  if (consent == "silent") consentScript.update = Answer::Silence;
  if (consent == "required" || consent == "privacy-options") consentScript.statusAfterUpdate = Status::Required;
  if (consent == "privacy-options") consentScript.privacyOptions = platform::PrivacyOptionsStatus::Required;
  if (consent == "not-required") consentScript.statusAfterUpdate = Status::NotRequired;
  if (consent == "unknown") consentScript.statusAfterUpdate = Status::Unknown;
  platforms.mediation = std::make_shared<platform::ScriptedAdMediation>(ads);
  platforms.consent = std::make_shared<platform::ScriptedConsent>(consentScript);
  platforms.reachability = std::make_shared<platform::FixedReachability>(!offline);
  platforms.internetCheckUrl = checkUrl;
  options.inputScript = inputFile;
  options.contentDir = contentDir;
  options.dataDir = dataDir.empty() ? engine::DataFolder::Default() : std::filesystem::path(dataDir);
  return RunHeadless(options);
}

}  // namespace app
