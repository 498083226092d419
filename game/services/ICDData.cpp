#include "game/services/ICDData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log/Debug.h"
#include "game/services/PlaytimeDataSaver.h"

namespace game {

SF_RECORD(ICDData, cooldownGeneral, cooldownSession, cooldownBetween, tutorialRequired, icdSource)

namespace {

// So 60 counts play time, while 0, 1 and 3600 count from the install date.
bool CountsLifetimePlay(int cooldownGeneral) { return cooldownGeneral >= 2 && cooldownGeneral <= 3599; }

// Seconds counted against the general cooldown; infinite when the rule is met
// by having no install date.
double GeneralElapsed(int cooldownGeneral, const PlaytimeDataSaver& saver) {
  if (CountsLifetimePlay(cooldownGeneral)) return saver.TotalPlaytimeSec();
  const PlaytimeData* data = saver.Data();
  if (!data || data->installDate == UtcTime{}) return std::numeric_limits<double>::infinity();
  return SecondsBetween(data->installDate, UtcNow());
}

// The play clock of `saver`; 0 without one.
float Clock(const PlaytimeDataSaver* saver) { return saver ? saver->TimeUnscaled() : 0.0f; }

bool BetweenMet(int cooldownBetween, float last, float clock) {
  return last == 0 || clock - last > static_cast<float>(cooldownBetween);
}

}  // namespace

bool ICDData::IsShowConditionsMet(float lastInterShowTime, const PlaytimeDataSaver* saver) const {
  if (!saver) {
    engine::Debug::LogError("This is Wrong! PlaytimeDataSaver is NULL!");
    return BetweenMet(cooldownBetween, lastInterShowTime, Clock(saver));
  }
  if (tutorialRequired) {
    const PlaytimeData* data = saver->Data();
    if (!data || !data->tutorialComplete) return false;
  }
  if (GeneralElapsed(cooldownGeneral, *saver) < cooldownGeneral) return false;
  if (saver->TimeUnscaled() < static_cast<float>(cooldownSession)) return false;
  return BetweenMet(cooldownBetween, lastInterShowTime, saver->TimeUnscaled());
}

float ICDData::CooldownLeft(float lastInterShowTime, const PlaytimeDataSaver* saver) const {
  float clock = Clock(saver);
  float sessionLeft = static_cast<float>(cooldownSession) - clock;
  if (saver) {
    double elapsed = GeneralElapsed(cooldownGeneral, *saver);
    if (elapsed < cooldownGeneral) {
      float generalLeft = static_cast<float>(cooldownGeneral - static_cast<long long>(std::floor(elapsed)));
      return std::max(generalLeft, sessionLeft);
    }
    if (sessionLeft > 0) return sessionLeft;
  }
  if (lastInterShowTime == 0) return 0;  // nothing shown yet in this run
  return std::max(0.0f, lastInterShowTime + static_cast<float>(cooldownBetween) - clock);
}

std::string ICDData::ToString() const {
  return engine::Format("cooldownGeneral = {0}, cooldownSession = {1}, cooldownBetween = {2},", cooldownGeneral,
                        cooldownSession, cooldownBetween) +
         engine::Format("tutorialRequiredFlag = {0}, icdSource = {1}", tutorialRequired ? "True" : "False",
                        engine::EnumName(icdSource));
}

std::string ICDData::GetCampaignString(std::string_view prefix, std::optional<UtcTime> /*installTime*/) const {
  if (cooldownGeneral < 0) {
    engine::Debug::LogError("Parsing Error! " + ToString());
    return "Error";
  }
  std::string text = engine::Format("{0}_{1}", prefix, cooldownGeneral);
  // A negative session value also drops the between value: 60, -1, 40 gives "ICD_60".
  if (cooldownSession >= 0) {
    text += engine::Format("_{0}", cooldownSession);
    if (cooldownBetween >= 0) text += engine::Format("_{0}", cooldownBetween);
  }
  return text;
}

}  // namespace game
