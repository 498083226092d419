#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Color.h"
#include "game/ui/TweenAnimation.h"

namespace game {

/// Switches a content object on and off, with optional show and hide animations.
class UIPanel : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _content;
  engine::Ref<CustomAnimation> _showAnimation;
  engine::Ref<CustomAnimation> _hideAnimation;
  engine::Color _showingColor{0, 1, 0, 0.1f};
  engine::Color _hidenColor{1, 0, 0, 0.1f};

  engine::Color ShowingColor() const { return _showingColor; }
  engine::Color HidenColor() const { return _hidenColor; }
  bool IsShowing() const { return _content && _content->activeInHierarchy(); }
  engine::GameObject* Content() const { return _content.get(); }

  virtual bool TryShow(bool animation);
  virtual bool TryHide(bool animation);
  virtual void Show(bool animation);
  virtual void Show();
  virtual void Hide(bool animation);
  virtual void Hide();
  /// After `delay` seconds of real time (owner-bound).
  void Show(float delay, bool animation);
  void Hide(float delay, bool animation);
};

}  // namespace game
