#pragma once
// One HTTP HEAD request that never blocks the frame: Poll moves the transfer
// on and reports whether it has ended.  Dropping the object cancels it.
// Only http and https addresses are fetched.
#include <memory>
#include <string>

namespace platform {

class HttpHeadRequest {
 public:
  enum class Outcome { Pending, Ok, ProtocolError, ConnectionError };

  HttpHeadRequest(const std::string& url, double timeoutSeconds);
  ~HttpHeadRequest();
  HttpHeadRequest(const HttpHeadRequest&) = delete;
  HttpHeadRequest& operator=(const HttpHeadRequest&) = delete;

  /// True once the request has ended (answered, failed or timed out).
  bool Poll();
  /// A status of 400 or more is a protocol error.
  Outcome outcome() const { return outcome_; }
  long status() const { return status_; }
  const std::string& error() const { return error_; }

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
  Outcome outcome_ = Outcome::Pending;
  long status_ = 0;
  std::string error_;
};

}  // namespace platform
