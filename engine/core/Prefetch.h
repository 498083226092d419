#pragma once
// A hint to the processor to start reading two cache lines from `at` (an
// object's start, or the first of the fields a pass reads of it) before they
// are used.  It loads nothing and cannot fault, whatever the pointer: the
// passes over objects spread on the heap ask for the ones a few places on
// while the present one runs.
namespace engine {

/// How many places ahead the passes over lists of objects ask.
inline constexpr unsigned PREFETCH_AHEAD = 4;

inline void Prefetch(const void* at) {
  if (!at) return;
  __builtin_prefetch(at);
  __builtin_prefetch(static_cast<const char*>(at) + 64);
}

}  // namespace engine
