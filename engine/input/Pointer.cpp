#include "engine/input/Pointer.h"

#include <utility>

#include "engine/core/Engine.h"

#include "engine/ui/EventSystem.h"

namespace engine {

Pointer& Pointer::Current() { return Engine::Current().Module<Pointer>(); }

void Pointer::Press(Vector2 screen) { Current().pending_.push_back({Op::Press, screen}); }
void Pointer::MoveTo(Vector2 screen) { Current().pending_.push_back({Op::Move, screen}); }
void Pointer::Release() { Current().pending_.push_back({Op::Release, Current().position_}); }

Vector2 Pointer::position() { return Current().position_; }
bool Pointer::isPressed() { return Current().pressed_; }

void Pointer::OnInput() {
  // Operations queued while these apply wait for the next frame; the two
  // queues trade places, so neither is made again each frame.
  std::swap(applying_, pending_);
  pending_.clear();
  EventSystem& ui = EventSystem::Current();
  for (const Pending& p : applying_) {
    switch (p.op) {
      case Op::Press:
        if (pressed_) break;  // one pointer: a second press without a release is dropped
        position_ = p.at;
        pressed_ = true;
        ui.PointerDown(p.at);
        started(p.at);
        break;
      case Op::Move:
        position_ = p.at;
        if (!pressed_) break;
        ui.PointerDrag(p.at);
        performed(p.at);
        break;
      case Op::Release:
        if (!pressed_) break;
        pressed_ = false;
        ui.PointerUp(position_);
        canceled(position_);
        break;
    }
  }
  applying_.clear();
}

}  // namespace engine
