#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace game {

/// The contract of the game's panels.
class IPanel {
 public:
  using CloseStartCallback = std::function<void(IPanel&)>;
  using CloseFinishCallback = std::function<void(IPanel&, bool)>;

  virtual ~IPanel() = default;
  virtual void Show() = 0;
  virtual void Close() = 0;
  virtual engine::GameObject& GetSceneObject() = 0;
  virtual bool IsShowing() const = 0;
  virtual bool IsClosing() const = 0;
  virtual bool IsCanCloseByBack() const = 0;
  virtual void InitCloseCallbacksInUIManager(CloseStartCallback start, CloseFinishCallback finish) = 0;
};

/// Base of panels: tracks the show and close animations.  Nothing here ends
/// them; a derived panel calls OnShowFinish / OnCloseFinish when it is done.
class Panel : public engine::Component, public IPanel {
 public:
  CloseStartCallback PanelCloseStartCallback;
  CloseFinishCallback PanelCloseFinishCallback;
  bool IsShowingAnim = false;
  bool IsClosingAnim = false;
  bool IsPanelShown = false;

  virtual bool IsDeleteOnClose() const { return false; }
  void Show() override;
  void Close() override;
  engine::GameObject& GetSceneObject() override { return gameObject(); }
  bool IsShowing() const override { return IsShowingAnim; }
  bool IsClosing() const override { return IsClosingAnim; }
  bool IsCanCloseByBack() const override { return false; }
  void InitCloseCallbacksInUIManager(CloseStartCallback start, CloseFinishCallback finish) override;

 protected:
  virtual void OnShowStart() {}
  virtual void OnShowFinish();
  virtual void OnCloseStart();
  virtual void OnCloseFinish();
};

}  // namespace game
