#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/core/Transform.h"
#include "support/EngineFixture.h"
#include "support/Near.h"

namespace {

using engine::Vector3;

using testing_support::ExpectNear;

using TransformTest = testing_support::EngineTest;

// World values are kept between reads: every change above a transform must
// reach it, however deep, and whichever way the change was made.
TEST_F(TransformTest, WorldValuesFollowEveryChangeAboveThem) {
  auto& root = Make("Root");
  auto& mid = root.CreateChild("Mid");
  auto& leaf = mid.CreateChild("Leaf");
  mid.transform().SetLocalPosition({0, 0, 2});
  leaf.transform().SetLocalPosition({1, 0, 0});
  ExpectNear(leaf.transform().position(), {1, 0, 2}, "first read");

  root.transform().SetLocalPosition({10, 0, 0});
  ExpectNear(leaf.transform().position(), {11, 0, 2}, "the root moved");
  root.transform().SetLocalEulerAngles({0, 90, 0});
  ExpectNear(leaf.transform().position(), {12, 0, -1}, "the root turned");
  ExpectNear(leaf.transform().forward(), {1, 0, 0}, "the leaf turned with it");
  root.transform().SetLocalScale({2, 2, 2});
  ExpectNear(leaf.transform().position(), {14, 0, -2}, "the root grew");
  ExpectNear(leaf.transform().lossyScale(), {2, 2, 2}, "the leaf grew with it");

  // A read of the middle alone leaves the leaf to catch up on its own.
  mid.transform().SetPosition({0, 0, 0});
  ExpectNear(mid.transform().position(), {0, 0, 0}, "the middle placed in the world");
  ExpectNear(leaf.transform().position(), {0, 0, -2}, "the leaf went with the middle");

  auto& other = Make("Other");
  other.transform().SetPosition({0, 5, 0});
  leaf.transform().SetParent(&other.transform(), false);
  ExpectNear(leaf.transform().position(), {1, 5, 0}, "moved under another parent, keeping its local pose");
  other.transform().Translate({0, 1, 0});
  ExpectNear(leaf.transform().position(), {1, 6, 0}, "the new parent moves it");
  root.transform().SetLocalPosition({-50, 0, 0});
  ExpectNear(leaf.transform().position(), {1, 6, 0}, "the old parent no longer does");
}

// Whatever is read in whatever order, a world value equals the one composed
// afresh from the local values up the chain: the kept values, the kept world
// matrices, the skipped walks below already-dirty transforms and the moves of
// branches to other parents never leave a stale one behind.
TEST_F(TransformTest, AnyOrderOfChangesAndReadsMatchesAFreshComposition) {
  // A root with two branches, one of them three deep.
  auto& root = Make("Root");
  auto& a = root.CreateChild("A");
  auto& a1 = a.CreateChild("A1");
  auto& a2 = a1.CreateChild("A2");
  auto& b = root.CreateChild("B");
  engine::GameObject* nodes[] = {&root, &a, &a1, &a2, &b};
  // Up the objects' own parent links, not the transforms' kept ones.
  auto up = [](const engine::Transform* t) {
    const engine::GameObject* p = t->gameObject().parent();
    return p ? &p->transform() : nullptr;
  };
  auto fresh = [&](const engine::Transform& t) {
    engine::Matrix4x4 m = engine::Matrix4x4Identity();
    for (const engine::Transform* p = &t; p; p = up(p))
      m = engine::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
    return m;
  };
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (int step = 0; step < 2000; ++step) {
    engine::Transform& t = nodes[next(5)]->transform();
    const float v = static_cast<float>(next(200)) * 0.05f - 5.0f;
    switch (next(10)) {
      case 0: t.SetLocalPosition({v, 1, -v}); break;
      case 1: t.SetLocalEulerAngles({0, v * 30, v}); break;
      case 2: t.SetLocalScale({1 + 0.1f * static_cast<float>(next(5)), 1, 2}); break;
      case 3: t.SetPosition({v, -v, 0.5f}); break;
      case 4: {
        // A2 or B moves under another node that is not below it (or to the scene root).
        engine::Transform& moved = (next(2) ? a2 : b).transform();
        engine::GameObject* to = nodes[next(5)];
        if (to->transform().IsChildOf(moved)) break;
        moved.SetParent(next(4) == 0 ? nullptr : &to->transform(), next(2) == 0);
        break;
      }
      default: {
        // A read of one kind; the others stay as they were.
        const engine::Matrix4x4 expected = fresh(t);
        const Vector3 local(0.5f, -1, 2);
        const char* what = "?";
        Vector3 got, want;
        switch (next(4)) {
          case 0: what = "position"; got = t.position(); want = engine::MultiplyPoint(expected, Vector3(0, 0, 0)); break;
          case 1: {
            what = "forward";
            engine::Quaternion q = engine::QuaternionIdentity();
            for (const engine::Transform* p = &t; p; p = up(p)) q = p->localRotation() * q;
            got = t.forward();
            want = q * engine::Forward();
            break;
          }
          case 2: what = "TransformPoint"; got = t.TransformPoint(local); want = engine::MultiplyPoint(expected, local); break;
          default:
            what = "InverseTransformPoint";
            got = t.InverseTransformPoint(engine::MultiplyPoint(expected, local));
            want = local;
            break;
        }
        EXPECT_NEAR(got.x, want.x, 2e-3f) << what << " of " << t.gameObject().name() << " at step " << step;
        EXPECT_NEAR(got.y, want.y, 2e-3f) << what << " of " << t.gameObject().name() << " at step " << step;
        EXPECT_NEAR(got.z, want.z, 2e-3f) << what << " of " << t.gameObject().name() << " at step " << step;
        if (HasFailure()) return;
      }
    }
  }
}

// Destroying a parent or a child that was read, and moving a read child away
// from a parent that is destroyed later, leaves every survivor following its
// own parent (and under the sanitizers, nothing reads freed memory).
TEST_F(TransformTest, DestroyedParentsAndChildrenLeaveTheOthersFollowingTheirParents) {
  auto& keep = Make("Keep");
  auto& gone = Make("Gone");
  auto& stays = gone.CreateChild("Stays");
  auto& dies = gone.CreateChild("Dies");
  auto& leaves = gone.CreateChild("Leaves");
  for (auto* g : {&stays, &dies, &leaves}) g->transform().SetLocalPosition({1, 0, 0});
  for (auto* g : {&stays, &dies, &leaves}) ExpectNear(g->transform().position(), {1, 0, 0}, "read once");

  engine::Destroy(dies);
  Frame();
  gone.transform().SetPosition({0, 3, 0});
  ExpectNear(stays.transform().position(), {1, 3, 0}, "a sibling destroyed");

  leaves.transform().SetParent(&keep.transform(), false);
  ExpectNear(leaves.transform().position(), {1, 0, 0}, "moved under another parent");
  auto& grandchild = stays.CreateChild("Grandchild");
  ExpectNear(grandchild.transform().position(), {1, 3, 0}, "read under the doomed parent");
  engine::Destroy(gone);
  Frame();
  keep.transform().SetPosition({0, 0, 5});
  ExpectNear(leaves.transform().position(), {1, 0, 5}, "its parent moved after the old one was destroyed");
  auto& late = keep.CreateChild("Late");
  ExpectNear(late.transform().position(), {0, 0, 5}, "a new child of the surviving parent");
  keep.transform().SetPosition({0, 0, 0});
  ExpectNear(late.transform().position(), {0, 0, 0}, "both children follow");
  ExpectNear(leaves.transform().position(), {1, 0, 0}, "both children follow");
}

// A move alone makes only the translation column of the world matrix again
// and keeps the world rotation and scale: the matrix and the rotation must
// still be, bit for bit, the ones made afresh, signed zeros and all, after
// each kind of change that touches them.
TEST_F(TransformTest, WorldMatrixAfterMovesIsTheFreshProductBitForBit) {
  auto& root = Make("Root");
  auto& mid = root.CreateChild("Mid");
  auto& leaf = mid.CreateChild("Leaf");
  auto& other = Make("Other");
  root.transform().SetLocalPosition({-3, 0.25f, 7});
  root.transform().SetLocalEulerAngles({10, 33, -4});
  root.transform().SetLocalScale({1.5f, -1, 2});
  mid.transform().SetLocalEulerAngles({0, -90, 0});
  other.transform().SetLocalEulerAngles({0, 180, 0});
  auto same = [](const engine::Matrix4x4& a, const engine::Matrix4x4& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  };
  auto fresh = [](const engine::Transform& t) {
    const engine::GameObject* p = t.gameObject().parent();
    const engine::Matrix4x4 local = engine::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return p ? p->transform().localToWorldMatrix() * local : local;
  };
  const Vector3 moves[] = {{0, 0, 0}, {-0.0f, 0, -0.0f}, {1, -2, 3}, {-0.0f, 5, 0}, {1e-3f, -1e6f, 2}};
  // Each change is followed by moves of both the middle and the leaf.
  const std::function<void()> changes[] = {
      [] {},
      [&] { root.transform().SetLocalPosition({4, -0.0f, -1}); },
      [&] { root.transform().SetLocalEulerAngles({0, 71, 0}); },
      [&] { mid.transform().SetLocalScale({2, 1, -0.5f}); },
      [&] { mid.transform().SetLocalEulerAngles({5, 0, 12}); },
      [&] { leaf.transform().SetLocalEulerAngles({0, 45, 0}); },
      [&] { leaf.transform().SetParent(&other.transform(), false); },
      [&] { leaf.transform().SetParent(nullptr, false); },
      [&] { leaf.transform().SetParent(&mid.transform(), false); },
  };
  int step = 0;
  for (const auto& change : changes) {
    change();
    for (Vector3 m : moves) {
      mid.transform().SetLocalPosition(m);
      leaf.transform().SetLocalPosition(-m);
      for (const auto* t : {&mid.transform(), &leaf.transform()}) {
        // The rotation and scale are read before the matrix, as a mover's children do.
        const engine::GameObject* p = t->gameObject().parent();
        const engine::Quaternion q = p ? p->transform().rotation() * t->localRotation() : t->localRotation();
        const Vector3 s = p ? engine::Scale(p->transform().lossyScale(), t->localScale()) : t->localScale();
        const engine::Quaternion gotQ = t->rotation();
        const Vector3 gotS = t->lossyScale();
        EXPECT_EQ(std::memcmp(&gotQ, &q, sizeof q), 0) << t->gameObject().name() << " rotation at step " << step;
        EXPECT_EQ(std::memcmp(&gotS, &s, sizeof s), 0) << t->gameObject().name() << " scale at step " << step;
        EXPECT_TRUE(same(t->localToWorldMatrix(), fresh(*t))) << t->gameObject().name() << " at step " << step;
      }
      ++step;
    }
  }
}

}  // namespace
