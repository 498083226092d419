#pragma once
// Stand-in for the product-analytics platform on a desktop run: each event is
// appended as one JSON line to product_analytics.jsonl in the data folder,
// and so are the attribution data and profile attributes it is given.
#include <filesystem>
#include <optional>

#include "platform/IProductAnalytics.h"

namespace platform {

class LocalProductAnalytics : public IProductAnalytics {
 public:
  static constexpr const char* FILE_NAME = "product_analytics.jsonl";

  /// The file of the current data folder.
  static std::filesystem::path FilePath();

  void Activate(const ProductAnalyticsConfig& config) override;
  /// Writes {"event":NAME,"params":{...},"flush":bool} and a line break.
  void SendEvent(std::string_view name, std::string_view params, bool flush) override;
  /// Every line is on disk as soon as it is sent, so there is nothing to send.
  void FlushEvents() override {}
  /// Writes {"external_attribution":SOURCE,"data":TEXT}.
  void ReportExternalAttribution(std::string_view source, std::string_view data) override;
  /// Writes {"profile":{NAME:VALUE}}.
  void ReportUserProfileAttribute(std::string_view name, std::string_view value) override;

  const std::optional<ProductAnalyticsConfig>& config() const { return config_; }

 private:
  std::optional<ProductAnalyticsConfig> config_;
  std::filesystem::path repairedFile_;  // whose torn last line was cut off
};

}  // namespace platform
