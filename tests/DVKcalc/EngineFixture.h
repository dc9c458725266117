// Shared set-up of the engine tests: floating-point traps, so that a zero denominator or an invalid
// operation stops at the faulty line instead of giving a plausible wrong safety factor.
#pragma once

#include <gtest/gtest.h>

#include <cfenv>

class FpTrapGuard {
public:
    FpTrapGuard() { feenableexcept(FE_DIVBYZERO | FE_INVALID); }
    ~FpTrapGuard() {
        fedisableexcept(FE_DIVBYZERO | FE_INVALID);
        feclearexcept(FE_ALL_EXCEPT);
    }
};

// Base of the engine tests: traps on for the test body.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { feenableexcept(FE_DIVBYZERO | FE_INVALID); }
    void TearDown() override {
        fedisableexcept(FE_DIVBYZERO | FE_INVALID);
        feclearexcept(FE_ALL_EXCEPT);
    }
};

template <class P> class EngineTestP : public ::testing::TestWithParam<P> {
protected:
    void SetUp() override { feenableexcept(FE_DIVBYZERO | FE_INVALID); }
    void TearDown() override {
        fedisableexcept(FE_DIVBYZERO | FE_INVALID);
        feclearexcept(FE_ALL_EXCEPT);
    }
};
