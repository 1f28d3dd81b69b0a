// The main of every test program: GoogleTest and GoogleMock, with the error-line check
// (tests/support/LogClaims.h) on every test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/LogClaims.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    ash::test::InstallLogClaims();
    return RUN_ALL_TESTS();
}
