#pragma once
// Error lines in tests. Game code logs an error and goes on; a test that lets one pass
// unseen may be testing a degraded path. So every error line any engine (or the engine-less
// log) writes while a test runs is kept, and at the end of the test each one must be
// claimed by the test, or the test fails naming the line. A claim that no line matched
// fails the test too.

#include <string>

namespace ash::test {

/// Claims the error lines that contain `text` (at least one must come).
void ExpectLogged(const std::string& text);
/// Claims the error lines that match the ECMAScript regular expression `pattern` anywhere
/// in the line (at least one must come).
void ExpectLoggedMatching(const std::string& pattern);

/// Checks now the error lines written since the last check against the claims made since
/// then, and starts afresh (the end of every test does this).
void CheckLoggedNow();

/// Installs the watcher and the end-of-test check (the test main does it).
void InstallLogClaims();

}  // namespace ash::test
