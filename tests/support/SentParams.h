#pragma once
// The parameters of an event the fake product analytics kept, as JSON.
#include <nlohmann/json.hpp>

#include "platform/FakeProductAnalytics.h"
#include "platform/JsonLines.h"

namespace testing_support {

/// Null when the event had none.
inline nlohmann::ordered_json ParamsOf(const platform::FakeProductAnalytics::SentEvent& event) {
  return platform::ParamsOf(event.params);
}

}  // namespace testing_support
