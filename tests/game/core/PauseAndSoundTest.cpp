/*
 * Checks the pause manager, which passes a pause on to the handlers registered with it, and the
 * audio manager, which plays effects through an engine source. Handlers record their calls in one
 * string, so both the order and a missed or doubled call show up. Played effects are read back
 * from the audio backend.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/time/Time.h"
#include "game/core/AudioManager.h"
#include "game/core/PauseManager.h"
#include "support/EngineFixture.h"

namespace {

struct Mover : engine::Component, game::IPauseHandler {
  std::string* trace = nullptr;
  char id = '?';
  game::PauseManager* manager = nullptr;
  bool unregisterOnPause = false;
  void SetPause(bool p) override {
    *trace += id;
    *trace += p ? '+' : '-';
    // Leaving the list from inside the call must not make the manager skip the next handler: b is
    // still told in the same round, and a is gone from the next.
    if (unregisterOnPause) manager->UnRegister(*this);
  }
};

class PauseAndSound : public testing_support::EngineTest {};

TEST_F(PauseAndSound, PauseReachesHandlersInOrderLogsAndLeavesTimeScale) {
  auto& pm = Make("pause").AddComponent<game::PauseManager>();
  std::string trace;
  auto& a = Make("a").AddComponent<Mover>();
  auto& b = Make("b").AddComponent<Mover>();
  a.trace = b.trace = &trace;
  a.id = 'a';
  b.id = 'b';
  a.manager = &pm;
  a.unregisterOnPause = true;  // changes the list during the call
  pm.Register(a);
  pm.Register(b);
  pm.SetPause(true);
  EXPECT_EQ(trace, "a+b+");
  EXPECT_TRUE(pm.IsPaused());
  EXPECT_TRUE(log.Contains("Pause is True"));
  EXPECT_EQ(engine::Time::timeScale(), 1);
  pm.SetPause(false);
  EXPECT_EQ(trace, "a+b+b-");
}

TEST_F(PauseAndSound, APauseManagerRegisteredWithItselfIsRefused) {
  auto& pm = Make("pause").AddComponent<game::PauseManager>();
  pm.Register(pm);
  pm.SetPause(true);  // would recurse without end
  EXPECT_TRUE(pm.IsPaused());
  EXPECT_TRUE(log.Contains("registered with itself", engine::LogLevel::Error));
}

TEST_F(PauseAndSound, EffectsOverlapAndADisabledManagerPlaysNothing) {
  engine::AudioClip::Register("shot", 0.3f);
  auto& g = Make("audio");
  auto& audio = g.AddComponent<game::AudioManager>();
  game::SoundSO shot{"Shot", "shot", 0.5f, 1.2f};
  audio.PlayEffect(shot);
  audio.PlayEffect(shot);
  // This refers to the backend's own list, so it also shows effects played later.
  auto& played = engine::AudioBackend::Current().played();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(played[0].pitch, 1.2f);
  EXPECT_FLOAT_EQ(played[0].spatialBlend, 1.0f);
  g.GetComponent<engine::AudioSource>()->SetEnabled(false);
  audio.PlayEffect(shot);
  EXPECT_EQ(played.size(), 2u);
  // Registered clips are shared by the process and would carry over into later tests.
  engine::AudioClip::ClearRegistry();
}

}  // namespace
