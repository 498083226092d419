/*
 * Fans each log line out to the console, an optional file and the attached sinks, all held in one
 * shared state. The level threshold applies to the console alone. A scoped capture adds a sink
 * when built and removes it when destroyed, so it holds the lines logged in between.
 */
#include "engine/log/Debug.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace engine {

namespace {
struct LogState {
  std::vector<std::shared_ptr<LogSink>> sinks;
  bool console = true;
  LogLevel consoleLevel = LogLevel::Info;
  std::ofstream file;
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
  if (s.file.is_open()) {
    s.file << Prefix(level) << line.text << '\n';
    // Flushed after each line, so lines already written outlast a later crash.
    s.file.flush();
  }
  // Copy so a sink may detach itself while writing.
  auto sinks = s.sinks;
  // A sink removed during this loop still gets the line, and the copied pointer keeps it alive.
  for (auto& sink : sinks) sink->Write(line);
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
  // open() fails on a stream that is already open.
  if (s.file.is_open()) s.file.close();
  if (!path.empty()) s.file.open(path, std::ios::app);
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureSink>()) { Debug::AddSink(sink_); }
ScopedLogCapture::~ScopedLogCapture() { Debug::RemoveSink(sink_); }

}  // namespace engine
