#pragma once
// The game scene with the player's vehicle built (0.5 s after start), on an
// ordinary level or on the bonus level, and the gestures a player makes.
#include <algorithm>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/input/Pointer.h"
#include "engine/storage/FileIO.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/data/VehicleContent.h"
#include "game/ui/ScreenFlow.h"
#include "support/GameFixture.h"

namespace vehicle_test {

class Vehicle : public testing_support::GameTest {
 protected:
  void Start(double seconds = 0.7) {
    LoadGameScene();
    Advance(seconds);
  }
  /// The bonus level comes next: its scene has no board, the vehicle stands
  /// on its tower point.
  void StartBonusLevel(double seconds = 0.7) {
    engine::WriteTextFileAtomic(folder / "Level", R"({"bonusMapType":0,"isBonusLevel":true,"level":6,"map":6})");
    Start(seconds);
  }
  const game::VehicleContent& V() { return *content().vehicle; }
  /// Where a finger aims on the bonus level: above the stick's half of the screen.
  static engine::Vector2 AimSpot() { return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.55f}; }
  /// A press, a drag of `by` in steps of at most 20 pixels a frame, and the release.
  void Drag(engine::Vector2 by, bool release = true) {
    engine::Vector2 at = AimSpot();
    engine::Pointer::Press(at);
    Frame();
    const int steps = static_cast<int>(engine::Magnitude(by) / 20) + 1;
    for (int i = 0; i < steps; ++i) {
      at = at + by * (1.0f / static_cast<float>(steps));
      engine::Pointer::MoveTo(at);
      Frame();
    }
    if (!release) return;
    engine::Pointer::Release();
    Frame();
  }
};

/// How many times the clip was heard since the engine started.
inline long Heard(const std::string& clip) {
  const auto& played = engine::AudioBackend::Current().played();
  return std::count_if(played.begin(), played.end(), [&](const engine::PlayedSound& s) { return s.clip == clip; });
}

// Presses the attack button as a player would (the curtain must be open).
inline void PressAttack(engine::Engine& eng) {
  auto* attack = engine::FindFirstObjectOfType<game::AttackButton>();
  engine::Rect a = attack->GetComponent<engine::RectTransform>()->ScreenRect();
  engine::Pointer::Press({a.x + a.width / 2, a.y + a.height / 2});
  eng.Step();
  engine::Pointer::Release();
  eng.Advance(0.2);
}

}  // namespace vehicle_test
