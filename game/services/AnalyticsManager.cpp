#include "game/services/AnalyticsManager.h"

#include <exception>

#include "engine/log/Debug.h"
#include "platform/LocalProductAnalytics.h"

namespace game {

AnalyticsManager::AnalyticsManager(std::shared_ptr<platform::IProductAnalytics> analytics)
    : analytics_(analytics ? std::move(analytics) : std::make_shared<platform::LocalProductAnalytics>()) {}

void AnalyticsManager::Awake() {
  if (instance_) {
    engine::Debug::LogError("Already have Analytics on scene!");
    engine::Destroy(gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(gameObject());
  // Product analytics runs from the start, independent of consent.
  analytics_->Activate(platform::ProductAnalyticsConfig{});
}

void AnalyticsManager::OnDestroy() {
  if (instance_ == this) instance_.Reset();
}

void AnalyticsManager::CustomEvent(std::string_view eventName, const AnalyticsParams& parameters,
                                   bool sendEventsBuffer) {
  AnalyticsManager* self = instance_.get();
  if (!self) {
    engine::Debug::LogError("[Quillfen] Analytics Manager doesn't exist!");
    return;
  }
  try {
    self->analytics_->SendEvent(eventName, parameters.ToJson(), sendEventsBuffer);
  } catch (const std::exception& e) {
    engine::Debug::LogError(engine::Format("[Quillfen] Analytics event {0} was dropped: {1}", eventName, e.what()));
  }
}

}  // namespace game
