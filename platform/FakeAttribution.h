/*
 * Setters keep just their latest value, while revenues, events and log entries pile up in call
 * order, so a test can check both the final setup and the sequence of sends. StartSDK only counts;
 * conversion data reaches listeners through DeliverConversionData alone.
 */
#pragma once
// The install-attribution platform for tests: records every call, and sends
// conversion data only when the test says so.
#include <optional>
#include <string>
#include <vector>

#include "platform/IAttribution.h"

namespace platform {

class FakeAttribution : public IAttribution {
 public:
  struct Revenue {
    AdRevenue revenue;
    TextValues extra;
  };
  struct SentEvent {
    std::string name;
    TextValues values;
  };

  void SetOutOfStore(std::string_view store) override { outOfStore = std::string(store); }
  void SetIsDebug(bool on) override { debug = on; }
  void InitSDK(std::string_view key) override { devKey = std::string(key); }
  void EnableTCFDataCollection(bool on) override { tcfDataCollection = on; }
  void StartSDK() override { ++startCount; }
  void LogAdRevenue(const AdRevenue& revenue, const TextValues& extra) override { revenues.push_back({revenue, extra}); }
  void SendEvent(std::string_view name, const TextValues& values) override {
    // The name is copied into an owned string because the view may not outlive the call.
    events.push_back({std::string(name), values});
  }
  // Keeps the method name and drops the text.
  void AFLog(std::string_view method, std::string_view) override { logs.emplace_back(method); }

  /// Reports conversion data now.
  void DeliverConversionData(const std::string& json) { onConversionDataSuccess.Invoke(json); }

  // Empty until SetOutOfStore is called, which tells no call apart from one with an empty name.
  std::optional<std::string> outOfStore;
  bool debug = false;
  std::optional<std::string> devKey;
  bool tcfDataCollection = false;
  int startCount = 0;
  std::vector<Revenue> revenues;
  std::vector<SentEvent> events;
  std::vector<std::string> logs;
};

}  // namespace platform
