#include "app/InputScript.h"

#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/input/Pointer.h"

namespace app {

bool InputScript::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  std::string line;
  int number = 0;
  double last = 0;
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    PointerAction a{PointerAction::Kind::Press, 0, {0, 0}};
    std::string verb;
    if (!(words >> a.at)) {
      if (words.eof() && line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank
      error = file.string() + ":" + std::to_string(number) + ": expected a time in seconds";
      return false;
    }
    words >> verb;
    bool ok = true;
    if (verb == "press" || verb == "move") {
      a.kind = verb == "press" ? PointerAction::Kind::Press : PointerAction::Kind::Move;
      ok = static_cast<bool>(words >> a.position.x >> a.position.y);
    } else if (verb == "release") {
      a.kind = PointerAction::Kind::Release;
    } else if (verb == "focus-lost" || verb == "focus-regained") {
      a.kind = verb == "focus-lost" ? PointerAction::Kind::FocusLost : PointerAction::Kind::FocusRegained;
    } else {
      ok = false;
    }
    std::string extra;
    if (!ok || (words >> extra) || a.at < last || !(a.at >= 0)) {
      error = file.string() + ":" + std::to_string(number) +
              ": expected '<time> press|move <x> <y>', '<time> release' or '<time> focus-lost|focus-regained', "
              "times in order";
      return false;
    }
    last = a.at;
    actions_.push_back(a);
  }
  return true;
}

void InputScript::Feed(double gameTime) {
  while (next_ < actions_.size() && actions_[next_].at <= gameTime) {
    const PointerAction& a = actions_[next_++];
    switch (a.kind) {
      case PointerAction::Kind::Press: engine::Pointer::Press(a.position); break;
      case PointerAction::Kind::Move: engine::Pointer::MoveTo(a.position); break;
      case PointerAction::Kind::Release: engine::Pointer::Release(); break;
      case PointerAction::Kind::FocusLost: engine::Engine::Current().SetApplicationFocus(false); break;
      case PointerAction::Kind::FocusRegained: engine::Engine::Current().SetApplicationFocus(true); break;
    }
  }
}

}  // namespace app
