// The main of every test program: each test starts from a fresh program context, so that no
// test sees the command set, hooks, host or settings another one left.
#include <gtest/gtest.h>

#include "framework/editor/program_context.h"

namespace {

class TFreshContext : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { RenewProgramContext(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TFreshContext);
    return RUN_ALL_TESTS();
}
