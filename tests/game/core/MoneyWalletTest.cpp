#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/input/Keyboard.h"
#include "game/core/MoneyWallet.h"
#include "support/GameFixture.h"

namespace {

using game::MoneyType;
using game::MoneyWallet;

class MoneyWalletTest : public testing_support::GameTest {
 protected:
  MoneyWallet& Wallet() {
    // Subscribing before the first frame lets the trace catch the start amounts, which that frame
    // announces.
    LoadGameScene();
    auto& w = *MoneyWallet::Instance();
    w.DollarCountChanged.Subscribe([this](int v) { trace += "D" + std::to_string(v) + " "; });
    w.DollarPerLevelChanged.Subscribe([this](int v) { trace += "d" + std::to_string(v) + " "; });
    w.GemCountChanged.Subscribe([this](int v) { trace += "G" + std::to_string(v) + " "; });
    w.GemPerLevelChanged.Subscribe([this](int v) { trace += "g" + std::to_string(v) + " "; });
    return w;
  }
  std::string trace;
};

TEST_F(MoneyWalletTest, FirstRunAnnouncesTheStartAmountsAndWritesNoFile) {
  auto& w = Wallet();
  Frame();
  EXPECT_EQ(trace, "D600 G" + std::to_string(content().economy.gemCount) + " ");
  EXPECT_EQ(w.DollarCount(), content().economy.dollarCount);
  EXPECT_FALSE(std::filesystem::exists(folder / w.saveKey));
}

TEST_F(MoneyWalletTest, AddRaisesTotalThenLevelEarningsAndSaves) {
  auto& w = Wallet();
  Frame();
  trace.clear();
  w.Add(300, MoneyType::Dollar);
  w.Return(50, MoneyType::Dollar);
  w.Get(100, MoneyType::Gem);
  const int gems = content().economy.gemCount - 100;
  EXPECT_EQ(trace, "D900 d300 D950 G" + std::to_string(gems) + " ");
  EXPECT_EQ(w.DollarPerLevel(), 300);
  EXPECT_EQ(testing_support::ReadRaw(folder / w.saveKey),
            R"({"dollarCount":950,"gemCount":)" + std::to_string(gems) + "}");
}

TEST_F(MoneyWalletTest, DebugKeyGivesThousandOfEachAndLevelEarningsResetOnReload) {
  auto& w = Wallet();
  Frame();
  w.Add(10, MoneyType::Gem);
  engine::Keyboard::Press(engine::KeyCode::Space);
  Frame();
  EXPECT_EQ(w.DollarCount(), 1600);
  // The 10 added above plus 1000 from the key.
  const int gems = content().economy.gemCount + 1010;
  EXPECT_EQ(w.GemCount(), gems);
  LoadGameScene();
  Frame();
  EXPECT_EQ(MoneyWallet::Instance()->GemCount(), gems);
  EXPECT_EQ(MoneyWallet::Instance()->GemPerLevel(), 0);
}

TEST_F(MoneyWalletTest, CountsSaturateInsteadOfOverflowing) {
  auto& w = Wallet();
  Frame();
  w.Add(std::numeric_limits<int>::max(), MoneyType::Dollar);
  w.Return(5, MoneyType::Dollar);
  EXPECT_EQ(w.DollarCount(), std::numeric_limits<int>::max());
  // Taking away the lowest int amounts to adding 2147483648, which does not fit an int, so the
  // total stops at the largest one.
  w.Get(std::numeric_limits<int>::min(), MoneyType::Gem);
  EXPECT_EQ(w.GemCount(), std::numeric_limits<int>::max());
}

}  // namespace
