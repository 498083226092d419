#include "game/services/TermsAndPrivacyPolicyFlow.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Time.h"
#include "game/services/AdsManager.h"
#include "game/services/ServiceLinks.h"
#include "platform/ScriptedConsent.h"

namespace game {

// --- the panel ---

void UITermsPanel::Awake() {
  if (AcceptButton) AcceptButton->onClick.Subscribe(*this, [this] { OnAcceptClick(); });
  if (PrivacyButton) PrivacyButton->onClick.Subscribe(*this, [this] { OnPrivacyClick(); });
  if (TermsButton) TermsButton->onClick.Subscribe(*this, [this] { OnPrivacyClick(); });
}

void UITermsPanel::Start() { transform().SetAsLastSibling(); }

void UITermsPanel::OnAcceptClick() {
  // The event goes out before Hide, so listeners run before the panel's destruction is requested.
  e_onAcceptResult.Invoke();
  Hide();
}

void UITermsPanel::OnPrivacyClick() {
  if (!PrivacyLink.empty()) engine::Application::OpenURL(PrivacyLink);
}

void UITermsPanel::Hide() { engine::Destroy(gameObject()); }

void UITermsPanel::OnDestroy() {
  for (auto* button : {AcceptButton.get(), PrivacyButton.get(), TermsButton.get()})
    if (button) button->onClick.RemoveAllListeners();
}

// --- the flow ---

TermsAndPrivacyPolicyFlow::TermsAndPrivacyPolicyFlow(std::shared_ptr<platform::IConsentPlatform> consent)
    : consent_(consent ? std::move(consent) : std::make_shared<platform::ScriptedConsent>()) {}

// A missing key reads as 0, so a player with nothing stored counts as not having accepted.
bool TermsAndPrivacyPolicyFlow::QuillfenTermsAcceptedFlag() { return engine::Prefs::GetInt(TermsAcceptedKey, 0) != 0; }

void TermsAndPrivacyPolicyFlow::SetQuillfenTermsAcceptedFlag(bool accepted) {
  engine::Prefs::SetInt(TermsAcceptedKey, accepted ? 1 : 0);
}

void TermsAndPrivacyPolicyFlow::Update() { consent_->Update(); }

void TermsAndPrivacyPolicyFlow::StartFlow() { StartRoutine(GatherRoutine()); }

engine::Routine TermsAndPrivacyPolicyFlow::GatherRoutine() {
  // A second analytics platform that never reports ready must not keep the
  // game on the loader: after the time-out the flow goes on without it.
  double deadline = engine::Time::realtimeAsDouble() + TIMEOUT_SECONDS;
  auto ready = [] {
    const auto& check = ServiceLinks::Current().secondAnalyticsInitialized;
    return !check || check();
  };
  co_await engine::WaitUntil{[&] { return ready() || engine::Time::realtimeAsDouble() >= deadline; }};
  if (!ready()) engine::Debug::LogWarning("[Quillfen] Second analytics platform not ready in time, going on without it");
  gather_.timeout = StartRoutine(
      StepTimeout(gather_, "[Quillfen] UMP GatherConsent timeout!", &TermsAndPrivacyPolicyFlow::OnUMPConsentGathered));
  engine::Ref<TermsAndPrivacyPolicyFlow> self(this);
  consent_->RequestConsentInfoUpdate([self](std::optional<platform::ConsentError> error) {
    if (self) self->OnUMPConsentGathered(std::move(error));
  });
}

engine::Routine TermsAndPrivacyPolicyFlow::StepTimeout(Step& step, const char* warning, Answer answer) {
  co_await engine::WaitForSecondsRealtime{TIMEOUT_SECONDS};
  if (step.answered) co_return;
  engine::Debug::LogWarning(warning);
  step.timedOut = true;
  (this->*answer)(std::nullopt);
}

bool TermsAndPrivacyPolicyFlow::FirstAnswer(Step& step, bool hasError, bool& failed) {
  if (step.answered) return false;  // a late answer after the time-out
  step.answered = true;
  step.timeout.Stop();
  failed = hasError || step.timedOut;
  step.timedOut = false;
  return true;
}

void TermsAndPrivacyPolicyFlow::OnUMPConsentGathered(std::optional<platform::ConsentError> error) {
  engine::Debug::Log("[Quillfen] OnUMPConsentGathered");
  bool failed = false;
  if (!FirstAnswer(gather_, error.has_value(), failed)) return;
  if (failed) {
    OnUMPConsentFormFailed(error);
    return;
  }
  form_.timeout.Stop();
  form_.timeout = StartRoutine(
      StepTimeout(form_, "[Quillfen] UMP ConsentForm timeout!", &TermsAndPrivacyPolicyFlow::OnUMPConsentFormResult));
  engine::Ref<TermsAndPrivacyPolicyFlow> self(this);
  consent_->LoadAndShowConsentFormIfRequired(
      [self] {
        // The form is on screen: the person reads it at their own pace.
        if (self) self->form_.timeout.Stop();
      },
      [self](std::optional<platform::ConsentError> formError) {
        if (self) self->OnUMPConsentFormResult(std::move(formError));
      });
}

void TermsAndPrivacyPolicyFlow::OnUMPConsentFormResult(std::optional<platform::ConsentError> error) {
  engine::Debug::Log("[Quillfen] OnUMPConsentFormResult");
  bool failed = false;
  if (!FirstAnswer(form_, error.has_value(), failed)) return;
  if (failed) {
    OnUMPConsentFormFailed(error);
    return;
  }
  if (consent_->GetConsentStatus() == platform::ConsentStatus::NotRequired) {
    StartRoutine(WaitAndShowFlow());
    return;
  }
  Raise(true);
}

void TermsAndPrivacyPolicyFlow::OnUMPConsentFormFailed(const std::optional<platform::ConsentError>& error) {
  if (error) engine::Debug::LogError(error->message);
  StartRoutine(WaitAndShowFlow());
}

void TermsAndPrivacyPolicyFlow::QuillfenTermsAndPrivacyPolicyFlow() { StartRoutine(WaitAndShowFlow()); }

engine::Routine TermsAndPrivacyPolicyFlow::WaitAndShowFlow() {
  co_await engine::EndOfFrame{};
  // Consent obtained from the platform is stored as acceptance of our terms too, so the panel is
  // skipped now and in later runs.
  if (consent_->GetConsentStatus() == platform::ConsentStatus::Obtained) SetQuillfenTermsAcceptedFlag(true);
  if (QuillfenTermsAcceptedFlag()) {
    Raise(true);
    co_return;
  }
  ShowQuillfenTermsPanel();
}

void TermsAndPrivacyPolicyFlow::ShowQuillfenTermsPanel() {
  if (m_showingQuillfenPanel) return;
  m_showingQuillfenPanel = true;
  engine::Transform* parent = m_termsPanelParentCanvas.get();
  auto* obj = engine::Engine::Current().activeScene().container().InstantiateTemplate(panelTemplate, parent);
  UITermsPanel* created = obj ? obj->GetComponent<UITermsPanel>() : nullptr;
  if (!created) {
    engine::Debug::LogError("[Quillfen] The terms panel could not be created");
    return;
  }
  m_quillfenTermsPanel = created;
  created->e_onAcceptResult.Subscribe(*this, [this] { QuillfenTermsOnAcceptResultEvent(); });
}

void TermsAndPrivacyPolicyFlow::QuillfenTermsOnAcceptResultEvent() {
  // Dropping the listeners keeps another click on the same panel from running this handler again.
  if (UITermsPanel* shown = m_quillfenTermsPanel.get()) shown->e_onAcceptResult.Clear();
  // Acceptance is stored and passed to the second analytics platform before the result goes out,
  // so listeners to the result find both done.
  SetQuillfenTermsAcceptedFlag(true);
  if (const auto& pass = ServiceLinks::Current().setConsentValues) pass(true);
  Raise(true);
}

void TermsAndPrivacyPolicyFlow::SendFlowResultEvent(bool result) { Raise(result); }

engine::Routine TermsAndPrivacyPolicyFlow::ConsentAcceptRoutine(bool result) {
  Raise(result);
  co_return;
}

void TermsAndPrivacyPolicyFlow::Raise(bool result) {
  if (resultRaised_) return;
  // Set before Invoke, so a listener that re-enters the flow cannot raise a second result. The
  // first value wins, whatever it is: after a false, a later true is dropped.
  resultRaised_ = true;
  e_onTermsAccepted.Invoke(result);
}

// --- the panel's canvas ---

void UITermsPanelCanvas::Awake() {
  if (AdsManager* ads = ads_.manager())
    if (auto* flow = ads->GetComponent<TermsAndPrivacyPolicyFlow>()) flow->m_termsPanelParentCanvas = &transform();
}

// --- the privacy-options button ---

void UIUMPSettingsButton::Awake() {
  if (!m_button) m_button = GetComponent<engine::Button>();
  if (m_button) m_button->onClick.Subscribe(*this, [this] { ads_->ShowCMPFlow(); });
}

void UIUMPSettingsButton::OnEnable() {
  if (m_button) m_button->gameObject().SetActive(ads_->IsGDPR());
}

}  // namespace game
