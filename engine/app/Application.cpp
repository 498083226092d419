#include "engine/app/Application.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"

extern char** environ;

namespace engine {

namespace {

// Far below the kernel's limit for one argument; no real link comes close.
constexpr std::size_t MAX_URL_LENGTH = 8192;

// The running engine's link mode and what it recorded: each engine starts
// headless with none.
struct Links {
  bool headless = true;
  std::vector<std::string> opened;
};
Links& Current() { return Engine::Current().Owned<Links>(); }

std::mutex openerMutex;
std::vector<pid_t> openers;  // spawned openers not yet reaped, of the whole process

// `prefix` must be in lower case, as only `text` is folded.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// A refused link may hold anything; it goes to the log escaped and cut short.
std::string Printable(std::string_view text) {
  // Counts bytes before escaping; each may grow to four characters, as a newline becomes \x0A, so
  // the output can reach 800 plus the dots.
  constexpr std::size_t SHOWN = 200;
  std::string out;
  for (char c : text.substr(0, SHOWN)) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x7F)
      out += fmt::format("\\x{:02X}", b);
    else
      out += c;
  }
  if (text.size() > SHOWN) out += "...";
  return out;
}

// Why `url` may not be opened, or null when it may.
const char* Refusal(std::string_view url) {
  if (url.empty()) return "empty link";
  if (url.size() > MAX_URL_LENGTH) return "link too long";
  for (char c : url) {
    auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b == 0x7F) return "whitespace or control character in the link";
    if (b >= 0x80) return "non-ASCII character in the link";
  }
  std::size_t rest;
  if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else
    return "only http and https links are opened";
  if (url.size() == rest || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return "link has no host";
  return nullptr;
}

// The caller must hold linkMutex. With WNOHANG, waitpid gives 0 for a child still running, which
// stays listed; a pid (just reaped) or -1 (no such child) removes it.
void ReapFinishedOpeners() {
  std::erase_if(openers, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Hands the link to the desktop as one argument; no shell ever sees it.
bool Spawn(const std::string& url) {
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  int error;
  {
    std::lock_guard lock(openerMutex);
    ReapFinishedOpeners();
    error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error == 0) openers.push_back(pid);
  }
  if (error != 0) {
    Debug::LogError(Format("Application.OpenURL: could not start {0}: {1}", program, std::strerror(error)));
    return false;
  }
  return true;
}

}  // namespace

bool Application::OpenURL(const std::string& url) {
  if (const char* reason = Refusal(url)) {
    Debug::LogError(Format("Application.OpenURL refused '{0}': {1}", Printable(url), reason));
    return false;
  }
  if (Links& links = Current(); links.headless) {
    links.opened.push_back(url);
    Debug::Log(Format("Application.OpenURL (headless): {0}", url));
    return true;
  }
  Debug::Log(Format("Application.OpenURL: {0}", url));
  return Spawn(url);
}

bool Application::headless() { return Current().headless; }

void Application::SetHeadless(bool headless) { Current().headless = headless; }

std::vector<std::string> Application::OpenedLinks() { return Current().opened; }

}  // namespace engine
