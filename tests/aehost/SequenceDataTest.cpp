// Sequence data: the handles of set-up, flatten, flattened copy, resetup and set-down, and the
// new handle of a failing step disposed instead of lost.
#include <vector>

#include "AehostTestSupport.h"

namespace aehosttest {
namespace {

using SequenceDataTest = HostLayerTest;

// The value 42 as a 32-bit integer with its lowest byte first, the form in which the flat data is
// compared.
const std::vector<std::uint8_t> flat42{42, 0, 0, 0};

TEST_F(SequenceDataTest, TheValueSurvivesFlattenAndResetup) {
    makeHost();
    beginSession();
    ASSERT_TRUE(host->hasSequenceData());

    ASSERT_EQ(host->getFlattenedSequenceData(), PF_Err_NONE);
    EXPECT_EQ(host->flatSequenceData(), flat42);
    EXPECT_TRUE(host->hasSequenceData());  // the copy leaves the unflat data in place

    // Emptying the host's flat data first means the bytes checked next must come from this
    // flatten, not from the copy above.
    host->setFlatSequenceData({});
    ASSERT_EQ(host->sequenceFlatten(), PF_Err_NONE);
    EXPECT_EQ(host->flatSequenceData(), flat42);
    EXPECT_FALSE(host->hasSequenceData());  // flattening gives the unflat data up

    ASSERT_EQ(host->sequenceResetup(), PF_Err_NONE);
    EXPECT_TRUE(host->hasSequenceData());
    host->setFlatSequenceData({});
    // Flattening once more shows that the resetup rebuilt the value from the flat bytes.
    ASSERT_EQ(host->getFlattenedSequenceData(), PF_Err_NONE);
    EXPECT_EQ(host->flatSequenceData(), flat42);
    // Every recorded value is 42, so no step worked on fresh or zeroed data.
    EXPECT_EQ(knobs().sequenceValues, (std::vector<std::int32_t>{42, 42, 42, 42}));
    host->endSession();
    EXPECT_TRUE(noBreaches(*host));
}

TEST_F(SequenceDataTest, WithoutSequenceDataTheCommandsDoNothing) {
    makeHost();
    // The set-up commands are called singly to leave out the sequence set-up that beginSession
    // includes.
    ASSERT_EQ(host->globalSetup(), PF_Err_NONE);
    ASSERT_EQ(host->paramsSetup(), PF_Err_NONE);
    EXPECT_EQ(host->sequenceFlatten(), PF_Err_NONE);
    EXPECT_EQ(host->getFlattenedSequenceData(), PF_Err_NONE);
    EXPECT_TRUE(host->flatSequenceData().empty());
    EXPECT_EQ(host->sequenceResetup(), PF_Err_NONE);
    EXPECT_FALSE(host->hasSequenceData());
    LogCapture log;
    EXPECT_EQ(host->sequenceSetdown(), PF_Err_NONE);
    // The final message shows that set-down runs to its end even with nothing to dispose.
    EXPECT_TRUE(log.has(level::trace, "finished Sequence Setdown"));
    host->endSession();
    EXPECT_TRUE(noBreaches(*host));
}

TEST_F(SequenceDataTest, AFailingStepDisposesTheNewHandle) {
    makeHost();
    ASSERT_EQ(host->globalSetup(), PF_Err_NONE);
    ASSERT_EQ(host->paramsSetup(), PF_Err_NONE);
    knobs().sequenceStepErr = PF_Err_INTERNAL_STRUCT_DAMAGED;
    LogCapture log;
    EXPECT_EQ(host->sequenceSetup(), PF_Err_INTERNAL_STRUCT_DAMAGED);
    // 512 is the numeric value of PF_Err_INTERNAL_STRUCT_DAMAGED, the code the step was told to
    // return.
    EXPECT_TRUE(log.has(level::err, "init sequence data failed with 512. Return!"));
    EXPECT_FALSE(host->hasSequenceData());

    // A good set-up in between gives the copy and the flatten real data to fail on.
    knobs().sequenceStepErr = PF_Err_NONE;
    ASSERT_EQ(host->sequenceSetup(), PF_Err_NONE);
    knobs().sequenceStepErr = PF_Err_INTERNAL_STRUCT_DAMAGED;
    EXPECT_EQ(host->getFlattenedSequenceData(), PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_EQ(host->sequenceFlatten(), PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_TRUE(host->hasSequenceData());  // a failed flatten keeps the unflat data
    EXPECT_TRUE(host->flatSequenceData().empty());

    knobs().sequenceStepErr = PF_Err_NONE;
    // This flatten succeeds so that the resetup below has flat data to start from.
    ASSERT_EQ(host->sequenceFlatten(), PF_Err_NONE);
    knobs().sequenceStepErr = PF_Err_INTERNAL_STRUCT_DAMAGED;
    EXPECT_EQ(host->sequenceResetup(), PF_Err_INTERNAL_STRUCT_DAMAGED);
    // The flatten gave up the old data and the failed resetup disposed its new handle, so nothing
    // is left.
    EXPECT_FALSE(host->hasSequenceData());
    knobs().sequenceStepErr = PF_Err_NONE;
    host->endSession();
    EXPECT_TRUE(noBreaches(*host));
}

TEST_F(SequenceDataTest, AFlatCopyThatCannotBeAllocatedIsReported) {
    makeHost();
    beginSession();
    // Allocation returns a handle and no error code, so the code given is PF_Err_NONE and the
    // failure shows only as a missing handle.
    host->injectFailure(HostCall::newHandle, PF_Err_NONE);
    LogCapture log;
    EXPECT_EQ(host->getFlattenedSequenceData(), PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_TRUE(log.has(level::err, "could not allocate flat handle"));
    // A flatten without a flat handle fails and keeps the unflat data.
    host->injectFailure(HostCall::newHandle, PF_Err_NONE);
    EXPECT_EQ(host->sequenceFlatten(), PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_TRUE(host->hasSequenceData());
    // An injected failure is used up by one call, so the repeat succeeds, and it can do so only
    // because the failed flatten kept its data.
    EXPECT_EQ(host->sequenceFlatten(), PF_Err_NONE);
    EXPECT_EQ(host->flatSequenceData(), flat42);
    // Set-up goes on silently without one: the instance has no sequence data.
    host->injectFailure(HostCall::newHandle, PF_Err_NONE);
    // The flatten above already gave up the unflat data, so this set-up replaces no live handle.
    EXPECT_EQ(host->sequenceSetup(), PF_Err_NONE);
    EXPECT_FALSE(host->hasSequenceData());
    host->endSession();
    EXPECT_TRUE(noBreaches(*host));
}

}  // namespace
}  // namespace aehosttest
