#pragma once
// The real-time clock the engine reads once per frame.  Headless runs and tests
// use the virtual clock, advanced by the driver; a window front end uses the
// wall clock.
#include <chrono>
#include <ctime>

namespace engine {

/// Processor seconds the calling thread has used (for measurements: it does
/// not count time the machine gave to other work).
inline double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class Clock {
 public:
  virtual ~Clock() = default;
  /// Seconds since some fixed start.
  virtual double Now() const = 0;
};

class VirtualClock : public Clock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0;
};

class WallClock : public Clock {
 public:
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace engine
