#pragma once
// A hint to the processor to start reading an object's first two cache lines
// (where our objects keep their type and hot fields) before they are used.
// It loads nothing and cannot fault, whatever the pointer: the passes over
// objects spread on the heap ask for the ones a few places on while the
// present one runs.
namespace engine {

/// How many places ahead the passes over lists of objects ask.
inline constexpr unsigned PREFETCH_AHEAD = 4;

inline void Prefetch(const void* object) {
  if (!object) return;
  __builtin_prefetch(object);
  __builtin_prefetch(static_cast<const char*>(object) + 64);
}

}  // namespace engine
