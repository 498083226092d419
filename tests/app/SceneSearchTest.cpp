#include "app/SceneSearch.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace {

struct Station : engine::Component {};

class KeptServiceTest : public testing_support::EngineTest {
 protected:
  Station& MakeStation(const char* name) {
    auto& station = Make(name).AddComponent<Station>();
    eng->activeScene().container().BindInstance<Station>(station);
    return station;
  }
  app::KeptService<Station> kept;
};

// The kept answer is the one Service<T>() gives at each step: none yet, one
// bound later with the hierarchy unchanged, one bound over it as another
// object joins, none once that one is gone.
TEST_F(KeptServiceTest, AnswersAsTheContainerDoes) {
  auto& first = Make("first").AddComponent<Station>();
  EXPECT_EQ(kept.get(), nullptr);
  eng->activeScene().container().BindInstance<Station>(first);  // no change to the hierarchy
  EXPECT_EQ(kept.get(), &first);
  Frame();
  EXPECT_EQ(kept.get(), &first);
  Station& second = MakeStation("second");
  EXPECT_EQ(kept.get(), &second);
  engine::Destroy(second.gameObject());
  Frame();
  EXPECT_EQ(kept.get(), nullptr);
  EXPECT_EQ(kept.get(), app::Service<Station>());
}

}  // namespace
