#include "engine/log/Debug.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "engine/storage/FileIO.h"

namespace engine {

namespace {
struct LogState {
  std::vector<std::shared_ptr<LogSink>> sinks;
  bool console = true;
  LogLevel consoleLevel = LogLevel::Info;
  int file = -1;  // the log file, opened for appending
  std::string filePath;
};
// Built on first use, so logging during another file's static initialisation finds it ready.
LogState& State() {
  static LogState state;
  return state;
}
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
  }
}
}  // namespace

bool CaptureSink::Contains(std::string_view text, LogLevel level) const {
  return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(text) != std::string::npos;
  });
}

bool CaptureSink::Contains(std::string_view text) const {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

void Debug::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  LogLine line{level, std::string(text)};
  if (s.console && level >= s.consoleLevel) std::fprintf(stderr, "%s%s\n", Prefix(level), line.text.c_str());
  std::string lost;  // why the log file stopped taking lines, if it just did
  if (s.file >= 0) {
    std::string out = Prefix(level);
    out += line.text;
    out += '\n';
    std::string_view left = out;
    while (!left.empty()) {
      const ssize_t n = ::write(s.file, left.data(), left.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // A log that cannot take a line (a full disk, a size limit) says so
        // once on the console and is not written to again.
        lost = n < 0 ? std::error_code(errno, std::generic_category()).message() : std::string("nothing written");
        ::close(s.file);
        s.file = -1;
        break;
      }
      left.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  // Copy so a sink may detach itself while writing.
  auto sinks = s.sinks;
  for (auto& sink : sinks) sink->Write(line);
  if (!lost.empty())
    LogError(Format("Could not write the log file {0} ({1}); no more lines are written to it in this run", s.filePath,
                    lost));
}

void Debug::AddSink(std::shared_ptr<LogSink> sink) { State().sinks.push_back(std::move(sink)); }

void Debug::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  auto& sinks = State().sinks;
  // Drops every match, so a sink added twice goes in one call.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Debug::SetConsole(bool on) { State().console = on; }

void Debug::SetConsoleLevel(LogLevel least) { State().consoleLevel = least; }

void Debug::SetFile(const std::string& path) {
  auto& s = State();
  if (s.file >= 0) ::close(s.file);
  s.file = -1;
  s.filePath = path;
  if (path.empty()) return;
  const AppendTarget target = OpenForAppending(path);
  if (target.fd < 0) {
    LogError(Format("Could not open the log file {0}: {1}; the log is not kept in a file in this run", path,
                    target.problem));
    return;
  }
  s.file = target.fd;
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureSink>()) { Debug::AddSink(sink_); }
ScopedLogCapture::~ScopedLogCapture() { Debug::RemoveSink(sink_); }

}  // namespace engine
