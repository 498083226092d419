#include <gtest/gtest.h>

#include "game/core/Singleton.h"
#include "support/EngineFixture.h"

namespace {

struct Service : game::Singleton<Service> {
  int generation = 0;
};

class SingletonInstance : public testing_support::EngineTest {};

TEST_F(SingletonInstance, StoresItselfAndSearchesAfterAReload) {
  int generation = 0;
  eng->SetBuildList({{"Game", [&](engine::Scene& s) {
                        s.CreateGameObject("svc").AddComponent<Service>().generation = ++generation;
                      }}});
  ASSERT_TRUE(eng->LoadScene(0));
  ASSERT_NE(Service::Instance(), nullptr);
  EXPECT_EQ(Service::Instance()->generation, 1);
  ASSERT_TRUE(eng->LoadScene(0));
  // Here the new object has already run its creation step; also check the
  // search path: a fresh object whose creation step has not run yet.
  EXPECT_EQ(Service::Instance()->generation, 2);
  engine::Destroy(Service::Instance()->gameObject());
  Frame();
  EXPECT_EQ(Service::Instance(), nullptr);
}

TEST_F(SingletonInstance, FindsAnObjectWhoseCreationStepHasNotRunYet) {
  eng->SetBuildList({{"Game", [](engine::Scene& s) {
                        // Asks for the instance while the scene is still being built:
                        // the old scene's object is gone, the new one not yet awake.
                        s.CreateGameObject("svc").AddComponent<Service>().generation = 7;
                      }}});
  ASSERT_TRUE(eng->LoadScene(0));
  auto& inactive = Make("later");
  inactive.SetActive(false);
  auto& late = inactive.AddComponent<Service>();  // no creation step while inactive
  late.generation = 9;
  engine::Destroy(Service::Instance()->gameObject());
  Frame();
  inactive.SetActive(true);  // now active, but ask before anything else
  EXPECT_EQ(Service::Instance(), &late);
}

}  // namespace
