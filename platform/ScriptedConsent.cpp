#include "platform/ScriptedConsent.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"

namespace platform {

namespace {
double Now() {
  auto* engine = engine::Engine::TryCurrent();
  return engine ? engine->realtime() : 0.0;
}
}  // namespace

void ScriptedConsent::RequestConsentInfoUpdate(Done done) {
  ++updateRequests;
  // Silence drops the callback: the request is counted but done is never called.
  if (script.update == ConsentScript::Answer::Silence) return;
  timeline_.At(Now() + script.updateDelay, [this, done = std::move(done)] {
    if (script.update == ConsentScript::Answer::Error) return done(ConsentError{1, "consent information unavailable"});
    status = script.statusAfterUpdate;
    done(std::nullopt);
  });
}

void ScriptedConsent::LoadAndShowConsentFormIfRequired(std::function<void()> shown, Done done) {
  if (status != ConsentStatus::Required) {
    timeline_.At(Now(), [done = std::move(done)] { done(std::nullopt); });
    return;
  }
  if (script.form == ConsentScript::Answer::Silence) return;
  timeline_.At(Now() + script.formLoadDelay, [this, shown = std::move(shown), done = std::move(done)] {
    if (script.form == ConsentScript::Answer::Error) return done(ConsentError{2, "consent form failed to load"});
    ++formsShown;
    shown();
    // Timed from the run that showed the form. Being added while firing, it waits for a later
    // Update even with no reading time.
    timeline_.At(Now() + script.formReadSeconds, [this, done] {
      status = script.statusAfterForm;
      done(std::nullopt);
    });
  });
}

void ScriptedConsent::ShowPrivacyOptionsForm(Done done) {
  ++privacyFormsShown;
  // What a person would see: the form, answered at once as it stands.
  engine::Debug::Log("Consent platform: the privacy options form was shown");
  timeline_.At(Now(), [done = std::move(done)] { done(std::nullopt); });
}

void ScriptedConsent::Update() { timeline_.Run(Now()); }

}  // namespace platform
