#include "platform/LocalAttribution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempDataFolder.h"

namespace {

class LocalAttributionTest : public testing_support::TempDataFolderTest {
 protected:
  /// What one start of the platform reports as its conversion data.
  std::vector<std::string> Launch(platform::LocalAttributionSettings settings = {}) {
    platform::LocalAttribution attribution(std::move(settings));
    std::vector<std::string> reported;
    auto connection = attribution.onConversionDataSuccess.Subscribe([&](const std::string& s) { reported.push_back(s); });
    attribution.InitSDK("key");
    attribution.StartSDK();
    attribution.Update();
    attribution.Update();
    return reported;
  }
};

// An organic install: the first start in a data folder is the first launch,
// every later one is not; a given payload is reported as it is.
TEST_F(LocalAttributionTest, TheFirstStartInADataFolderIsTheFirstLaunch) {
  EXPECT_EQ(Launch(), std::vector<std::string>{platform::LocalAttribution::ORGANIC_FIRST_LAUNCH});
  EXPECT_EQ(Launch(), std::vector<std::string>{platform::LocalAttribution::ORGANIC_PAYLOAD});
  const std::string payload = R"({"is_first_launch":true,"campaign":"promo"})";
  EXPECT_EQ(Launch({payload}), std::vector<std::string>{payload});
}

}  // namespace
