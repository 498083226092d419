#include <gtest/gtest.h>

#include "engine/di/Container.h"
#include "support/EngineFixture.h"

namespace {

struct Greeter {
  virtual int Greet() const = 0;

 protected:
  ~Greeter() = default;
};

struct Host : engine::Component, Greeter {
  int Greet() const override { return 7; }
};

class ContainerTest : public testing_support::EngineTest {};

TEST_F(ContainerTest, AServiceBoundAsItsInterfaceResolvesThereUntilItsObjectGoes) {
  auto& host = Make("host").AddComponent<Host>();
  engine::Container parent;
  engine::Container child(&parent);
  parent.BindAs<Greeter>(host);
  ASSERT_EQ(child.Resolve<Greeter>(), &host) << "found through the parent";
  EXPECT_EQ(child.Resolve<Greeter>()->Greet(), 7);
  EXPECT_EQ(child.Resolve<Host>(), nullptr) << "bound as the interface only";

  engine::Destroy(host.gameObject());
  Frame();
  EXPECT_EQ(child.Resolve<Greeter>(), nullptr);
}

TEST_F(ContainerTest, AnInterfaceBindingMovesWithItsObject) {
  auto& host = Make("host").AddComponent<Host>();
  engine::Container from, to;
  from.BindAs<Greeter>(host);
  from.MoveBindingsOf(host.gameObject(), to);
  EXPECT_EQ(from.Resolve<Greeter>(), nullptr);
  EXPECT_EQ(to.Resolve<Greeter>(), &host);
}

}  // namespace
