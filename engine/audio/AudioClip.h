#pragma once
// A named sound.  Content registers its clips once (name and length); game code
// looks them up by name.  A clip is a small value: copying it is cheap.
#include <string>
#include <string_view>

namespace engine {

class AudioClip {
 public:
  AudioClip() = default;
  /// A negative or non-finite length counts as 0.
  AudioClip(std::string name, float lengthSeconds);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  /// The empty clip stands for "no clip".
  bool empty() const { return name_.empty(); }
  explicit operator bool() const { return !empty(); }
  bool operator==(const AudioClip&) const = default;

  /// Adds or replaces a clip in the running engine's registry (an empty name
  /// is ignored).
  static void Register(std::string name, float lengthSeconds);
  static bool Has(std::string_view name);
  /// The registered clip, or the empty clip (with a warning) for an unknown
  /// name.  An empty name gives the empty clip quietly.
  static AudioClip Find(std::string_view name);

 private:
  std::string name_;
  float length_ = 0;
};

}  // namespace engine
