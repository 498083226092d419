// What vehicle.json must hold: a camera for each camera type, and a body's
// controller that exists and plays the states the body uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/FileIO.h"
#include "game/data/Content.h"
#include "game/data/VehicleContent.h"
#include "support/TempDataFolder.h"

namespace {

// The content loaded with one change to vehicle.json: the error it gives, empty when it loads.
std::string VehicleContentError(const std::function<void(nlohmann::ordered_json&)>& change) {
  auto folder = testing_support::UniqueTempFolder();
  std::filesystem::create_directories(folder);
  for (const auto& entry : std::filesystem::directory_iterator(game::Content::DefaultFolder()))
    std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
  auto json = nlohmann::ordered_json::parse(engine::ReadTextFile(folder / "vehicle.json").value());
  change(json);
  engine::WriteTextFileAtomic(folder / "vehicle.json", json.dump());
  std::string error;
  try {
    game::Content::Load(folder);
  } catch (const game::ContentError& e) {
    error = e.what();
  }
  std::filesystem::remove_all(folder);
  return error;
}

TEST(VehicleContent, TheCameraListNeedsTen) {
  const std::string error = VehicleContentError([](auto& json) { json["cameras"]["list"].erase(json["cameras"]["list"].size() - 1); });
  EXPECT_NE(error.find("one per camera type"), std::string::npos) << "nine cameras loaded: " << error;
}

TEST(VehicleContent, EachBodyNamesAControllerWithTheStatesItPlays) {
  struct Case {
    std::function<void(nlohmann::ordered_json&)> change;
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
