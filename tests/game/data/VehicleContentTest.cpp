// What vehicle.json must hold: a camera for each camera type, and a body's
// controller that exists and plays the states the body uses.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ContentFolder.h"
#include "game/data/Content.h"
#include "game/data/VehicleContent.h"

namespace {

using data_test::Json;

class VehicleContent : public data_test::ContentFolderTest {
 protected:
  void SetUp() override { CopyShipped(); }
  /// The content loaded with one change to vehicle.json: the error it gives, empty when it loads.
  std::string VehicleContentError(const std::function<void(Json&)>& change) {
    Json json = Shipped("vehicle.json");
    change(json);
    Write("vehicle.json", json.dump());
    return ErrorOf([&] { game::Content::Load(dir); });
  }
};

TEST_F(VehicleContent, TheCameraListNeedsTen) {
  const std::string error = VehicleContentError([](auto& json) { json["cameras"]["list"].erase(json["cameras"]["list"].size() - 1); });
  EXPECT_NE(error.find("one per camera type"), std::string::npos) << "nine cameras loaded: " << error;
}

TEST_F(VehicleContent, EachBodyNamesAControllerWithTheStatesItPlays) {
  struct Case {
    std::function<void(Json&)> change;
    const char* message;
  };
  const Case cases[] = {
      {[](auto& j) { j["vehicle"]["controller"] = "Nope"; }, "vehicle: no controller named 'Nope'"},
      {[](auto& j) { j["goldBodies"][1]["controller"] = "GoldHelicopter"; }, "goldBodies[1]: the controller 'GoldHelicopter' has no state 'Move'"},
      {[](auto& j) { j["goldBodies"][0].erase("controller"); }, "goldBodies[0]"},
      {[](auto& j) { j["animators"][1]["name"] = "Infantry"; }, "'Infantry' is a controller of animators.json"},
      {[](auto& j) { j["animators"][2]["name"] = "PlayerVehicle"; }, "'PlayerVehicle' is used twice"},
  };
  for (const auto& c : cases) {
    const std::string error = VehicleContentError(c.change);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.message << "\n" << error;
  }
  EXPECT_EQ(VehicleContentError([](auto&) {}), "");
}

}  // namespace
