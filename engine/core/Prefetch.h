#pragma once
// A hint to the processor to start reading two cache lines from `at` (an
// object's start, or the first of the fields a pass reads of it) before they
// are used.  It loads nothing and cannot fault, whatever the pointer: the
// passes over objects spread on the heap ask for the ones a few places on
// while the present one runs.
#include <cstddef>

namespace engine {

/// How many places ahead the passes over lists of objects ask.
inline constexpr unsigned PREFETCH_AHEAD = 4;

inline void Prefetch(const void* at) {
  if (!at) return;
  __builtin_prefetch(at);
  __builtin_prefetch(static_cast<const char*>(at) + 64);
}

/// The two-stage asking of a pass over `n` entries, now at place `i`: `first`
/// asks for an entry's own fields two distances on, `then` for what an entry
/// one distance on leads to (its own fields have come in by then).  Each gets
/// the place it is to ask for.
template <class First, class Then>
inline void AskAhead(std::size_t i, std::size_t n, First&& first, Then&& then) {
  if (i + 2 * PREFETCH_AHEAD < n) first(i + 2 * PREFETCH_AHEAD);
  if (i + PREFETCH_AHEAD < n) then(i + PREFETCH_AHEAD);
}

}  // namespace engine
