#pragma once
// The consent-management platform: updates what it knows of the user's
// consent, shows its consent form when one is required, and offers a
// privacy-options form.  Answers arrive on the main thread, from Update.
#include <functional>
#include <optional>
#include <string>

namespace platform {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class PrivacyOptionsStatus { Unknown, NotRequired, Required };

struct ConsentError {
  int code = 0;
  std::string message;
};

class IConsentPlatform {
 public:
  using Done = std::function<void(std::optional<ConsentError>)>;

  virtual ~IConsentPlatform() = default;
  virtual void RequestConsentInfoUpdate(Done done) = 0;
  /// Loads and shows the form when consent is required; `shown` is called
  /// when the form is on screen (never when none is needed), `done` when the
  /// user has answered it or when no form was needed.
  virtual void LoadAndShowConsentFormIfRequired(std::function<void()> shown, Done done) = 0;
  virtual ConsentStatus GetConsentStatus() const = 0;
  virtual PrivacyOptionsStatus GetPrivacyOptionsRequirementStatus() const = 0;
  virtual void ShowPrivacyOptionsForm(Done done) = 0;
  virtual void Update() {}
};

}  // namespace platform
