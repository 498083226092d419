#pragma once
// The terms-and-consent flow on the ads manager's object.  It waits for the
// second analytics platform (at most TIMEOUT_SECONDS), asks the consent
// platform for the user's consent, each step limited to TIMEOUT_SECONDS, and
// when the platform says none is required, fails or does not answer, shows
// our terms panel until the user accepts.  The single result is
// e_onTermsAccepted(true), raised once.  The form's time-out covers loading
// the form: once it is on screen the person may take as long as they need.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "game/services/AdsManager.h"
#include "platform/IConsentPlatform.h"

namespace game {

/// The terms panel (template "QuillfenTermsPanel").
class UITermsPanel : public engine::Component {
 public:
  static constexpr const char* TEMPLATE = "QuillfenTermsPanel";

  engine::Event<> e_onAcceptResult;
  engine::Ref<engine::Button> AcceptButton, PrivacyButton, TermsButton;
  std::string PrivacyLink;

  virtual void OnAcceptClick();
  virtual void OnPrivacyClick();
  virtual void Hide();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

class TermsAndPrivacyPolicyFlow : public engine::Component {
 public:
  static constexpr const char* TermsAcceptedKey = "UserAcceptTerms";
  static constexpr float TIMEOUT_SECONDS = 10.0f;

  /// Null: the local stand-in with its default script.
  explicit TermsAndPrivacyPolicyFlow(std::shared_ptr<platform::IConsentPlatform> consent = nullptr);

  static bool QuillfenTermsAcceptedFlag();
  static void SetQuillfenTermsAcceptedFlag(bool accepted);

  void StartFlow();
  /// Straight to the terms step.
  void QuillfenTermsAndPrivacyPolicyFlow();
  void SendFlowResultEvent(bool result);
  engine::Routine ConsentAcceptRoutine(bool result);

  platform::IConsentPlatform& consent() const { return *consent_; }
  UITermsPanel* panel() const { return m_quillfenTermsPanel.get(); }

  engine::Event<bool> e_onTermsAccepted;
  // Set by the template that builds the object.
  std::string panelTemplate = UITermsPanel::TEMPLATE;
  /// Where the terms panel goes: the canvas of the scene loaded last (see
  /// UITermsPanelCanvas); the scene's root without one.
  engine::Ref<engine::Transform> m_termsPanelParentCanvas;

  void Update() override;

 private:
  /// A request to the consent platform: its answer or its time-out, whichever
  /// comes first, decides; the other is dropped.
  struct Step {
    engine::RoutineHandle timeout;
    bool answered = false;
    bool timedOut = false;
  };
  using Answer = void (TermsAndPrivacyPolicyFlow::*)(std::optional<platform::ConsentError>);

  engine::Routine GatherRoutine();
  /// After TIMEOUT_SECONDS without an answer: `warning`, then the answer as a failure.
  engine::Routine StepTimeout(Step& step, const char* warning, Answer answer);
  /// True for the step's first answer; `failed` then says whether it was an
  /// error or the time-out.
  static bool FirstAnswer(Step& step, bool hasError, bool& failed);
  void OnUMPConsentGathered(std::optional<platform::ConsentError> error);
  void OnUMPConsentFormResult(std::optional<platform::ConsentError> error);
  void OnUMPConsentFormFailed(const std::optional<platform::ConsentError>& error);
  engine::Routine WaitAndShowFlow();
  void ShowQuillfenTermsPanel();
  void QuillfenTermsOnAcceptResultEvent();
  void Raise(bool result);

  std::shared_ptr<platform::IConsentPlatform> consent_;
  engine::Ref<UITermsPanel> m_quillfenTermsPanel;
  Step gather_, form_;
  bool m_showingQuillfenPanel = false;
  bool resultRaised_ = false;
};

/// On a scene's canvas: when the scene loads, tells the ads service's terms
/// flow, which is kept across loads, that its panel goes on this canvas.
class UITermsPanelCanvas : public engine::Component {
 public:
  void Inject(engine::Container& c) override { ads_ = c.Resolve<AdsManager>(); }
  void Awake() override;

 private:
  AdsRef ads_;
};

/// A settings-screen button that opens the consent platform's privacy
/// options; shown only while the platform requires them.
class UIUMPSettingsButton : public engine::Component {
 public:
  engine::Ref<engine::Button> m_button;
  void Inject(engine::Container& c) override { ads_ = c.Resolve<AdsManager>(); }
  void Awake() override;
  void OnEnable() override;

 private:
  AdsRef ads_;
};

}  // namespace game
