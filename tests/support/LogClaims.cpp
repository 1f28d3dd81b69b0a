#include "tests/support/LogClaims.h"

#include <gtest/gtest.h>

#include <mutex>
#include <regex>
#include <vector>

#include "platform/log/DebugLog.h"

namespace ash::test {
namespace {

struct Claim {
    std::string text;
    bool isPattern = false;
    std::regex re;
    int matched = 0;

    bool Matches(const std::string& line) const {
        return isPattern ? std::regex_search(line, re) : line.find(text) != std::string::npos;
    }
};

/// Collects error lines and claims; checks them at the end of each test and, for lines
/// written between tests (suite set-up and tear-down), at the end of the suite.
class LogClaims : public LogWatcher, public ::testing::EmptyTestEventListener {
public:
    void OnLine(const LogLine& line) override {
        if (line.level != LogLevel::Error) return;
        std::lock_guard lock(mutex_);
        errors_.push_back(DebugLog::Format(line));
    }

    void AddClaim(Claim c) {
        std::lock_guard lock(mutex_);
        claims_.push_back(std::move(c));
    }

    void OnTestStart(const ::testing::TestInfo&) override { Check("before this test"); }
    // runs before the result printer's (end-of-test listeners run in reverse order), so a
    // failure here is the test's own
    void OnTestEnd(const ::testing::TestInfo&) override { Check(""); }
    void OnTestSuiteEnd(const ::testing::TestSuite&) override { Check("after the last test of the suite"); }
    // gtest frees its listeners after this
    void OnTestProgramEnd(const ::testing::UnitTest&) override { DebugLog::SetWatcher(nullptr); }

    void Check(const char* when) {
        std::vector<std::string> errors;
        std::vector<Claim> claims;
        {
            std::lock_guard lock(mutex_);
            errors.swap(errors_);
            claims.swap(claims_);
        }
        for (const std::string& e : errors) {
            bool claimed = false;
            for (Claim& c : claims)
                if (c.Matches(e)) {
                    ++c.matched;
                    claimed = true;
                }
            if (!claimed)
                ADD_FAILURE() << "error line the test did not claim" << (*when ? " (" : "") << when
                              << (*when ? ")" : "") << ": " << e;
        }
        for (const Claim& c : claims)
            if (c.matched == 0)
                ADD_FAILURE() << "claimed error line never came: " << (c.isPattern ? "pattern " : "") << '"' << c.text
                              << '"';
    }

private:
    std::mutex mutex_;
    std::vector<std::string> errors_;
    std::vector<Claim> claims_;
};

LogClaims* g_claims = nullptr;

LogClaims& Claims() {
    if (!g_claims) InstallLogClaims();
    return *g_claims;
}

}  // namespace

void ExpectLogged(const std::string& text) {
    Claim c;
    c.text = text;
    Claims().AddClaim(std::move(c));
}

void ExpectLoggedMatching(const std::string& pattern) {
    Claim c;
    c.text = pattern;
    c.isPattern = true;
    c.re = std::regex(pattern, std::regex::ECMAScript);
    Claims().AddClaim(std::move(c));
}

void CheckLoggedNow() { Claims().Check(""); }

void InstallLogClaims() {
    if (g_claims) return;
    g_claims = new LogClaims;  // gtest owns the listener
    ::testing::UnitTest::GetInstance()->listeners().Append(g_claims);
    DebugLog::SetWatcher(g_claims);
}

}  // namespace ash::test
