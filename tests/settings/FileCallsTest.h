#pragma once
// A fixture whose tests may put their own system calls in fileCalls(): the system's own come
// back after each test.
#include "FileCalls.h"
#include "testing/TempFolder.h"

namespace quenmark::files {

class FileCallsTest : public testing::TempFolderTest {
protected:
    void TearDown() override {
        fileCalls() = saved_;
        TempFolderTest::TearDown();
    }
    FileCalls saved_ = fileCalls();
};

} // namespace quenmark::files
