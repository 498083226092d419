#pragma once
// The consent-platform stand-in for the desktop run and for tests: the answer
// of each step, its delay and the status it leaves follow a script.
#include "platform/IConsentPlatform.h"
#include "platform/ScriptedAdMediation.h"  // Timeline

namespace platform {

struct ConsentScript {
  enum class Answer { Ok, Error, Silence };
  Answer update = Answer::Ok;
  double updateDelay = 0.2;
  ConsentStatus statusAfterUpdate = ConsentStatus::Obtained;
  Answer form = Answer::Ok;
  double formLoadDelay = 0.5;
  /// How long the person takes to answer the form once it is shown.
  double formReadSeconds = 2.0;
  ConsentStatus statusAfterForm = ConsentStatus::Obtained;
  PrivacyOptionsStatus privacyOptions = PrivacyOptionsStatus::NotRequired;
};

class ScriptedConsent : public IConsentPlatform {
 public:
  explicit ScriptedConsent(ConsentScript script = {}) : script(script) {}

  void RequestConsentInfoUpdate(Done done) override;
  void LoadAndShowConsentFormIfRequired(std::function<void()> shown, Done done) override;
  ConsentStatus GetConsentStatus() const override { return status; }
  PrivacyOptionsStatus GetPrivacyOptionsRequirementStatus() const override { return script.privacyOptions; }
  void ShowPrivacyOptionsForm(Done done) override;
  void Update() override;

  ConsentScript script;
  ConsentStatus status = ConsentStatus::Unknown;
  int updateRequests = 0;
  int formsShown = 0;
  int privacyFormsShown = 0;

 private:
  Timeline timeline_;
};

}  // namespace platform
