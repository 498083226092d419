/*
 * Gives the physics tests short helpers for placing named objects with colliders, recording
 * trigger events and advancing the simulation. Box, Sphere and Ball rest on At, which positions
 * the object and sets its layer before a collider is added. Listen attaches a TriggerLog that
 * writes to the fixture's own lines, so several listeners share one log in the order of their
 * events. Steps then drives the engine one fixed step at a time.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerListener.h"
#include "support/EngineFixture.h"

namespace physics_test {

using engine::Vector3;

/// Writes "<own object> enter|exit <other collider's object>" to a log the test owns.
class TriggerLog : public engine::Component, public engine::TriggerListener {
 public:
  // Must point to a log before the first event, because both handlers write through it. Listen
  // sets it right after adding the component.
  std::vector<std::string>* lines = nullptr;
  // Optional. It runs after the line is written, so whatever it sets off is logged behind the
  // enter that caused it.
  std::function<void(engine::Collider&)> onEnter;

  void OnTriggerEnter(engine::Collider& other) override {
    lines->push_back(name() + " enter " + other.name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(engine::Collider& other) override { lines->push_back(name() + " exit " + other.name()); }
};

class PhysicsFixture : public testing_support::EngineTest {
 protected:
  engine::GameObject& At(const char* name, Vector3 position, int layer = 0) {
    auto& g = Make(name);
    g.transform().SetPosition(position);
    g.layer = layer;
    return g;
  }
  engine::BoxCollider& Box(const char* name, Vector3 position, Vector3 size = {1, 1, 1}, int layer = 0) {
    auto& box = At(name, position, layer).AddComponent<engine::BoxCollider>();
    box.size = size;
    return box;
  }
  engine::SphereCollider& Sphere(const char* name, Vector3 position, float radius = 0.5f, int layer = 0) {
    auto& sphere = At(name, position, layer).AddComponent<engine::SphereCollider>();
    sphere.radius = radius;
    return sphere;
  }
  /// A dynamic sphere.
  engine::Rigidbody& Ball(const char* name, Vector3 position, float radius = 0.5f) {
    auto& sphere = Sphere(name, position, radius);
    // The body joins the sphere's own object; collider and Rigidbody together make the ball
    // dynamic.
    return sphere.gameObject().AddComponent<engine::Rigidbody>();
  }
  TriggerLog& Listen(engine::GameObject& g) {
    auto& l = g.AddComponent<TriggerLog>();
    l.lines = &lines;
    return l;
  }
  /// Frames of exactly one fixed step each.
  void Steps(int count) {
    for (int i = 0; i < count; ++i) eng->Step(engine::Engine::FIXED_STEP);
  }

  std::vector<std::string> lines;
};

}  // namespace physics_test
