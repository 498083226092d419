#pragma once
// A timeline of tweens, intervals and callbacks played as one tween.  Internal
// to the tween module: game code uses Sequence.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::detail {

class SequenceCore : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }

  /// Logs and refuses once the sequence has started, been nested or died.
  bool CanEdit(const char* what) const;
  /// Takes `child` onto the timeline at `at`; false (logged) if it cannot be nested.
  bool Add(double at, const std::shared_ptr<TweenCore>& child);
  void AddCallback(double at, std::function<void()> action);
  void AddInterval(double seconds);
  void PrependInterval(double seconds);
  /// Where Join places the next tween: the start of the last thing added.
  double lastInsert = 0;

  void Startup() override;
  void Render(double time, bool quiet) override;
  void SetOuterIncrements(int n) override;

 protected:
  void KillChildren(bool silent) override;

 private:
  void ShiftChildren();
  struct Entry {
    double at;
    std::shared_ptr<TweenCore> tween;  // or a callback
    std::function<void()> callback;
  };
  // Forward moves touch entries in timeline order (the later one wins where
  // two overlap), backward moves in reverse order.
  void MoveTo(double position, bool quiet);
  void RunCallback(Entry& e);

  std::vector<Entry> entries_;
  int loop_ = -1;
  double position_ = -1;  // -1: before the first entry, so entries at 0 fire
};

}  // namespace engine::detail
