// The main of every test program: each test runs in a fresh program context, so that no test
// sees the command set, hooks, host or settings another one left.
#include <gtest/gtest.h>

#include <memory>

#include "framework/editor/program_context.h"

namespace {

// The context of a test that ended the process (a death test's child): left as it is, since the
// state it would give back may already be destroyed; kept here so that it is not a leak.
TProgramContext* LeftAtExit = nullptr;

class TFreshContext : public ::testing::EmptyTestEventListener {
  public:
    ~TFreshContext() override { LeftAtExit = Context.release(); }

  private:
    void OnTestStart(const ::testing::TestInfo&) override {
        Context = std::make_unique<TProgramContext>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { Context.reset(); }

    std::unique_ptr<TProgramContext> Context;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TFreshContext);
    return RUN_ALL_TESTS();
}
