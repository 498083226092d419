#include "game/services/PlaytimeDataSaver.h"

#include <climits>
#include <cmath>
#include <utility>

#include "engine/log/Debug.h"
#include "engine/storage/Json.h"
#include "engine/time/Time.h"
#include "game/core/Singleton.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/UtcText.h"

namespace game {

std::string PlaytimeData::ToString() const {
  return engine::Format("rewards={0}, inters={1}, prevValue={2}, tut={3}, installDate = {4}", rewardsCounter,
                        intersCounter, prevSessionsPlaytime, tutorialComplete, UtcToIso(installDate));
}

std::string PlaytimeDateText(UtcTime date) { return UtcToIso(date); }

namespace {

// Field readers that refuse, rather than convert, a value of the wrong kind
// or size; they throw engine::JsonError.
[[noreturn]] void WrongKind(const char* key) {
  throw engine::JsonError(engine::Format("{0} is of the wrong kind", key));
}

template <class N>
int IntValue(N n, const char* key) {
  // std::in_range compares by value across signed and unsigned types, so 3000000000 is refused
  // instead of wrapping to a negative int.
  if (!std::in_range<int>(n)) throw engine::JsonError(engine::Format("{0} is out of range", key));
  return static_cast<int>(n);
}

double FiniteValue(double d, const char* key) {
  // A NaN total would make every threshold comparison false, so neither NaN nor infinity may enter
  // the record.
  if (!std::isfinite(d)) throw engine::JsonError(engine::Format("{0} is out of range", key));
  return d;
}

UtcTime DateValue(const std::string& text, const char* key) {
  std::optional<UtcTime> date = ParseUtcText(text);
  if (!date) throw engine::JsonError(engine::Format("{0} is not a date", key));
  return *date;
}

}  // namespace

void SfWriteJson(engine::JsonOut json, const PlaytimeData& data) {
  json.EmptyObject();
  json.Field("rewardsCounter").Integer(data.rewardsCounter);
  json.Field("intersCounter").Integer(data.intersCounter);
  json.Field("prevSessionsPlaytime").Number(data.prevSessionsPlaytime);
  json.Field("tutorialComplete").Boolean(data.tutorialComplete);
  json.Field("installDate").Text(PlaytimeDateText(data.installDate));
}

void SfReadJson(engine::JsonIn json, PlaytimeData& data) {
  if (!json.IsObject()) throw engine::JsonError("the play-time record must be a JSON object");
  // Resetting first gives absent fields their defaults rather than whatever the caller's object
  // held before.
  data = PlaytimeData{};
  auto readInt = [&](const char* key, int& out) {
    auto v = json.Find(key);
    if (!v) return;
    if (v->IsUnsigned())
      out = IntValue(v->Unsigned(), key);
    else if (v->IsInteger())
      out = IntValue(v->Integer(), key);
    else
      WrongKind(key);
  };
  readInt("rewardsCounter", data.rewardsCounter);
  readInt("intersCounter", data.intersCounter);
  if (auto v = json.Find("prevSessionsPlaytime")) {
    if (!v->IsNumber()) WrongKind("prevSessionsPlaytime");
    data.prevSessionsPlaytime = FiniteValue(v->Number(), "prevSessionsPlaytime");
  }
  if (auto v = json.Find("tutorialComplete")) {
    if (!v->IsBoolean()) WrongKind("tutorialComplete");
    data.tutorialComplete = v->Boolean();
  }
  if (auto v = json.Find("installDate")) {
    if (!v->IsText()) WrongKind("installDate");
    data.installDate = DateValue(v->Text(), "installDate");
  }
}

PlaytimeData PlaytimeDataSaver::SavedData() {
  if (std::optional<PlaytimeData> saved = ScrambledRecord::Load<PlaytimeData>(AM_PLAYTIME_DATA)) return *saved;
  // The fresh record is returned but not stored here; its install date reaches the store only with
  // a later SetSavedData.
  PlaytimeData fresh;
  fresh.installDate = UtcNow();
  return fresh;
}

void PlaytimeDataSaver::SetSavedData(const PlaytimeData& data) { ScrambledRecord::Save(AM_PLAYTIME_DATA, data); }

// The first saver of a run owns the clock and starts it from 0.
void PlaytimeDataSaver::Inject(engine::Container& c) {
  ads_ = c.Resolve<AdsManager>();
  analytics_ = c.Resolve<AnalyticsManager>();
}

// Only this binds a saver, and only when none is bound; only OnDestroy
// forgets it.  So the saver that bound itself here stays the bound one until
// it goes, and it notes so once rather than asking the containers each frame.
void PlaytimeDataSaver::Awake() {
  if (BoundService<PlaytimeDataSaver>()) return;
  BindService(*this);
  ownsClock_ = BoundService<PlaytimeDataSaver>() == this;
}

void PlaytimeDataSaver::Start() {
  if (!playtimeData_) playtimeData_ = SavedData();
  AimAtNextThreshold();
  ads_->e_onAdShown.Subscribe(*this, [this](const AdInfo& info) { OnAdWatched(info); });
}

// Converts a lifetime threshold into a goal on this run's clock. With 50 s from earlier runs and
// the clock at 0, the next limit is 60 and the goal 10. Past the last threshold the limit is -1,
// which Update's check for at least 1 turns into no further events.
void PlaytimeDataSaver::AimAtNextThreshold() {
  m_nextSecondsLimit = GetNextInRange();
  m_thisSessionGoalNext = m_nextSecondsLimit - (playtimeData_ ? playtimeData_->prevSessionsPlaytime : 0.0);
}

void PlaytimeDataSaver::Update() {
  if (skipFrame_) {
    skipFrame_ = false;
    return;
  }
  if (!ownsClock_) return;
  if (playtimeData_) timeUnscaled_ += engine::Time::unscaledDeltaTime();
  // One threshold a frame.
  if (m_nextSecondsLimit >= 1 && timeUnscaled_ >= m_thisSessionGoalNext) {
    analytics_->CustomEvent("playtime", {{"time", m_nextSecondsLimit}}, m_nextSecondsLimit > 50);
    AimAtNextThreshold();
  }
}

void PlaytimeDataSaver::OnDestroy() {
  ForgetService(*this);
}

// The time spent away is not counted in the first frame back.  The stored
// record is the loaded one plus this run's whole clock, so saving twice
// counts nothing twice.
void PlaytimeDataSaver::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) return;
  skipFrame_ = true;
  if (!playtimeData_) return;
  // Adding the clock to a copy leaves the held base unchanged. With 100 s loaded, saves at clock
  // 30 and 45 store 130 and 145, not 130 and 175.
  PlaytimeData copy = *playtimeData_;
  copy.prevSessionsPlaytime += timeUnscaled_;
  SetSavedData(copy);
}

double PlaytimeDataSaver::TotalPlaytimeSec() const {
  return playtimeData_ ? playtimeData_->prevSessionsPlaytime + timeUnscaled_ : 0.0;
}

void PlaytimeDataSaver::SetTutorialComplete(bool complete) {
  if (playtimeData_) playtimeData_->tutorialComplete = complete;
}

// The comparison is strict, so a total of exactly 60 yields 180 and the threshold just reached is
// not picked again.
int PlaytimeDataSaver::GetNextInRange() const {
  double total = TotalPlaytimeSec();
  for (std::size_t i = 1; i < m_secondsArray.size(); ++i)
    if (m_secondsArray[i] > total) return m_secondsArray[i];
  return -1;
}

std::string PlaytimeDataSaver::GetRangeString() const {
  double total = TotalPlaytimeSec();
  // Each range includes its lower bound and excludes its upper one: a total of exactly 60 gives
  // "[60..180]".
  for (std::size_t i = 0; i + 1 < m_secondsArray.size(); ++i)
    if (total < m_secondsArray[i + 1]) return engine::Format("[{0}..{1}]", m_secondsArray[i], m_secondsArray[i + 1]);
  return engine::Format(">{0}]", m_secondsArray.back());
}

void PlaytimeDataSaver::OnAdWatched(const AdInfo& info) {
  // Banners are not counted; any other kind that is not rewarded goes to the interstitial counter.
  if (info.AdType == ads::EAdType::BANNER) return;
  OnAdWatched(info.AdType == ads::EAdType::REWARDED);
}

void PlaytimeDataSaver::OnAdWatched(bool rewarded) {
  if (!playtimeData_) return;
  int& counter = rewarded ? playtimeData_->rewardsCounter : playtimeData_->intersCounter;
  if (counter < INT_MAX) ++counter;
  std::string name = rewarded ? "rewarded" : "inter";
  name += counter <= 20 ? engine::Format("_{0}", counter) : std::string("_20+");
  AnalyticsParams params;
  params.Set("playtime_range", GetRangeString());
  params.Set("internet", ads_->IsNetworkReachable());
  analytics_->CustomEvent(name, params, false);
}

}  // namespace game
