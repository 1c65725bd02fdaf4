// A test suite whose SetUpTestSuite fails has all its tests marked skipped by
// GoogleTest, and CTest counts a skipped test as not failed. Stop the run
// before the skip is printed, so the failed preparation shows as a failure.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {
class PreparacaoSuite : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& teste) override
    {
        const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
        if (suite == nullptr || !suite->ad_hoc_test_result().Failed())
            return;
        std::printf("[  FAILED  ] %s.%s: a preparação da suíte %s falhou (veja acima)\n", teste.test_suite_name(),
                    teste.name(), suite->name());
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(1);
    }
};

const bool registrado = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new PreparacaoSuite);
    return true;
}();
} // namespace
