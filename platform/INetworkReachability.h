#pragma once
// Whether the device reports any network it could reach the internet through.
namespace platform {

class INetworkReachability {
 public:
  virtual ~INetworkReachability() = default;
  virtual bool IsReachable() const = 0;
};

/// The desktop run's and the tests' answer: whatever it was set to.
class FixedReachability : public INetworkReachability {
 public:
  explicit FixedReachability(bool isReachable = true) : reachable(isReachable) {}
  bool IsReachable() const override { return reachable; }
  bool reachable;
};

}  // namespace platform
