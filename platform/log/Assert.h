#pragma once
/// Checks for programming errors. A broken invariant is not a log line the game goes on
/// after: in Debug and sanitizer builds (NDEBUG not set) ASH_ASSERT prints the file, the
/// line, the condition and the message to stderr and aborts; in Release it costs nothing
/// and the condition is not evaluated.
///
///   ASH_ASSERT(batchDepth_ > 0, "EndBatch without BeginBatch");

#include <cstdio>
#include <cstdlib>

namespace ash::detail {
[[noreturn]] inline void AssertFailed(const char* file, int line, const char* condition, const char* message) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}
}  // namespace ash::detail

#ifdef NDEBUG
#define ASH_ASSERT(condition, message) ((void)0)
#else
#define ASH_ASSERT(condition, message) \
    ((condition) ? (void)0 : ::ash::detail::AssertFailed(__FILE__, __LINE__, #condition, message))
#endif
