#pragma once
// What the game asks of the platform it runs on.  Links open only over http
// and https; a headless run (the default) only records and logs them, so tests
// and unattended runs never start a browser.  The mode and the record belong
// to the running engine: each engine starts headless with no links.  Main
// thread only.
#include <string>
#include <vector>

namespace engine {

class Application {
 public:
  /// Opens `url` with the desktop's opener, or records it in a headless run.
  /// Refuses (logs an error, returns false) anything but an absolute http or
  /// https link with a host, and links holding whitespace, control characters
  /// or non-ASCII bytes (percent-encode those).  Does not wait for the opener.
  static bool OpenURL(const std::string& url);

  static bool headless();
  static void SetHeadless(bool headless);
  /// The links a headless run accepted, oldest first.
  static std::vector<std::string> OpenedLinks();
};

}  // namespace engine
