// The CUDA context stack and device copy, driven through replaceable calls on this CPU-only machine.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>

#include "TensorTestSupport.h"
#include "platform/cuda/CudaContexts.h"
#include "platform/cuda/CudaCopy.h"

namespace quarn {
namespace {

// A context stack of the calling thread, as the driver would keep it.
int stackDepth = 0;
int queries = 0;
int pops = 0;
// The address of the static int is only a non-null token for "some context is current"; null marks
// the empty stack.
void* fakeCurrent() {
    ++queries;
    static int context;
    return stackDepth > 0 ? &context : nullptr;
}
// Counts a call even on an empty stack, so a pop too many shows in the count while the depth stays
// at 0.
int fakePop() {
    ++pops;
    if (stackDepth > 0) --stackDepth;
    return 0;
}

// Puts the fake calls in place for one test and gives back the former ones afterwards, so that
// tests outside the fixture meet the real ones. The counters are globals and start from 0 each
// time.
class FakeContexts : public ::testing::Test {
protected:
    void SetUp() override {
        before_ = setCudaContextCalls({&fakeCurrent, &fakePop});
        stackDepth = queries = pops = 0;
    }
    void TearDown() override { setCudaContextCalls(before_); }

private:
    CudaContextCalls before_;
};

TEST_F(FakeContexts, PopsEveryCurrentContextUpToTen) {
    stackDepth = 3;
    popCudaContexts(true);
    EXPECT_EQ(stackDepth, 0);
    EXPECT_EQ(pops, 3);

    // Deeper than the limit: ten of the 25 go and 15 remain. The pop count still holds the three
    // from above, hence 13.
    stackDepth = 25;
    popCudaContexts(true);
    EXPECT_EQ(stackDepth, 15);
    EXPECT_EQ(pops, 13);
}

TEST_F(FakeContexts, WithoutPopOnlyAsks) {
    stackDepth = 2;
    popCudaContexts(false);
    EXPECT_EQ(stackDepth, 2);
    EXPECT_EQ(pops, 0);
    // The current context is asked for once even when nothing may be popped.
    EXPECT_EQ(queries, 1);
}

// Each operation starts with two contexts on the fake stack; one that releases them must leave 0,
// any other must leave both.
TEST_F(FakeContexts, WhichOperationsReleaseContexts) {
    const QuarnTensor t(at::zeros({1, 2}), orderBc, colorRaw);
    struct Row {
        const char* name;
        std::function<void()> op;
        bool releases;
    };
    const std::vector<Row> table = {
        {"toDevice", [&] { t.toDevice(deviceCpu); }, true},
        {"toDtype", [&] { t.toDtype(typeFp32); }, true},
        {"zeros", [] { zeros({1}, orderC, deviceCpu, typeFp32, colorRaw); }, true},
        {"rand", [] { rand({1}, orderC, deviceCpu, typeFp32, colorRaw, 0); }, true},
        {"arange", [] { arange(0, 2, deviceCpu, typeFp32); }, true},
        {"cat", [&] { cat({t, t}, 1, deviceCpu, typeFp32, colorKeep); }, true},
        {"ones", [] { ones({1}, orderC, deviceCpu, typeFp32, colorRaw); }, false},
        {"full", [] { full(1.0, deviceCpu); }, false},
        {"add", [&] { t.add(t); }, false},
    };
    for (const auto& row : table) {
        // Set again for every row, because a releasing row leaves the stack empty and would make
        // the next one look as if it released too.
        stackDepth = 2;
        row.op();
        EXPECT_EQ(stackDepth, row.releases ? 0 : 2) << row.name;
    }
}

// Tells whether the driver library can be loaded; the handle is closed at once, as only the answer
// matters.
bool driverInstalled() {
    void* handle = dlopen("libcuda.so.1", RTLD_NOW | RTLD_LOCAL);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// Runs outside the fixture, so the calls are not faked. A failed pop is reported as a non-zero
// code, and popping everything must still end without throwing.
TEST(CudaDriver, WithoutADriverThereAreNoContexts) {
    if (driverInstalled()) GTEST_SKIP() << "a CUDA driver is installed";
    EXPECT_EQ(cudaCurrentContext(), nullptr);
    EXPECT_NE(cudaPopCurrentContext(), 0);
    EXPECT_NO_THROW(popCudaContexts(true));
}

int hostCopy(void* destination, const void* source, std::size_t bytes) {
    std::memcpy(destination, source, bytes);
    return 0;
}

TEST(CudaCopy, WithoutADeviceTheCopyFails) {
    if (driverInstalled()) GTEST_SKIP() << "a CUDA driver is installed";
    char source[4] = {1, 2, 3, 4}, destination[4] = {};
    EXPECT_NE(cudaCopyDeviceToDevice(destination, source, sizeof source), 0);
}

// Setting a copy function returns the one before it: null at first, then the host copy when null
// is set again, which also leaves no replacement behind for later tests.
TEST(CudaCopy, TheCopyIsReplaceable) {
    char source[4] = {1, 2, 3, 4}, destination[4] = {};
    EXPECT_EQ(setDeviceCopyFunction(&hostCopy), nullptr);
    EXPECT_EQ(cudaCopyDeviceToDevice(destination, source, sizeof source), 0);
    EXPECT_EQ(std::memcmp(source, destination, sizeof source), 0);
    EXPECT_EQ(setDeviceCopyFunction(nullptr), &hostCopy);
}

}  // namespace
}  // namespace quarn
