#pragma once
// Every test starts knowing nothing of the sync service's clock: what one test's fake taught the
// process (core/ServiceClock.h) is not handed on to the next test.
#include <gtest/gtest.h>

#include "core/ServiceClock.h"

class FreshServiceClock : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { ResetServiceClock(); }
};

inline void StartEveryTestWithAFreshServiceClock() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshServiceClock);
}
