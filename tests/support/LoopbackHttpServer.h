/*
 * Serves clients one at a time on a background thread, which the constructor starts once the
 * socket is listening. Serve reads each request's head, records it, then replies or parks the
 * connection. The test's thread follows along through an atomic counter and a mutex-guarded method
 * string.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for tests of outgoing requests: it answers
// every request with one status, or holds the connection without answering.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LoopbackHttpServer {
 public:
  /// `status` 0: never answer.
  explicit LoopbackHttpServer(int status) : status_(status) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname reads it back for Url().
    addr.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 8);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackHttpServer() {
    stop_ = true;
    // Serve uses fd_ and held_ without a lock, so they are closed only after it has returned.
    thread_.join();
    for (int c : held_) ::close(c);
    ::close(fd_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int Requests() const { return requests_; }
  std::string LastMethod() const {
    std::lock_guard lock(mutex_);
    return method_;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // The 20 ms timeout lets an idle loop notice stop_.
      if (::poll(&p, 1, 20) <= 0) continue;
      int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      std::string request;
      char buffer[1024];
      // The head may come in several reads, so the blank line is sought in all the text so far.
      while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd c{client, POLLIN, 0};
        if (::poll(&c, 1, 1000) <= 0) break;
        ssize_t n = ::read(client, buffer, sizeof buffer);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      {
        std::lock_guard lock(mutex_);
        method_ = request.substr(0, request.find(' '));
      }
      // Counted after method_ is stored, so a test that sees the count rise can then read
      // LastMethod().
      ++requests_;
      if (status_ == 0) {
        // Kept open, so the client sees neither a reply nor a close until the destructor.
        held_.push_back(client);
        continue;
      }
      std::string reply = "HTTP/1.1 " + std::to_string(status_) + " Status\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      ssize_t written = ::write(client, reply.data(), reply.size());
      (void)written;
      ::close(client);
    }
  }

  int status_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  std::string method_;
  std::vector<int> held_;
  std::thread thread_;
};

}  // namespace testing_support
