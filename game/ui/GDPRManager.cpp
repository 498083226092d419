#include "game/ui/GDPRManager.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/di/Container.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/Extensions.h"
#include "game/core/GameLoading.h"
#include "game/core/WindowsManager.h"

namespace game {

namespace {
void OpenOnClick(const engine::Ref<engine::Button>& button, const engine::Component& owner, std::string link) {
  // The handler keeps its own copy of the link, as the parameter is gone by the time of a click.
  if (button) button->onClick.Subscribe(owner, [link] { engine::Application::OpenURL(link); });
}
}  // namespace

bool GDPRManager::IsAcceptGDPR() { return engine::Prefs::GetInt(GDPR_SAVE, 0) > 0; }

void GDPRManager::Inject(engine::Container& c) {
  loader = c.Resolve<GameLoading>();
  if (loader && gameObject().activeInHierarchy()) loader->HoldForTerms(*this);
}

void GDPRManager::LoadGame() {
  if (loader) loader->LoadScene();
}

void GDPRManager::Awake() {
  Singleton<GDPRManager>::Awake();
  if (loader) loader->HoldForTerms(*this);
  if (IsAcceptGDPR()) {
    LoadGame();
    return;
  }
  OpenOnClick(privacyPolicyButton, *this, PRIVACY_POLICY);
  OpenOnClick(termsButton, *this, TERMS_OF_SERVICE);
  if (acceptButton) acceptButton->onClick.Subscribe(*this, [this] { Accept(); });
  if (canvasGroup) Extensions::SetCanvasGroup(*canvasGroup, 1, true);
}

void GDPRManager::Accept() {
  if (canvasGroup) Extensions::SetCanvasGroup(*canvasGroup, 0, false);
  engine::Prefs::SetInt(GDPR_SAVE, 1);
  LoadGame();
}

void GDPRPanel::Inject(engine::Container& c) { windowsManager = c.Resolve<WindowsManager>(); }

void GDPRPanel::Awake() {
  OpenOnClick(termsOfServiceButton, *this, TERMS_OF_SERVICE);
  OpenOnClick(privacyPolicyButton, *this, PRIVACY_POLICY);
  if (acceptButton)
    acceptButton->onClick.Subscribe(*this, [this] {
      if (windowsManager) windowsManager->SwapWindow(WindowType::PrepareToBattle);
    });
}

}  // namespace game
