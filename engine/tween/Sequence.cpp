/*
 * Each building call locks the weak handle, checks that the timeline may still be changed and
 * hands the work to SequenceCore. A refused call changes nothing and still returns the sequence,
 * so a chain of calls goes on.
 */
#include "engine/tween/Sequence.h"

#include <cmath>

#include "engine/tween/SequenceCore.h"

namespace engine {

namespace {
// NaN and infinity become 0; negative values pass through here and SequenceCore clamps them to 0.
double Seconds(float s) { return std::isfinite(s) ? static_cast<double>(s) : 0.0; }
}  // namespace

Sequence::Sequence(std::shared_ptr<detail::SequenceCore> core) : Tween(std::move(core)) {}

std::shared_ptr<detail::SequenceCore> Sequence::Editable(const char* what) const {
  auto c = std::static_pointer_cast<detail::SequenceCore>(core_.lock());
  return c && c->CanEdit(what) ? c : nullptr;
}

// After tweens of 2 s and 1 s appended in turn, duration is 3, so the next one starts at 3; a Join
// would start at 2.
Sequence& Sequence::Append(Tween tween) {
  if (auto s = Editable("Append")) s->Add(s->duration, tween.core_.lock());
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  if (auto s = Editable("Join")) s->Add(s->lastInsert, tween.core_.lock());
  return *this;
}

Sequence& Sequence::Insert(float at, Tween tween) {
  if (auto s = Editable("Insert")) s->Add(Seconds(at), tween.core_.lock());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto s = Editable("AppendInterval")) s->AddInterval(Seconds(seconds));
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto s = Editable("PrependInterval")) s->PrependInterval(Seconds(seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> action) {
  if (auto s = Editable("AppendCallback")) s->AddCallback(s->duration, std::move(action));
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> action) {
  if (auto s = Editable("InsertCallback")) s->AddCallback(Seconds(at), std::move(action));
  return *this;
}

}  // namespace engine
