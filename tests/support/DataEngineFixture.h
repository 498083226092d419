#pragma once
// A fresh engine on the virtual clock over a fresh data folder (and so a
// fresh key-value store), without the game's content.
#include <filesystem>

#include "engine/storage/DataFolder.h"
#include "game/services/ServiceLinks.h"
#include "platform/ScriptedAdMediation.h"
#include "platform/ScriptedConsent.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

namespace testing_support {

class DataEngineTest : public EngineTest {
 protected:
  DataEngineTest() : folder(testing_support::UniqueTempFolder()) { engine::DataFolder::Set(folder); }
  ~DataEngineTest() override {
    eng.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  /// Scripted platforms that start and give consent at once; ads load only
  /// when a test makes them ready.
  static game::ServicePlatforms InstantPlatforms(std::shared_ptr<platform::ScriptedAdMediation> mediation) {
    platform::MediationScript ads;
    ads.initDelay = 0;
    for (auto* kind : {&ads.rewarded, &ads.interstitial}) {
      kind->loads = {platform::LoadStep{platform::LoadStep::Kind::Silent, 0, 0}};
      kind->showSeconds = 1e9;
    }
    if (mediation) mediation->script = ads;
    platform::ConsentScript consent;
    consent.updateDelay = 0;
    return {mediation ? mediation : std::make_shared<platform::ScriptedAdMediation>(ads),
            std::make_shared<platform::ScriptedConsent>(consent), std::make_shared<platform::FixedReachability>(true),
            "http://127.0.0.1:9/"};
  }

  std::filesystem::path folder;
};

}  // namespace testing_support
