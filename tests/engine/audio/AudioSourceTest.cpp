/*
 * Checks audio playback without listening to anything: sources play clips, and the tests read what
 * AudioBackend recorded and ask the source whether it is still playing. Clips are registered by
 * name with a length in seconds, and that length alone decides when a sound ends as the tests
 * advance game time. The record belongs to the engine's backend module, while volume and pause are
 * set through static AudioListener calls.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "support/EngineFixture.h"

namespace {

using engine::AudioBackend;
using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;

class Audio : public testing_support::EngineTest {
 protected:
  // The timing tests count on these lengths: 0.5 s for "shot" and 2 s for "engine".
  void SetUp() override {
    AudioClip::Register("shot", 0.5f);
    AudioClip::Register("engine", 2.0f);
  }

  // Looks the backend up through eng on each call, so it also works after a test has replaced the
  // engine.
  const std::vector<engine::PlayedSound>& Played() { return eng->Module<AudioBackend>().played(); }
  // The default clip name is empty, which finds the empty clip without a warning and so leaves the
  // log clean for the test.
  AudioSource& Source(const char* name, const char* clip = "") {
    auto& src = Make(name).AddComponent<AudioSource>();
    src.clip = AudioClip::Find(clip);
    return src;
  }
};

TEST_F(Audio, ClipsAreFoundByNameAndAnUnknownNameGivesTheEmptyClipWithAWarning) {
  EXPECT_FLOAT_EQ(AudioClip::Find("engine").length(), 2.0f);
  EXPECT_TRUE(AudioClip::Find("").empty());
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(AudioClip::Find("nope").empty());
  EXPECT_TRUE(log.Contains("nope", engine::LogLevel::Warning));
  // A negative length is stored as 0 instead of being kept or refused.
  AudioClip::Register("broken", -3.0f);
  EXPECT_EQ(AudioClip::Find("broken").length(), 0.0f);
}

TEST_F(Audio, OneShotRecordsItsVolumePitchAndWorldPosition) {
  auto& tank = Make("tank");
  tank.transform().SetPosition({1, 0, 0});
  auto& gun = tank.CreateChild("gun");
  gun.transform().SetLocalPosition({0, 2, 0});
  auto& src = gun.AddComponent<AudioSource>();
  src.SetVolume(0.8f);
  src.pitch = 1.5f;
  src.SetSpatialBlend(1.0f);
  Frame();

  // The recorded volume is 0.8 from the source times 0.5 from the call, 0.4. The position is the
  // child's world position: parent (1, 0, 0) plus local (0, 2, 0).
  src.PlayOneShot(AudioClip::Find("shot"), 0.5f);
  ASSERT_EQ(Played().size(), 1u);
  const auto& s = Played()[0];
  EXPECT_EQ(s.clip, "shot");
  EXPECT_FLOAT_EQ(s.volume, 0.4f);
  EXPECT_FLOAT_EQ(s.pitch, 1.5f);
  EXPECT_EQ(s.position, engine::Vector3(1, 2, 0));
  EXPECT_FLOAT_EQ(s.spatialBlend, 1.0f);
  EXPECT_TRUE(s.oneShot);
  EXPECT_EQ(s.frame, eng->frameCount());
}

TEST_F(Audio, OneShotsOverlapAndEachEndsAfterItsOwnLength) {
  auto& src = Source("gun");
  src.PlayOneShot(AudioClip::Find("shot"));
  // The first shot lasts from 0 to 0.5 s and the second from 0.3 to 0.8 s. The checks fall at 0.6
  // s, when one is left, and at 0.9 s, when both are over.
  Advance(0.3);
  src.PlayOneShot(AudioClip::Find("shot"));
  EXPECT_EQ(Played().size(), 2u);
  Advance(0.3);  // the first is over, the second is not
  EXPECT_TRUE(src.isPlaying());
  Advance(0.3);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(Audio, RecordedVolumeIsSourceTimesScaleTimesListenerAndSilentSoundsStillRecord) {
  struct Row {
    float source, scale, listener;
    bool mute;
    float expected;
  };
  // The last three rows cover out-of-range input: 2 x 3 x 4 is recorded as 1, and a negative
  // source or listener volume as 0. Rows with a result of 0 must still leave one record.
  const Row rows[] = {
      {1.0f, 1.0f, 1.0f, false, 1.0f},  {0.5f, 0.5f, 1.0f, false, 0.25f}, {1.0f, 1.0f, 0.5f, false, 0.5f},
      {0.5f, 1.0f, 0.5f, false, 0.25f}, {1.0f, 1.0f, 0.0f, false, 0.0f},  {1.0f, 1.0f, 1.0f, true, 0.0f},
      {2.0f, 3.0f, 4.0f, false, 1.0f},  {-1.0f, 1.0f, 1.0f, false, 0.0f}, {1.0f, 1.0f, -2.0f, false, 0.0f},
  };
  auto& src = Source("gun");
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.source << " x " << r.scale << " x " << r.listener << " mute " << r.mute);
    // Empties the record so that Played()[0] belongs to the current row.
    eng->Module<AudioBackend>().Clear();
    src.SetVolume(r.source);
    src.mute = r.mute;
    AudioListener::SetVolume(r.listener);
    src.PlayOneShot(AudioClip::Find("shot"), r.scale);
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_FLOAT_EQ(Played()[0].volume, r.expected);
  }
}

TEST_F(Audio, ASwitchedOffSourceOrAMissingClipPlaysNothing) {
  auto& disabled = Source("disabled", "shot");
  disabled.SetEnabled(false);
  auto& inactive = Source("inactive", "shot");
  inactive.gameObject().SetActive(false);
  auto& empty = Source("empty");
  // Both ways of playing are tried on each source. The first two have a valid clip, so only being
  // switched off can stop them; the third is live but has no clip.
  for (AudioSource* src : {&disabled, &inactive, &empty}) {
    src->Play();
    src->PlayOneShot(src->clip);
    EXPECT_FALSE(src->isPlaying());
  }
  EXPECT_TRUE(Played().empty());
  EXPECT_TRUE(log.Contains("disabled", engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("no clip", engine::LogLevel::Warning));
}

TEST_F(Audio, ClipPlaysForItsLengthOverPitchInGameTime) {
  auto& src = Source("motor", "engine");
  src.pitch = 2.0f;  // 2 s clip: 1 s of game time
  src.Play();
  Advance(0.9);
  EXPECT_TRUE(src.isPlaying());
  Advance(0.2);
  EXPECT_FALSE(src.isPlaying());

  src.loop = true;
  src.Play();
  // Looping at pitch 2, the clip comes round about five times in these 5 seconds.
  Advance(5.0);
  EXPECT_TRUE(src.isPlaying());
  src.Stop();
  EXPECT_FALSE(src.isPlaying());
  // One record for each Play call; the repeats of a loop add none.
  EXPECT_EQ(Played().size(), 2u);
}

TEST_F(Audio, TimeScaleZeroAndListenerPauseHoldPlayback) {
  auto& src = Source("motor", "engine");
  src.Play();
  eng->SetTimeScale(0);
  // Each hold lasts 3 s, longer than the 2 s clip, so the clip would have ended if time had
  // counted. Afterwards 1.9 s leaves it playing and 2.1 s in total ends it.
  Advance(3.0);
  EXPECT_TRUE(src.isPlaying());
  eng->SetTimeScale(1);
  AudioListener::SetPause(true);
  Advance(3.0);
  EXPECT_TRUE(src.isPlaying());
  AudioListener::SetPause(false);
  Advance(1.9);
  EXPECT_TRUE(src.isPlaying());
  Advance(0.2);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(Audio, PlayOnAwakePlaysEachTimeTheSourceIsSwitchedOnAndSwitchingOffStopsIt) {
  auto& obj = Make("radio");
  // The object is inactive while the source is added, so clip and loop are in place before
  // switching on triggers the first play.
  obj.SetActive(false);
  auto& src = obj.AddComponent<AudioSource>();
  src.clip = AudioClip::Find("engine");
  src.loop = true;
  obj.SetActive(true);
  EXPECT_TRUE(src.isPlaying());
  obj.SetActive(false);
  EXPECT_FALSE(src.isPlaying());
  obj.SetActive(true);
  ASSERT_EQ(Played().size(), 2u);
  // Playing on awake is recorded as a normal play, not as a one-shot.
  EXPECT_FALSE(Played()[1].oneShot);

  // With playOnAwake off, enabling the source again must leave the count at 2.
  src.playOnAwake = false;
  src.SetEnabled(false);
  src.SetEnabled(true);
  EXPECT_EQ(Played().size(), 2u);
}

TEST_F(Audio, ANewEngineStartsWithAnEmptyRecordAndFullListenerVolume) {
  Source("gun").PlayOneShot(AudioClip::Find("shot"));
  AudioListener::SetVolume(0.2f);
  AudioListener::SetPause(true);
  ASSERT_EQ(Played().size(), 1u);
  // Destroys the old engine before the new one is built. Assigning directly would construct the
  // second engine while the first was still alive.
  eng.reset();
  eng = std::make_unique<engine::Engine>();
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_FALSE(AudioListener::pause());
}

}  // namespace
