/*
 * Runs one HEAD request on curl's multi interface: the constructor sets the transfer up, and each
 * Poll advances it without waiting until an outcome is fixed. Bytes move only inside Poll, so the
 * owner has to keep calling it.
 */
#include "platform/HttpHead.h"

#include <curl/curl.h>

#include <mutex>

namespace platform {

struct HttpHeadRequest::Handles {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  ~Handles() {
    // curl wants the easy handle detached from the multi handle before either is cleaned up.
    if (multi && easy) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
  }
};

HttpHeadRequest::HttpHeadRequest(const std::string& url, double timeoutSeconds) : handles_(new Handles) {
  static std::once_flag once;
  // curl's global setup is done once per process, before the first handle is made.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  handles_->multi = curl_multi_init();
  handles_->easy = curl_easy_init();
  if (!handles_->multi || !handles_->easy) {
    // With the outcome already set, Poll returns at once and never touches a null handle.
    outcome_ = Outcome::ConnectionError;
    error_ = "could not create the request";
    return;
  }
  CURL* easy = handles_->easy;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  // Seconds become whole milliseconds: 2.5 gives 2500. Anything under 0.001 is cut to 0, which
  // curl takes as no limit.
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_multi_add_handle(handles_->multi, easy);
}

HttpHeadRequest::~HttpHeadRequest() = default;

bool HttpHeadRequest::Poll() {
  if (outcome_ != Outcome::Pending) return true;
  int running = 0;
  if (curl_multi_perform(handles_->multi, &running) != CURLM_OK) {
    outcome_ = Outcome::ConnectionError;
    error_ = "transfer failed";
    return true;
  }
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(handles_->multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURLcode code = msg->data.result;
    if (code != CURLE_OK) {
      outcome_ = Outcome::ConnectionError;
      error_ = curl_easy_strerror(code);
      return true;
    }
    curl_easy_getinfo(handles_->easy, CURLINFO_RESPONSE_CODE, &status_);
    // A 404 ends as ProtocolError, while a 301 counts as Ok because curl does not follow redirects
    // unless told to.
    outcome_ = status_ >= 400 ? Outcome::ProtocolError : Outcome::Ok;
    if (outcome_ == Outcome::ProtocolError) error_ = "HTTP status " + std::to_string(status_);
    return true;
  }
  return false;
}

}  // namespace platform
