/*
 * Turns a text script of timed pointer and focus actions into a list and plays it back against
 * game time. Load reads the file within a size limit and hands the text to Parse, which checks
 * each line and appends its action. Feed then moves a cursor through that list, so it relies on
 * the time order that Parse enforces.
 */
#include "app/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <sstream>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/input/Pointer.h"

namespace app {

namespace {
std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// The whole text of a file, pipe or device, at most `limit` bytes.
bool ReadBounded(const std::filesystem::path& file, std::size_t limit, std::string& text, std::string& error) {
  // O_CLOEXEC keeps the descriptor from programs started later, and O_NOCTTY keeps a terminal
  // device from becoming the controlling terminal.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = file.string() + ": cannot be read (" + ErrnoText(errno) + ")";
    return false;
  }
  struct stat info {};
  // A folder can be opened for reading, so it is told apart here to give a clearer message than
  // the failed read would.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    error = file.string() + ": is a folder, not a script";
    return false;
  }
  char buffer[64 * 1024];
  while (true) {
    // A pipe may deliver its text in pieces, so a short read is not the end; only 0 is.
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      // The message is built before close, which may change errno.
      error = file.string() + ": cannot be read (" + ErrnoText(errno) + ")";
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    // Checked after each piece, so an endless device stops too. Exactly `limit` bytes still pass;
    // one more fails.
    if (text.size() > limit) {
      error = file.string() + ": larger than the limit of " + std::to_string(limit) + " bytes";
      ::close(fd);
      return false;
    }
  }
  ::close(fd);
  return true;
}
}  // namespace

bool InputScript::Load(const std::filesystem::path& file, std::string& error) {
  std::string text;
  return ReadBounded(file, MAX_BYTES, text, error) && Parse(text, file.string(), error);
}

bool InputScript::Parse(std::string_view text, const std::string& source, std::string& error) {
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  double last = 0;
  while (std::getline(in, line)) {
    ++number;
    // Cut before parsing, so a comment may follow an action or fill the line.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    PointerAction a{PointerAction::Kind::Press, 0, {0, 0}};
    std::string verb;
    if (!(words >> a.at)) {
      // Counting '\r' as blank lets empty lines with Windows line endings through.
      if (words.eof() && line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank
      error = source + ":" + std::to_string(number) + ": expected a time in seconds";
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
    const bool finite = std::isfinite(a.at) && std::isfinite(a.position.x) && std::isfinite(a.position.y);
    // Equal times are allowed: after "2 move 5 5", "2 release" passes but "1.5 release" fails. A
    // leftover word fails the line as well.
    if (!ok || (words >> extra) || !finite || a.at < last || !(a.at >= 0)) {
      error = source + ":" + std::to_string(number) +
              ": expected '<time> press|move <x> <y>', '<time> release' or '<time> focus-lost|focus-regained', "
              "times in order";
      return false;
    }
    last = a.at;
    actions_.push_back(a);
  }
  return true;
}

// Each action is queued once, in file order: with actions at 0.50, 0.51 and 0.60, Feed(0.52)
// queues the first two and leaves the third for a later call.
void InputScript::Feed(double gameTime) {
  while (next_ < actions_.size() && actions_[next_].at <= gameTime) {
    const PointerAction& a = actions_[next_++];
    switch (a.kind) {
      case PointerAction::Kind::Press: engine::Pointer::Press(a.position); break;
      case PointerAction::Kind::Move: engine::Pointer::MoveTo(a.position); break;
      case PointerAction::Kind::Release: engine::Pointer::Release(); break;
      // Focus changes go straight to the current engine, so one must exist by then.
      case PointerAction::Kind::FocusLost: engine::Engine::Current().SetApplicationFocus(false); break;
      case PointerAction::Kind::FocusRegained: engine::Engine::Current().SetApplicationFocus(true); break;
    }
  }
}

}  // namespace app
