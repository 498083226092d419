#pragma once
// The debug log.  Lines go to every attached sink; the console sink is attached
// by default, tests attach a capture sink, the executable may add a file sink.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Format.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogLine& line) = 0;
};

/// Collects lines in memory; for tests.
class CaptureSink : public LogSink {
 public:
  void Write(const LogLine& line) override { lines.push_back(line); }
  bool Contains(std::string_view text, LogLevel level) const;
  bool Contains(std::string_view text) const;
  std::vector<LogLine> lines;
};

class Debug {
 public:
  static void Log(std::string_view text) { Write(LogLevel::Info, text); }
  static void LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void LogError(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  /// Console output on or off (on by default; the test runner turns it off).
  static void SetConsole(bool on);
  /// Lines below this level stay off the console (they still reach the sinks and the file).
  static void SetConsoleLevel(LogLevel least);
  /// Appends every line to a file (empty path: no file).  A file that cannot
  /// be opened (a link, FIFO or folder in its place, no permission) or stops
  /// taking lines is one error line on the console, and the log goes on there.
  static void SetFile(const std::string& path);
};

/// Attaches a capture sink for its lifetime.
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  const CaptureSink& sink() const { return *sink_; }
  bool Contains(std::string_view text) const { return sink_->Contains(text); }
  bool Contains(std::string_view text, LogLevel level) const { return sink_->Contains(text, level); }
  const std::vector<LogLine>& lines() const { return sink_->lines; }

 private:
  std::shared_ptr<CaptureSink> sink_;
};

}  // namespace engine
